// A model of the M-S plug-in: its coefficients and delay positions from the parameters,
// every named value a float, each step in double in the order written and rounded once;
// its loop frame by frame is the plug-in's scalar reference, and its meter takes the plain
// block means. Tests run it beside the plug-in.
#pragma once

#include <vector>

#include "msstereo/dualmira_reference.h"
#include "tests/support/indicator_model.h"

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
        DelayBlock delay{line.data(), nullptr, write, read, mask, lastDelayed};
        RunningSums<2> sums;
        dualmiraReference(StereoBlock{inL, inR, outL, outR}, frames, false, delay, value[emphasis],
                          w, sums);
        write = delay.write;
        read = delay.read;
        lastDelayed = delay.lastDelayed;
        sumLevel = static_cast<float>(static_cast<double>(sums.running[0]) / frames);
        differenceLevel = static_cast<float>(static_cast<double>(sums.running[1]) / frames);
    }

    // The meter's indicator after the last block.
    float indicator() const {
        return indicatorModel(sumLevel, differenceLevel, {0.00001, 0.0000001, 0.00001, 0.0000001});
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
