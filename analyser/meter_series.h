// The two bar meters' series: mean bar, peak bar and held peak per ring slot, and the
// rules by which each block's values follow the previous block's.
#pragma once

#include <cstdint>

#include "analyser/block_levels.h"
#include "analyser/ring_position.h"
#include "base/relaxed.h"

struct MeterSeries {
    // Stores a block's values in slot, following the values of the slot before it: the
    // bars in bar units (the square root of an amplitude), the held peaks as amplitudes, of
    // left and right, or of side and mid. A bar rises to a larger new value (meter 1's mean
    // half way there in LR mode), otherwise falls by 0.0125, and never goes below 0; a new
    // value that is not finite gives no rise, so a bar never sticks at infinity. A held peak
    // stands until a larger peak replaces it or it has been held for 61 blocks after the
    // one it was taken in; then the block's peak replaces it, however small.
    void store(int32_t slot, const BlockLevels& means, const BlockLevels& peaks, bool sideMid);
    void clear();

    Relaxed<float> barMean1[kRingSlots], barMean2[kRingSlots];
    Relaxed<float> barPeak1[kRingSlots], barPeak2[kRingSlots];
    Relaxed<float> heldPeak1[kRingSlots], heldPeak2[kRingSlots];
    Relaxed<int32_t> holdCount1{0}, holdCount2{0};
};
