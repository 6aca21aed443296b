/*
 * Runs the enhancer's bypass and its three delay modes over a block, a pack of frames at a time,
 * and sums the output magnitudes in the same pass. Each body is a template on the lane count and
 * on accumulate; KIV_KERNEL_VARIANTS wraps it, and the public functions at the end reach it
 * through KIV_CALL_KERNEL. DelayBlock carries the state from block to block: the stored samples,
 * the positions that forEachDelayedFrame moves on, and the last delayed value, which the two
 * pre-emphasised bodies hold in a local and write back.
 */
#include "enhancer/spatiora_kernels.h"

#include "frame/delay_runs.h"
#include "frame/kernel_dispatch.h"

// A step that is one operation on two floats is done in float: its correctly rounded
// result is the double result rounded once. Steps of more operations run in double.

namespace {

// The pack type is a parameter of add and not of the struct, so one pair of running sums can take
// packs of different widths.
template <int W>
struct OutputSums {
    LaneSum<W> sum, difference;

    // |t| and |u| of t = left + right and u = left - right, each rounded to float.
    template <class P>
    KIV_INLINE void add(typename P::F left, typename P::F right) {
        sum.template add<P>(P::magnitude(left + right));
        difference.template add<P>(P::magnitude(left - right));
    }
    KIV_INLINE void into(MagnitudeSums& sums) const {
        // Assigned, not added: whatever the caller's sums held before is replaced by this block's
        // totals.
        sums.sum = sum.total();
        sums.difference = difference.total();
    }
};

template <int W, bool accumulate>
KIV_INLINE void bypassBody(const StereoBlock& b, int frames, MagnitudeSums& sums) {
    OutputSums<W> measured;
    forEachFrame<W>(frames, [&](auto pack, int i) KIV_LAMBDA_INLINE {
        using P = decltype(pack);
        const auto left = P::load(b.inLeft + i);
        const auto right = P::load(b.inRight + i);
        emit<P, accumulate>(b.outLeft + i, left);
        emit<P, accumulate>(b.outRight + i, right);
        // Measures the signal passed on, not the output buffers, which may also hold other
        // material when accumulating.
        measured.template add<P>(left, right);
    });
    measured.into(sums);
}

// Turns the input into a = mid + side and bb = mid - side, delays both, and adds the difference of
// the delayed pair with opposite signs. With k = 4 and silent lines, left 0.5 and right 0.25 give
// mid 0.75, side 1, a = 1.75 and bb = -0.25, so the outputs are 0.875 and -0.125. Their sum is
// still 0.75, the sum of the inputs.
template <int W, bool accumulate>
KIV_INLINE void widenedMidSideBody(const StereoBlock& b, int frames, DelayBlock& delay, float k,
                                   float w, bool inverted, MagnitudeSums& sums) {
    OutputSums<W> measured;
    float* lineLeft = delay.line;
    float* lineRight = delay.secondLine;
    forEachDelayedFrame<W>(
        frames, delay.write, delay.read, delay.mask,
        [&](auto pack, int i, int write, int read, bool writeFirst) KIV_LAMBDA_INLINE {
            using P = decltype(pack);
            const auto left = P::load(b.inLeft + i);
            const auto right = P::load(b.inRight + i);
            const auto mid = left + right;
            const auto side = P::narrow((P::wide(left) - P::wide(right)) * static_cast<double>(k));
            const auto a = mid + side;
            const auto bb = mid - side;
            // Inverting before the store means that a phase change reaches the output only once
            // the newly written samples are read.
            const auto intoLeft = inverted ? -a : a;
            const auto intoRight = inverted ? -bb : bb;
            typename P::F dl, dr;
            // The order matters when the spans read and written by one pack overlap. With four
            // lanes, write 10 and read 8, the last two lanes need positions 10 and 11, which this
            // same pack fills, so the store must come first.
            if (writeFirst) {
                P::store(lineLeft + write, intoLeft);
                P::store(lineRight + write, intoRight);
                dl = P::load(lineLeft + read);
                dr = P::load(lineRight + read);
            } else {
                dl = P::load(lineLeft + read);
                dr = P::load(lineRight + read);
                P::store(lineLeft + write, intoLeft);
                P::store(lineRight + write, intoRight);
            }
            const auto wdl = P::wide(dl), wdr = P::wide(dr);
            // For dl - dr = 1 and w = 0.5 the left gains 0.25 and the right loses 0.25. Everything
            // up to the final narrow runs in double, so each output is rounded once.
            const auto outL = P::narrow(((wdl - wdr) * static_cast<double>(w) + P::wide(a)) * 0.5);
            const auto outR = P::narrow(((wdr - wdl) * static_cast<double>(w) + P::wide(bb)) * 0.5);
            emit<P, accumulate>(b.outLeft + i, outL);
            emit<P, accumulate>(b.outRight + i, outR);
            measured.template add<P>(outL, outR);
        });
    measured.into(sums);
}

// Reads x from the line after (or before) writing the frame's value into it.
template <class P>
KIV_INLINE typename P::F exchange(float* line, int write, int read, bool writeFirst,
                                  typename P::F value) {
    if (writeFirst) {
        P::store(line + write, value);
        return P::load(line + read);
    }
    // The opposite overlap: with four lanes, write 8 and read 10, the store would overwrite
    // positions 10 and 11 before their old samples had been read.
    const auto x = P::load(line + read);
    P::store(line + write, value);
    return x;
}

// d = (x - e x[n-1]) * sign, with x[n-1] carried in lastDelayed from frame to frame.
template <class P>
KIV_INLINE typename P::F preEmphasised(typename P::F x, float& lastDelayed, double e, double sign) {
    // Moves the pack along by one frame: x0 to x3 become lastDelayed, x0, x1, x2. This has to come
    // before the next line, which replaces lastDelayed with x3 for the following pack.
    const auto before = P::previous(x, lastDelayed);
    lastDelayed = P::last(x);
    // With x = 0.8, x[n-1] = 0.6, e = 0.5 and sign = -1 the result is -(0.8 - 0.3) = -0.5. It is
    // rounded to float here, before the callers apply their gain, and that rounding is part of the
    // result.
    return P::narrow((P::wide(x) - P::wide(before) * e) * sign);
}

template <int W, bool accumulate>
KIV_INLINE void delayedMonoBody(const StereoBlock& b, int frames, DelayBlock& delay, double e,
                                double sign, float w, MagnitudeSums& sums) {
    OutputSums<W> measured;
    // A local copy, because the float stores to the outputs and the line could alias the member
    // and force a reload for each pack.
    float lastDelayed = delay.lastDelayed;
    forEachDelayedFrame<W>(
        frames, delay.write, delay.read, delay.mask,
        [&](auto pack, int i, int write, int read, bool writeFirst) KIV_LAMBDA_INLINE {
            using P = decltype(pack);
            const auto left = P::load(b.inLeft + i);
            const auto right = P::load(b.inRight + i);
            // The plain sum goes into the line. Emphasis, sign and gain are applied after reading,
            // so a change in them acts at once on everything already stored.
            const auto x = exchange<P>(delay.line, write, read, writeFirst, left + right);
            const auto dw =
                P::wide(preEmphasised<P>(x, lastDelayed, e, sign)) * static_cast<double>(w);
            // Adding dw on one side and subtracting it on the other leaves left + right as it was,
            // apart from rounding.
            const auto outL = P::narrow(dw + P::wide(left));
            const auto outR = P::narrow(P::wide(right) - dw);
            emit<P, accumulate>(b.outLeft + i, outL);
            emit<P, accumulate>(b.outRight + i, outR);
            measured.template add<P>(outL, outR);
        });
    // Without this the first frame of the next block would subtract an outdated x[n-1].
    delay.lastDelayed = lastDelayed;
    measured.into(sums);
}

// Works like delayedMonoBody, but delays half the channel difference and rebuilds the direct
// signal from mid and side: left 0.75 and right 0.25 give 0.5 and 0.25, then 0.75 + dw and 0.25 -
// dw.
template <int W, bool accumulate>
KIV_INLINE void delayedSideBody(const StereoBlock& b, int frames, DelayBlock& delay, double e,
                                double sign, float w, MagnitudeSums& sums) {
    OutputSums<W> measured;
    float lastDelayed = delay.lastDelayed;
    forEachDelayedFrame<W>(
        frames, delay.write, delay.read, delay.mask,
        [&](auto pack, int i, int write, int read, bool writeFirst) KIV_LAMBDA_INLINE {
            using P = decltype(pack);
            const auto left = P::wide(P::load(b.inLeft + i));
            const auto right = P::wide(P::load(b.inRight + i));
            // mid and side are each rounded to float before use, so the line and the direct path
            // get the same side value.
            const auto mid = P::narrow((left + right) * 0.5);
            const auto side = P::narrow((left - right) * 0.5);
            const auto x = exchange<P>(delay.line, write, read, writeFirst, side);
            const auto dw =
                P::wide(preEmphasised<P>(x, lastDelayed, e, sign)) * static_cast<double>(w);
            // Evaluated from left to right in double; another grouping may round differently.
            const auto outL = P::narrow(dw + P::wide(mid) + P::wide(side));
            const auto outR = P::narrow(P::wide(mid) - dw - P::wide(side));
            emit<P, accumulate>(b.outLeft + i, outL);
            emit<P, accumulate>(b.outRight + i, outR);
            measured.template add<P>(outL, outR);
        });
    delay.lastDelayed = lastDelayed;
    measured.into(sums);
}

// The second list repeats the names of the first in the order of the body's parameters. A new
// parameter has to go into the body, both lists and the KIV_CALL_KERNEL call below.
KIV_KERNEL_VARIANTS(bypass, bypassBody, (const StereoBlock& block, int frames, MagnitudeSums& sums),
                    (block, frames, sums))
KIV_KERNEL_VARIANTS(widenedMidSide, widenedMidSideBody,
                    (const StereoBlock& block, int frames, DelayBlock& delay, float k, float w,
                     bool inverted, MagnitudeSums& sums),
                    (block, frames, delay, k, w, inverted, sums))
KIV_KERNEL_VARIANTS(delayedMono, delayedMonoBody,
                    (const StereoBlock& block, int frames, DelayBlock& delay, double e, double sign,
                     float w, MagnitudeSums& sums),
                    (block, frames, delay, e, sign, w, sums))
KIV_KERNEL_VARIANTS(delayedSide, delayedSideBody,
                    (const StereoBlock& block, int frames, DelayBlock& delay, double e, double sign,
                     float w, MagnitudeSums& sums),
                    (block, frames, delay, e, sign, w, sums))

}  // namespace

