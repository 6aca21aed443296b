/*
 * Turns a block's levels into the next entry of six display rings. Storing first picks and scales
 * the inputs for left and right or for side and mid, then derives each new entry from the one in
 * the slot before. The hold counts belong to a meter, not to a slot, so blocks must be stored once
 * each and in slot order.
 */
#include "analyser/meter_series.h"

#include <cmath>
#include <initializer_list>

namespace {

constexpr int32_t kHeldBlocks = 60;  // a count above this lets the held peak go

inline float root(float value) {
    return static_cast<float>(std::sqrt(static_cast<double>(value)));
}

// Two equal channels at 1.0 sum to 2.0; halving first brings that back to 1.0, the top of the bar.
inline float rootOfHalf(float value) {
    return static_cast<float>(std::sqrt(static_cast<double>(value) * 0.5));
}

inline float half(float value) {
    return static_cast<float>(static_cast<double>(value) * 0.5);
}

void clearRing(Relaxed<float> (&ring)[kRingSlots]) {
    for (auto& value : ring) value = 0.0f;
}

// A block's new values for meter 1 (left, or side) and meter 2 (right, or mid).
struct MeterInputs {
    float mean1, mean2;
    float peak1, peak2;
    float held1, held2;
};

inline MeterInputs meterInputsFor(const BlockLevels& means, const BlockLevels& peaks,
                                  bool sideMid) {
    if (sideMid)
        return MeterInputs{rootOfHalf(means.difference), rootOfHalf(means.sum),
                           rootOfHalf(peaks.difference), rootOfHalf(peaks.sum),
                           half(peaks.difference),       half(peaks.sum)};
    return MeterInputs{root(means.left),  root(means.right), root(peaks.left),
                       root(peaks.right), peaks.left,        peaks.right};
}

inline float barAfter(float previous, float value, bool halfWay) {
    const double p = previous;
    float next;
    // Half way, 0.2 followed by 0.6 gives 0.4. An equal, smaller, infinite or NaN value takes the
    // other branch, where 0.2 becomes 0.1875.
    if (p < value && std::isfinite(value))
        next = halfWay ? static_cast<float>(p + (value - p) * 0.5) : value;
    else
        next = static_cast<float>(p - static_cast<double>(0.0125f));
    return next >= 0.0f ? next : 0.0f;
}

inline float heldPeakAfter(float previousHeld, float peak, Relaxed<int32_t>& blocksHeld) {
    // The count is tested before it is raised: after a peak is taken, the next 61 blocks find 0 to
    // 60 and keep it, and the 62nd finds 61 and takes its own.
    if (peak > previousHeld || blocksHeld > kHeldBlocks) {
        blocksHeld = 0;
        return peak;
    }
    blocksHeld = blocksHeld + 1;
    return previousHeld;
}

}  // namespace

// The inputs and both rules in one function, so that the block's values stay in registers.
void MeterSeries::store(int32_t slot, const BlockLevels& means, const BlockLevels& peaks,
                        bool sideMid) {
    const MeterInputs in = meterInputsFor(means, peaks, sideMid);
    const bool meanRisesHalfWay = !sideMid;
    const int32_t w = ringSlot(slot);
    // Adding 63 steps one slot back without going negative: slot 0 gives 63.
    const int32_t p = ringSlot(slot + kRingSlots - 1);
    barMean1[w] = barAfter(barMean1[p], in.mean1, meanRisesHalfWay);
    barMean2[w] = barAfter(barMean2[p], in.mean2, false);
    barPeak1[w] = barAfter(barPeak1[p], in.peak1, false);
    barPeak2[w] = barAfter(barPeak2[p], in.peak2, false);
    heldPeak1[w] = heldPeakAfter(heldPeak1[p], in.held1, holdCount1);
    heldPeak2[w] = heldPeakAfter(heldPeak2[p], in.held2, holdCount2);
}

void MeterSeries::clear() {
    // The list compiles because all six rings have the same array type.
    for (auto* ring : {&barMean1, &barMean2, &barPeak1, &barPeak2, &heldPeak1, &heldPeak2})
        clearRing(*ring);
    holdCount1 = 0;
    holdCount2 = 0;
}
