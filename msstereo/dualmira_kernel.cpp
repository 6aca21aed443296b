#include "msstereo/dualmira_kernel.h"

#include "dsp/kernel_variants.h"
#include "widener/emphasis_line.h"

namespace {

// A step that is one operation on two floats is done in float: its correctly rounded
// result is the double result rounded once. Steps of more operations run in double. The
// body works on a copy of the block, so that stores to the outputs do not make the
// compiler load the pointers again.
struct MonoToStereo {
    template <int W, bool accumulate>
    static KIV_INLINE void run(const StereoBlock& block, int frames, DelayBlock& delay, double e,
                               double w, MagnitudeSums& sums) {
        LaneSum<W> midSum, differenceSum;
        const StereoBlock b = block;
        const EmphasisLine line(delay.line, delay.mask, delay.lastDelayed);
        forEachDelayedFrame<W>(
            frames, delay.write, delay.read, delay.mask,
            [&](auto pack, int i, int write, int read, auto writeFirst) KIV_LAMBDA_INLINE {
                using P = decltype(pack);
                const auto mid = P::halfSum(P::load(b.inLeft + i), P::load(b.inRight + i));
                typename P::F before;
                const auto x = line.exchange<P>(i, write, read, writeFirst, mid, before);
                const auto d = preEmphasised<P>(x, before, e, w);
                emit<P, accumulate>(b.outLeft + i, mid + d);
                emit<P, accumulate>(b.outRight + i, mid - d);
                midSum.template add<P>(P::magnitude(mid));
                differenceSum.template add<P>(P::magnitude(d));
            });
        delay.lastDelayed = line.lastRead(frames, delay.read);
        sums.sum = midSum.total();
        sums.difference = differenceSum.total();
    }
};

}  // namespace

void dualmiraMonoToStereo(const StereoBlock& block, int frames, bool accumulate, DelayBlock& delay,
                          double e, double w, MagnitudeSums& sums) {
    KernelVariants<MonoToStereo>::run(accumulate, block, frames, delay, e, w, sums);
}
