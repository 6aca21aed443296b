#include "controller/balvetta_kernel.h"

#include "frame/kernel_dispatch.h"
#include "frame/lane_packs.h"

namespace {

template <int W>
struct MeterSums {
    LaneSum<W> sum, difference, left, right;

    // Magnitudes of the sum and difference computed in double, not rounded to float.
    template <class P>
    KIV_INLINE void add(typename P::F outL, typename P::F outR) {
        const auto l = P::wide(outL), r = P::wide(outR);
        addWide<P>(sum, l + r);
        addWide<P>(difference, l - r);
        left.template add<P>(P::magnitude(outL));
        right.template add<P>(P::magnitude(outR));
    }
    template <class P>
    static KIV_INLINE void addWide(LaneSum<W>& to, typename P::D value) {
        if constexpr (P::kWidth == 1)
            to.rest += value < 0 ? -value : value;
        else
            to.lanes += value < 0 ? -value : value;
    }
    KIV_INLINE void into(BalvettaSums& sums) const {
        sums.sum = sum.total();
        sums.difference = difference.total();
        sums.left = left.total();
        sums.right = right.total();
    }
};

// The products gain x input are one float operation each, so they are done in float; the
// rest of the matrix runs in double in the order written.
template <int W, bool accumulate>
KIV_INLINE void processBody(const StereoBlock& b, int frames, const BalvettaMatrix& m,
                            BalvettaSums& sums) {
    MeterSums<W> measured;
    const float* first = m.swap ? b.inRight : b.inLeft;
    const float* second = m.swap ? b.inLeft : b.inRight;
    const float firstGain = m.swap ? m.gainRight : m.gainLeft;
    const float secondGain = m.swap ? m.gainLeft : m.gainRight;
    forEachFrame<W>(frames, [&](auto pack, int i) KIV_LAMBDA_INLINE {
        using P = decltype(pack);
        const auto a = P::wide(P::load(first + i) * firstGain);
        const auto bb = P::wide(P::load(second + i) * secondGain);
        const auto mid = P::wide(P::narrow((a + bb) * 0.5));
        const auto side = P::wide(P::narrow((a - bb) * m.width));
        const auto outL = P::narrow((mid + side * m.stabilityLeft * m.centerRight) * m.balanceLeft *
                                    m.centerLeft);
        const auto outR = P::narrow((mid - side * m.stabilityRight * m.centerLeft) *
                                    m.balanceRight * m.centerRight);
        emit<P, accumulate>(b.outLeft + i, outL);
        emit<P, accumulate>(b.outRight + i, outR);
        measured.template add<P>(outL, outR);
    });
    measured.into(sums);
}

template <int W, bool accumulate>
KIV_INLINE void bypassBody(const StereoBlock& b, int frames, BalvettaSums& sums) {
    MeterSums<W> measured;
    forEachFrame<W>(frames, [&](auto pack, int i) KIV_LAMBDA_INLINE {
        using P = decltype(pack);
        const auto left = P::load(b.inLeft + i);
        const auto right = P::load(b.inRight + i);
        emit<P, accumulate>(b.outLeft + i, left);
        emit<P, accumulate>(b.outRight + i, right);
        measured.template add<P>(left, right);
    });
    measured.into(sums);
}

KIV_KERNEL_VARIANTS(matrix, processBody,
                    (const StereoBlock& block, int frames, const BalvettaMatrix& m,
                     BalvettaSums& sums),
                    (block, frames, m, sums))
KIV_KERNEL_VARIANTS(bypass, bypassBody, (const StereoBlock& block, int frames, BalvettaSums& sums),
                    (block, frames, sums))

}  // namespace

void balvettaProcess(const StereoBlock& block, int frames, bool accumulate,
                     const BalvettaMatrix& matrix, BalvettaSums& sums) {
    KIV_CALL_KERNEL(matrix, accumulate, (block, frames, matrix, sums));
}

void balvettaBypass(const StereoBlock& block, int frames, bool accumulate, BalvettaSums& sums) {
    KIV_CALL_KERNEL(bypass, accumulate, (block, frames, sums));
}
