// The centre-zero meter shared by the enhancer, the controller and the M-S plug-in: block
// levels smoothed from block to block, their ratio as a base-16 logarithm held to +-0.5,
// and a ring that delays each value until the host plays the block it was measured in.
#pragma once

#include "base/relaxed.h"
#include "vst/aeffect.h"

struct IndicatorThresholds {
    double numeratorWithBoth;  // both levels must exceed theirs for the ratio to count
    double denominatorWithBoth;
    double numeratorAlone;    // otherwise: numerator alone gives +0.5,
    double denominatorAlone;  // denominator alone -0.5, neither 0
};

// log16(numerator / denominator), held to [-0.5, +0.5], with the thresholds' fall-backs.
float centreZeroIndicator(float numeratorLevel, float denominatorLevel,
                          const IndicatorThresholds& thresholds);

// One block's step of a smoothed level: the mean of the block's sum over its frames, mixed
// in with the factor 0.1. A block whose mean is not finite (NaN or infinite audio) leaves
// the level as it was, so the meter recovers as soon as finite audio returns.
void smoothLevel(float& level, float blockSum, VstInt32 frames);

class IndicatorHistory {
  public:
    static constexpr int kSize = 256;
    static constexpr int kMask = kSize - 1;

    // The display lags delayBlocks behind the measurement.
    void restart(VstInt32 delayBlocks) {
        writeIndex = delayBlocks & kMask;
        readIndex = 0;
    }
    void clear() {
        for (auto& value : history) value = 0.0f;
    }
    void store(float indicator) { history[writeIndex] = indicator; }
    // The value measured delayBlocks blocks ago, as a meter value in [0, 1].
    float delayedMeterValue() const { return history[readIndex] + 0.5f; }
    void advance() {
        writeIndex = (writeIndex + 1) & kMask;
        readIndex = (readIndex + 1) & kMask;
    }

    int writeIndex = 0;
    int readIndex = 0;
    Relaxed<float> history[kSize];
};
