// A model of the M-S plug-in: its coefficients, delay positions, loop and meter computed
// from the parameters, every named value a float, each step in double in the order
// written and rounded once. Tests run it beside the plug-in.
#pragma once

#include <cmath>
#include <vector>

class DualmiraModel {
  public:
    enum { width, baseFreq, emphasis, process, phase };

    // The line of a plug-in suspended at this rate.
    explicit DualmiraModel(int rate = 44100)
        : rate(rate), mask((rate / 22050) * 1024 - 1), line(mask + 1) {}

    void set(int index, float v) {
        value[index] = v;
        const double a = v;
        if (index == width) widthFactor = static_cast<float>((2 * a) * (2 * a) * 0.5);
        if (index == baseFreq) {
            baseFrequency = static_cast<float>(a * a * 980 + 20);
            read = 0;
            write = static_cast<int>(rate / static_cast<double>(baseFrequency));
            if (write > mask) write = mask;
        }
    }

    // Replacing: what processReplacing writes for one block.
    void run(const float* inL, const float* inR, float* outL, float* outR, int frames) {
        float w = 0;
        if (value[process] >= 0.5f) w = value[phase] >= 0.5f ? -widthFactor : widthFactor;
        const double e = value[emphasis];
        float sum = 0, diff = 0;
        for (int i = 0; i < frames; ++i) {
            const float mid = static_cast<float>((static_cast<double>(inL[i]) + inR[i]) * 0.5);
            line[write] = mid;
            const float x = line[read];
            const float d = static_cast<float>((x - lastDelayed * e) * w);
            lastDelayed = x;
            outL[i] = static_cast<float>(static_cast<double>(mid) + d);
            outR[i] = static_cast<float>(static_cast<double>(mid) - d);
            sum = static_cast<float>(sum + std::fabs(static_cast<double>(mid)));
            diff = static_cast<float>(diff + std::fabs(static_cast<double>(d)));
            write = (write + 1) & mask;
            read = (read + 1) & mask;
        }
        sumLevel = static_cast<float>(static_cast<double>(sum) / frames);
        differenceLevel = static_cast<float>(static_cast<double>(diff) / frames);
    }

    // The meter's indicator after the last block.
    float indicator() const {
        double h;
        if (sumLevel > 0.00001 && differenceLevel > 0.0000001)
            h = (std::log10(static_cast<double>(sumLevel) / differenceLevel) + 0.6020599913279624) *
                    0.8304820237218405 -
                0.5;
        else if (sumLevel > 0.00001)
            h = 0.5;
        else if (differenceLevel > 0.0000001)
            h = -0.5;
        else
            h = 0;
        return static_cast<float>(h < -0.5 ? -0.5 : h > 0.5 ? 0.5 : h);
    }

    float value[5] = {0.0f, 0.5f, 0.0f, 1.0f, 0.0f};
    const int rate;
    const int mask;
    float widthFactor = 0, baseFrequency = 265;
    int write = 166, read = 0;
    std::vector<float> line;
    float lastDelayed = 0;
    float sumLevel = 0, differenceLevel = 0;
};
