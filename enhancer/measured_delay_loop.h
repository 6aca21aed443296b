// A delay widener's loop through one block, measured. The block goes in pieces of at most
// kMeasuredPiece frames: the loop keeps each frame's two measured values in scratch, and
// the meter sums them after the piece. Inside the loop the meter's steps would hang at the
// end of each frame's chain of conversions, and cost the loop far more than a pass of
// their own does.
#pragma once

#include <algorithm>

#include "dsp/stereo_block.h"
#include "widener/emphasis_line.h"

constexpr int kMeasuredPiece = 256;

// What a frame gives: its two outputs and the two values its meter takes.
template <class F>
struct MeasuredFrame {
    F left, right;
    F measuredFirst, measuredSecond;
};

// frame(pack, left, right, frame index in the piece, write, read, order, line) gives the
// MeasuredFrame of one input pair; line is the piece's EmphasisLine, whose value read last
// is kept for the next block where the loop is preEmphasised. meter.add<P>(first, second)
// takes the measured values.
template <int W, bool accumulate, bool preEmphasised, class Meter, class Frame>
KIV_INLINE void measuredDelayLoop(const StereoBlock& block, int frames, DelayBlock& delay,
                                  Meter& meter, Frame&& frame) {
    // A copy of the block: the compiler must assume that a store to an output buffer may
    // change whatever lies behind a reference, and would load the pointers again.
    const StereoBlock b = block;
    alignas(32) float first[kMeasuredPiece];
    alignas(32) float second[kMeasuredPiece];
    for (int start = 0; start < frames; start += kMeasuredPiece) {
        const int count = std::min(kMeasuredPiece, frames - start);
        const EmphasisLine line(delay.line, delay.mask, delay.lastDelayed);
        forEachDelayedFrame<W>(
            count, delay.write, delay.read, delay.mask,
            [&](auto pack, int j, int write, int read, auto order) KIV_LAMBDA_INLINE {
                using P = decltype(pack);
                const int i = start + j;
                const auto out = frame(pack, P::load(b.inLeft + i), P::load(b.inRight + i), j,
                                       write, read, order, line);
                emit<P, accumulate>(b.outLeft + i, out.left);
                emit<P, accumulate>(b.outRight + i, out.right);
                P::store(first + j, out.measuredFirst);
                P::store(second + j, out.measuredSecond);
            });
        if constexpr (preEmphasised) delay.lastDelayed = line.lastRead(count, delay.read);
        forEachFrame<W>(count, [&](auto pack, int j) KIV_LAMBDA_INLINE {
            using P = decltype(pack);
            meter.template add<P>(P::load(first + j), P::load(second + j));
        });
    }
}
