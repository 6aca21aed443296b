// The two bar meters' series: mean bar, peak bar and held peak per ring slot, and the
// rules by which each block's values follow the previous block's.
#pragma once

#include <cstdint>

#include "analyser/block_levels.h"
#include "analyser/ring_position.h"
#include "frame/relaxed.h"

// A block's new values for meter 1 (left, or side) and meter 2 (right, or mid). Bars are
// in bar units, the square root of an amplitude; held peaks are amplitudes.
struct MeterInputs {
    float mean1, mean2;
    float peak1, peak2;
    float held1, held2;
};

MeterInputs meterInputsFor(const BlockLevels& means, const BlockLevels& peaks, bool sideMid);

// A bar's next value: it rises to a larger new value (half way there when halfWay),
// otherwise falls by 0.0125, and never goes below 0. A new value that is not finite
// gives no rise, so a bar never sticks at infinity and falls back once audio is finite.
float barAfter(float previous, float value, bool halfWay);

// A held peak stands until a larger peak replaces it or it has been held for 61 blocks
// after the one it was taken in; then the block's peak replaces it, however small.
float heldPeakAfter(float previousHeld, float peak, Relaxed<int32_t>& blocksHeld);

struct MeterSeries {
    // Stores a block's values in slot, following the values of the slot before it.
    void store(int32_t slot, const MeterInputs& inputs, bool meanRisesHalfWay);
    void clear();

    Relaxed<float> barMean1[kRingSlots], barMean2[kRingSlots];
    Relaxed<float> barPeak1[kRingSlots], barPeak2[kRingSlots];
    Relaxed<float> heldPeak1[kRingSlots], heldPeak2[kRingSlots];
    Relaxed<int32_t> holdCount1{0}, holdCount2{0};
};
