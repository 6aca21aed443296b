// A model of the enhancer: its coefficients and delay positions from the parameters, every
// named value a float, each step in double in the order written and rounded once; its
// three loops frame by frame are the plug-in's scalar references, and its meter smooths
// the block means. Tests run it beside the plug-in.
#pragma once

#include <vector>

#include "enhancer/spatiora_reference.h"
#include "tests/support/indicator_model.h"
#include "tests/support/widener_model.h"

class SpatioraModel {
  public:
    enum { width, baseFreq, emphasis, process, phase, mode };

    void set(int index, float v) {
        value[index] = v;
        delay.set(index, v, 44100.0, mask);
    }

    // Replacing: what processReplacing writes for one block.
    void run(const float* inL, const float* inR, float* outL, float* outR, int frames) {
        const StereoBlock block{inL, inR, outL, outR};
        RunningSums<2> sums;
        if (!(value[process] >= 0.5f)) {
            spatioraReferenceBypass(block, frames, false, sums);
            smooth(sums, frames);
            return;
        }
        const float sigma = value[phase] >= 0.5f ? -1.0f : 1.0f;
        const float k = static_cast<float>(static_cast<double>(value[emphasis]) * 3 + 1);
        const int m = static_cast<int>(value[mode]);
        const double gains[] = {0.75, 0.32, 1.6};
        const float w = static_cast<float>(delay.widthFactor * gains[m]);
        const double e = value[emphasis];
        DelayBlock line{left.data(), right.data(), delay.write, delay.read, mask, lastDelayed};
        if (m == 0)
            spatioraReferenceWidenedMidSide(block, frames, false, line, k, w, sigma < 0, sums);
        else if (m == 1)
            spatioraReferenceDelayedMono(block, frames, false, line, e, sigma, w, sums);
        else
            spatioraReferenceDelayedSide(block, frames, false, line, e, sigma, w, sums);
        delay.write = line.write;
        delay.read = line.read;
        lastDelayed = line.lastDelayed;
        smooth(sums, frames);
    }

    // The meter's indicator after the last block.
    float indicator() const {
        return indicatorModel(sumLevel, differenceLevel, {0.001, 0.001, 0.00001, 0.0000001});
    }

    float value[6] = {0.0f, 0.5f, 0.0f, 1.0f, 0.0f, 0.0f};
    static constexpr int mask = 4095;
    WidenerModelDelay delay;
    std::vector<float> left = std::vector<float>(4096), right = std::vector<float>(4096);
    float lastDelayed = 0;
    float sumLevel = 0, differenceLevel = 0;

  private:
    void smooth(const RunningSums<2>& sums, int frames) {
        const float sumMean = static_cast<float>(static_cast<double>(sums.running[0]) / frames);
        const float diffMean = static_cast<float>(static_cast<double>(sums.running[1]) / frames);
        sumLevel = static_cast<float>(sumLevel + (static_cast<double>(sumMean) - sumLevel) * 0.1);
        differenceLevel = static_cast<float>(
            differenceLevel + (static_cast<double>(diffMean) - differenceLevel) * 0.1);
    }
};
