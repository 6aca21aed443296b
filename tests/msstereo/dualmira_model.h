// A model of the M-S plug-in: its coefficients and delay positions from the parameters,
// every named value a float, each step in double in the order written and rounded once;
// its loop frame by frame is the plug-in's scalar reference, and its meter takes the plain
// block means. Tests run it beside the plug-in.
#pragma once

#include <vector>

#include "msstereo/dualmira_reference.h"
#include "tests/support/indicator_model.h"
#include "tests/support/widener_model.h"

class DualmiraModel {
  public:
    enum { width, baseFreq, emphasis, process, phase };

    // The line of a plug-in suspended at this rate.
    explicit DualmiraModel(int rate = 44100)
        : rate(rate), mask((rate / 22050) * 1024 - 1), line(mask + 1) {}

    void set(int index, float v) {
        value[index] = v;
        delay.set(index, v, rate, mask);
    }

    // Replacing: what processReplacing writes for one block.
    void run(const float* inL, const float* inR, float* outL, float* outR, int frames) {
        float w = 0;
        if (value[process] >= 0.5f)
            w = value[phase] >= 0.5f ? -delay.widthFactor : delay.widthFactor;
        DelayBlock block{line.data(), nullptr, delay.write, delay.read, mask, lastDelayed};
        RunningSums<2> sums;
        dualmiraReference(StereoBlock{inL, inR, outL, outR}, frames, false, block, value[emphasis],
                          w, sums);
        delay.write = block.write;
        delay.read = block.read;
        lastDelayed = block.lastDelayed;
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
    WidenerModelDelay delay;
    std::vector<float> line;
    float lastDelayed = 0;
    float sumLevel = 0, differenceLevel = 0;
};
