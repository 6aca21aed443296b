/*
 * Computes the enhancer's bypass and its three delay modes in packs of frames. Each kernel is a
 * struct whose static run is a template on the lane count and on accumulate; the functions at the
 * end hand the struct to KernelVariants, which calls it. The delayed kernels only work out a
 * frame: measuredDelayLoop writes the returned outputs and afterwards feeds the measured pair to
 * OutputSums. What must last beyond the block goes back through DelayBlock, and the meter's totals
 * through MagnitudeSums.
 */
#include "enhancer/spatiora_kernel.h"

#include <cstdint>

#include "dsp/kernel_variants.h"
#include "enhancer/measured_delay_loop.h"

// A step that is one operation on two floats is done in float: its correctly rounded
// result is the double result rounded once. Steps of more operations run in double.

namespace {

template <int W>
struct OutputSums {
    LaneSum<W> sum, difference;

    // |t| and |u| of t = left + right and u = left - right, each rounded to float.
    template <class P>
    KIV_INLINE void add(typename P::F left, typename P::F right) {
        // Left 0.5 and right -0.25 add 0.25 to sum and 0.75 to difference.
        sum.template add<P>(P::magnitude(left + right));
        difference.template add<P>(P::magnitude(left - right));
    }
    // Overwrites the caller's sums instead of adding to them, so they describe this block alone.
    KIV_INLINE void into(MagnitudeSums& sums) const {
        sums.sum = sum.total();
        sums.difference = difference.total();
    }
};

// The bypass works on a copy of the block, as the delayed loops do: the compiler must
// assume that a store to an output buffer may change whatever lies behind a reference, and
// would load the pointers again for every run of frames.
struct Bypass {
    template <int W, bool accumulate>
    static KIV_INLINE void run(const StereoBlock& block, int frames, MagnitudeSums& sums) {
        OutputSums<W> measured;
        const StereoBlock b = block;
        forEachFrame<W>(frames, [&](auto pack, int i) KIV_LAMBDA_INLINE {
            using P = decltype(pack);
            // Both channels are loaded before either is emitted, since an output may share its
            // buffer with an input.
            const auto left = P::load(b.inLeft + i);
            const auto right = P::load(b.inRight + i);
            emit<P, accumulate>(b.outLeft + i, left);
            emit<P, accumulate>(b.outRight + i, right);
            // Takes the loaded values, not the output buffers, so what accumulating adds to does
            // not reach the meter.
            measured.template add<P>(left, right);
        });
        measured.into(sums);
    }
};

// Mode 0. With k = 2 and silent lines, left 1 and right 0 give mid 1, side 2, a = 3 and bb = -1,
// so the outputs are 1.5 and -0.5. With k = 1 the same input comes back as 1 and 0.
struct WidenedMidSide {
    template <int W, bool accumulate>
    static KIV_INLINE void run(const StereoBlock& block, int frames, DelayBlock& delay, float k,
                               float w, bool inverted, MagnitudeSums& sums) {
        OutputSums<W> measured;
        float* const lineLeft = delay.line;
        float* const lineRight = delay.secondLine;
        const double sideGain = k, delayedGain = w;
        // The mask covers the sign bit of an IEEE float; a mask of 0 leaves the value as it is, so
        // both phases share one loop without a branch.
        const uint32_t signBit = inverted ? 0x80000000u : 0u;
        // The false argument means that delay.lastDelayed is neither used nor updated in this
        // mode.
        measuredDelayLoop<W, accumulate, false>(
            block, frames, delay, measured,
            [&](auto pack, auto left, auto right, int, int write, int read, auto order,
                const EmphasisLine&) KIV_LAMBDA_INLINE {
                using P = decltype(pack);
                const auto mid = left + right;
                // Subtraction and gain are two operations, so they run in double and are rounded
                // once; mid above is a single addition and can stay in float.
                const auto side = P::narrow((P::wide(left) - P::wide(right)) * sideGain);
                const auto a = mid + side;
                const auto bb = mid - side;
                // The sign is applied on the way into the lines, so after a phase change the
                // samples already stored still come out with their old sign.
                const auto dl = exchange<P>(lineLeft, write, read, order, P::flipSign(a, signBit));
                const auto dr =
                    exchange<P>(lineRight, write, read, order, P::flipSign(bb, signBit));
                const auto wdl = P::wide(dl), wdr = P::wide(dr);
                // The delayed part enters the channels with opposite signs: dl = 1, dr = -1 and w
                // = 0.75 add 0.75 to the left and take 0.75 from the right. It therefore cancels
                // in left + right, apart from rounding.
                const auto outL = P::narrow(((wdl - wdr) * delayedGain + P::wide(a)) * 0.5);
                const auto outR = P::narrow(((wdr - wdl) * delayedGain + P::wide(bb)) * 0.5);
                return MeasuredFrame<typename P::F>{outL, outR, outL, outR};
            });
        measured.into(sums);
    }
};

// d = (x - e x[n-1]) * sign enters the outputs as d * w: rounding is symmetric, so the sign
// goes into the gain, sign * w, and takes a step out of every frame.
struct DelayedMono {
    template <int W, bool accumulate>
    static KIV_INLINE void run(const StereoBlock& block, int frames, DelayBlock& delay, double e,
                               double sign, float w, MagnitudeSums& sums) {
        OutputSums<W> measured;
        const double signedGain = sign * w;
        measuredDelayLoop<W, accumulate, true>(
            block, frames, delay, measured,
            [&](auto pack, auto left, auto right, int j, int write, int read, auto order,
                const EmphasisLine& line) KIV_LAMBDA_INLINE {
                using P = decltype(pack);
                typename P::F before;
                // The call also fills before with x[n-1], the value that the pre-emphasis
                // subtracts.
                const auto x = line.exchange<P>(j, write, read, order, left + right, before);
                // The sign passed here is 1.0 because signedGain already carries it; passing sign
                // as well would undo the inversion.
                const auto dw = P::wide(preEmphasised<P>(x, before, e, 1.0)) * signedGain;
                const auto outL = P::narrow(dw + P::wide(left));
                const auto outR = P::narrow(P::wide(right) - dw);
                return MeasuredFrame<typename P::F>{outL, outR, outL, outR};
            });
        measured.into(sums);
    }
};

// Mode 2 delays half the difference of the channels, so equal channels put only zeros into the
// line. Left 0.75 and right 0.25 give mid 0.5 and side 0.25, and the outputs are 0.75 + dw and
// 0.25 - dw.
struct DelayedSide {
    template <int W, bool accumulate>
    static KIV_INLINE void run(const StereoBlock& block, int frames, DelayBlock& delay, double e,
                               double sign, float w, MagnitudeSums& sums) {
        OutputSums<W> measured;
        const double signedGain = sign * w;
        measuredDelayLoop<W, accumulate, true>(
            block, frames, delay, measured,
            [&](auto pack, auto left, auto right, int j, int write, int read, auto order,
                const EmphasisLine& line) KIV_LAMBDA_INLINE {
                using P = decltype(pack);
                const auto mid = P::wide(P::halfSum(left, right));
                const auto side = P::halfDifference(left, right);
                typename P::F before;
                const auto x = line.exchange<P>(j, write, read, order, side, before);
                const auto dw = P::wide(preEmphasised<P>(x, before, e, 1.0)) * signedGain;
                const auto wideSide = P::wide(side);
                // The terms are added from left to right in double. Grouping mid and side first
                // could change the last bit of the result, which has to match the scalar
                // reference.
                const auto outL = P::narrow(dw + mid + wideSide);
                const auto outR = P::narrow(mid - dw - wideSide);
                return MeasuredFrame<typename P::F>{outL, outR, outL, outR};
            });
        measured.into(sums);
    }
};

}  // namespace

void spatioraBypass(const StereoBlock& block, int frames, bool accumulate, MagnitudeSums& sums) {
    KernelVariants<Bypass>::run(accumulate, block, frames, sums);
}

// The only kernel here that needs delay.secondLine; both lines must hold mask + 1 samples.
void spatioraWidenedMidSide(const StereoBlock& block, int frames, bool accumulate,
                            DelayBlock& delay, float k, float w, bool inverted,
                            MagnitudeSums& sums) {
    KernelVariants<WidenedMidSide>::run(accumulate, block, frames, delay, k, w, inverted, sums);
}

void spatioraDelayedMono(const StereoBlock& block, int frames, bool accumulate, DelayBlock& delay,
                         double e, double sign, float w, MagnitudeSums& sums) {
    KernelVariants<DelayedMono>::run(accumulate, block, frames, delay, e, sign, w, sums);
}

void spatioraDelayedSide(const StereoBlock& block, int frames, bool accumulate, DelayBlock& delay,
                         double e, double sign, float w, MagnitudeSums& sums) {
    KernelVariants<DelayedSide>::run(accumulate, block, frames, delay, e, sign, w, sums);
}
