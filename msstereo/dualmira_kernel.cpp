#include "msstereo/dualmira_kernel.h"

#include "frame/delay_runs.h"
#include "frame/kernel_dispatch.h"

namespace {

// A step that is one operation on two floats is done in float: its correctly rounded
// result is the double result rounded once. Steps of more operations run in double.
template <int W, bool accumulate>
KIV_INLINE void monoToStereoBody(const StereoBlock& b, int frames, DelayBlock& delay, double e,
                                 double w, MagnitudeSums& sums) {
    LaneSum<W> midSum, differenceSum;
    float lastDelayed = delay.lastDelayed;
    forEachDelayedFrame<W>(frames, delay.write, delay.read, delay.mask,
                           [&](auto pack, int i, int write, int read, bool writeFirst)
                               KIV_LAMBDA_INLINE {
                                   using P = decltype(pack);
                                   const auto left = P::wide(P::load(b.inLeft + i));
                                   const auto right = P::wide(P::load(b.inRight + i));
                                   const auto mid = P::narrow((left + right) * 0.5);
                                   typename P::F x;
                                   if (writeFirst) {
                                       P::store(delay.line + write, mid);
                                       x = P::load(delay.line + read);
                                   } else {
                                       x = P::load(delay.line + read);
                                       P::store(delay.line + write, mid);
                                   }
                                   const auto before = P::previous(x, lastDelayed);
                                   lastDelayed = P::last(x);
                                   const auto d = P::narrow((P::wide(x) - P::wide(before) * e) * w);
                                   emit<P, accumulate>(b.outLeft + i, mid + d);
                                   emit<P, accumulate>(b.outRight + i, mid - d);
                                   midSum.template add<P>(P::magnitude(mid));
                                   differenceSum.template add<P>(P::magnitude(d));
                               });
    delay.lastDelayed = lastDelayed;
    sums.sum = midSum.total();
    sums.difference = differenceSum.total();
}

KIV_KERNEL_VARIANTS(monoToStereo, monoToStereoBody,
                    (const StereoBlock& block, int frames, DelayBlock& delay, double e, double w,
                     MagnitudeSums& sums),
                    (block, frames, delay, e, w, sums))

}  // namespace

void dualmiraMonoToStereo(const StereoBlock& block, int frames, bool accumulate, DelayBlock& delay,
                          double e, double w, MagnitudeSums& sums) {
    KIV_CALL_KERNEL(monoToStereo, accumulate, (block, frames, delay, e, w, sums));
}
