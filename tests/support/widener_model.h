// What the models of both delay wideners derive from their first two parameters, as the
// effects do: the gain of the delayed part from the width, the base frequency, and the delay
// positions one period of it apart (read at 0, write ahead, held to the line).
#pragma once

struct WidenerModelDelay {
    void set(int index, float v, double rate, int mask) {
        const double a = v;
        if (index == 0) widthFactor = static_cast<float>((2 * a) * (2 * a) * 0.5);
        if (index == 1) {
            baseFrequency = static_cast<float>(a * a * 980 + 20);
            read = 0;
            write = static_cast<int>(rate / static_cast<double>(baseFrequency));
            if (write > mask) write = mask;
        }
    }

    float widthFactor = 0, baseFrequency = 265;
    int write = 166, read = 0;
};