void spatioraBypass(const StereoBlock& block, int frames, bool accumulate, MagnitudeSums& sums) {
    // Because accumulate is a template argument of the bodies, it is decided once per block and
    // not in each frame.
    KIV_CALL_KERNEL(bypass, accumulate, (block, frames, sums));
}

// Needs both delay.line and delay.secondLine, and leaves delay.lastDelayed alone.
void spatioraWidenedMidSide(const StereoBlock& block, int frames, bool accumulate,
                            DelayBlock& delay, float k, float w, bool inverted,
                            MagnitudeSums& sums) {
    KIV_CALL_KERNEL(widenedMidSide, accumulate, (block, frames, delay, k, w, inverted, sums));
}

// Uses delay.line only; the second line keeps its contents.
void spatioraDelayedMono(const StereoBlock& block, int frames, bool accumulate, DelayBlock& delay,
                         double e, double sign, float w, MagnitudeSums& sums) {
    KIV_CALL_KERNEL(delayedMono, accumulate, (block, frames, delay, e, sign, w, sums));
}

void spatioraDelayedSide(const StereoBlock& block, int frames, bool accumulate, DelayBlock& delay,
                         double e, double sign, float w, MagnitudeSums& sums) {
    KIV_CALL_KERNEL(delayedSide, accumulate, (block, frames, delay, e, sign, w, sums));
}
