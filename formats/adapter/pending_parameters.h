// Parameter changes that arrive with a block (as events or queues) and reach the effect
// before the block is processed: the last value given for a parameter wins, and the
// changes are handed over in parameter order, as a VST 2 host's setParameter calls would
// be. Fixed storage: the audio thread neither allocates nor waits.
#pragma once

#include <cstdint>

#include "formats/adapter/effect_instance.h"

class PendingParameters {
  public:
    static constexpr int kMaxParameters = 32;

    // Ignores indices the effect does not have.
    void set(int index, float value) {
        if (index < 0 || index >= kMaxParameters) return;
        values[index] = value;
        marked |= 1u << index;
    }
    bool empty() const { return marked == 0; }
    // Hands every marked value to the effect, lowest index first, and forgets them.
    void applyTo(EffectInstance& effect) {
        const int count = effect.parameterCount();
        for (int index = 0; index < count && index < kMaxParameters; ++index)
            if (marked & (1u << index)) effect.setParameter(index, values[index]);
        marked = 0;
    }

  private:
    uint32_t marked = 0;
    float values[kMaxParameters] = {};
};
