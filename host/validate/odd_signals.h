// The odd values of the checks, one table each for every interface. The input of the
// odd-input checks: signals a host passes on from a file or an instrument (finite output is
// owed), and signals no host should pass on but that a broken plug-in before this one gives
// (only surviving them is judged). The sample rates of the odd-rates checks, which no host
// sets.
#pragma once

#include <vector>

struct OddSignal {
    const char* name;
    float level;
    int halfPeriod;  // frames; 0 for a constant

    // The sample of a channel at a frame: a square wave (or constant) of the level, the
    // odd channels inverted.
    float at(int channel, int frame) const {
        const bool low = halfPeriod && (frame / halfPeriod) % 2;
        return (low ? -level : level) * (channel % 2 ? -1.0f : 1.0f);
    }
};

const std::vector<OddSignal>& ordinarySignals();
const std::vector<OddSignal>& brokenSignals();
const std::vector<float>& oddRates();
