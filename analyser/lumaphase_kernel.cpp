#include "analyser/lumaphase_kernel.h"

#include <cstdint>

#include "dsp/kernel_variants.h"
#include "dsp/lane_packs.h"

namespace {

// The sums have eight float lanes in every vector unit, lane j taking frames j, j + 8, ...,
// so that every unit, and every platform, gives the same sums bit for bit. A lane adds
// runs of eight of its frames in float before a run goes to the double lanes: seven
// rounded additions of magnitudes are at most 7 units of a float's rounding (4.2e-7), and
// converting fewer runs keeps the loop fast.
constexpr int kSumLanes = 8;
constexpr int kRunLength = 8;

using Float4 = LaneTypes<4>::F;
using Double4 = LaneTypes<4>::D;

// Four vectors of four lanes, each reduced to one value by op, in a vector of the four:
// lanes 0 and 2 and lanes 1 and 3 first, then the two. With every vector unit alike.
template <class T, class Op>
KIV_INLINE T acrossLanes(T a, T b, T c, T d, Op op) {
    const T ab =
        op(__builtin_shufflevector(a, b, 0, 1, 4, 5), __builtin_shufflevector(a, b, 2, 3, 6, 7));
    const T cd =
        op(__builtin_shufflevector(c, d, 0, 1, 4, 5), __builtin_shufflevector(c, d, 2, 3, 6, 7));
    return op(__builtin_shufflevector(ab, cd, 0, 2, 4, 6),
              __builtin_shufflevector(ab, cd, 1, 3, 5, 7));
}

// Eight frames of one signal: one vector with AVX2, two in the base unit.
template <int W>
struct Octet {
    using V = VectorPack<W>;
    static constexpr int kParts = kSumLanes / W;
    typename V::F part[kParts];

    KIV_INLINE Octet operator+(const Octet& o) const {
        Octet result;
#pragma GCC unroll 2
        for (int p = 0; p < kParts; ++p) result.part[p] = part[p] + o.part[p];
        return result;
    }
    // Lanes j and j + 4 in double, added: the four double lanes' share of a run. Lane by
    // lane, which GCC compiles into one conversion each; __builtin_convertvector into
    // half-width conversions and shuffles.
    KIV_INLINE Double4 widened() const {
        const typename V::F& low = part[0];
        const typename V::F& high = part[kParts - 1];
        constexpr int h = W == 8 ? 4 : 0;
        return Double4{low[0], low[1], low[2], low[3]} +
               Double4{high[h], high[h + 1], high[h + 2], high[h + 3]};
    }
};

// The four magnitudes of eight frames. The sum and the difference are single float
// operations: rounding the exact double sum of two floats to float gives the same bits.
template <int W>
struct Magnitudes {
    Octet<W> left, right, sum, difference;

    KIV_INLINE Magnitudes operator+(const Magnitudes& o) const {
        return {left + o.left, right + o.right, sum + o.sum, difference + o.difference};
    }
};

// The peaks in W lanes per signal, both parts of an octet taken into the same lanes.
template <int W>
struct PeakLanes {
    using V = VectorPack<W>;
    typename V::F left{}, right{}, sum{}, difference{};

    KIV_INLINE void take(const Magnitudes<W>& m) {
#pragma GCC unroll 2
        for (int p = 0; p < Octet<W>::kParts; ++p) {
            left = V::peak(left, m.left.part[p]);
            right = V::peak(right, m.right.part[p]);
            sum = V::peak(sum, m.sum.part[p]);
            difference = V::peak(difference, m.difference.part[p]);
        }
    }
    // Four lanes: with eight, lanes j and j + 4 the larger of the two.
    static KIV_INLINE Float4 halved(typename V::F v) {
        if constexpr (W == 4) {
            return v;
        } else {
            return VectorPack<4>::peak(Float4{v[0], v[1], v[2], v[3]},
                                       Float4{v[4], v[5], v[6], v[7]});
        }
    }
};

// Eight frames from input to output, measured. Both inputs are loaded before anything is
// stored: hosts may pass the same buffers as inputs and outputs.
template <int W, bool accumulate>
KIV_INLINE Magnitudes<W> passOctet(const StereoBlock& b, int i) {
    using V = VectorPack<W>;
    Magnitudes<W> m;
#pragma GCC unroll 2
    for (int p = 0; p < Octet<W>::kParts; ++p) {
        const int f = i + p * W;
        const auto left = V::load(b.inLeft + f);
        const auto right = V::load(b.inRight + f);
        emit<V, accumulate>(b.outLeft + f, left);
        emit<V, accumulate>(b.outRight + f, right);
        m.left.part[p] = V::magnitude(left);
        m.right.part[p] = V::magnitude(right);
        m.sum.part[p] = V::magnitude(left + right);
        m.difference.part[p] = V::magnitude(left - right);
    }
    return m;
}

// The frames after the last eight, one by one, their sums in double.
struct RestLevels {
    float peaks[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    double sums[4] = {0.0, 0.0, 0.0, 0.0};

    template <bool accumulate>
    KIV_INLINE void pass(const StereoBlock& b, int i) {
        using S = ScalarPack;
        const float left = b.inLeft[i], right = b.inRight[i];
        emit<S, accumulate>(b.outLeft + i, left);
        emit<S, accumulate>(b.outRight + i, right);
        const float m[] = {S::magnitude(left), S::magnitude(right), S::magnitude(left + right),
                           S::magnitude(left - right)};
        for (int s = 0; s < 4; ++s) {
            peaks[s] = S::peak(peaks[s], m[s]);
            sums[s] += m[s];
        }
    }
};

struct PassThrough {
    template <int W, bool accumulate>
    static KIV_INLINE void run(const StereoBlock& block, int frames, BlockLevels& sums,
                               BlockLevels& peaks) {
        const StereoBlock b = block;  // a local copy the output stores cannot change
        PeakLanes<W> peak;
        Double4 left{}, right{}, sum{}, difference{};
        int i = 0;
        const auto take = [&](int at) KIV_LAMBDA_INLINE {
            const Magnitudes<W> m = passOctet<W, accumulate>(b, at);
            peak.take(m);
            return m;
        };
        const auto add = [&](const Magnitudes<W>& run) KIV_LAMBDA_INLINE {
            left += run.left.widened();
            right += run.right.widened();
            sum += run.sum.widened();
            difference += run.difference.widened();
        };
        for (; i + kRunLength * kSumLanes <= frames; i += kRunLength * kSumLanes) {
            Magnitudes<W> run = take(i);
#pragma GCC unroll 8
            for (int k = 1; k < kRunLength; ++k) run = run + take(i + k * kSumLanes);
            add(run);
        }
        if (i + kSumLanes <= frames) {  // a shorter last run
            Magnitudes<W> run = take(i);
            for (i += kSumLanes; i + kSumLanes <= frames; i += kSumLanes) run = run + take(i);
            add(run);
        }
        RestLevels rest;
        for (; i < frames; ++i) rest.pass<accumulate>(b, i);

        // Left, right, sum and difference in the lanes of one vector each.
        const auto larger = [](Float4 x, Float4 y)
                                KIV_LAMBDA_INLINE { return VectorPack<4>::peak(x, y); };
        const auto added = [](Double4 x, Double4 y) KIV_LAMBDA_INLINE { return x + y; };
        const Float4 peakLanes =
            acrossLanes(peak.halved(peak.left), peak.halved(peak.right), peak.halved(peak.sum),
                        peak.halved(peak.difference), larger);
        const Double4 sumLanes = acrossLanes(left, right, sum, difference, added);
        const Float4 restPeaks{rest.peaks[0], rest.peaks[1], rest.peaks[2], rest.peaks[3]};
        const Double4 restSums{rest.sums[0], rest.sums[1], rest.sums[2], rest.sums[3]};
        const Float4 peakValues = larger(peakLanes, restPeaks);
        const Float4 sumValues = __builtin_convertvector(sumLanes + restSums, Float4);
        peaks = {peakValues[0], peakValues[1], peakValues[2], peakValues[3]};
        sums = {sumValues[0], sumValues[1], sumValues[2], sumValues[3]};
    }
};

}  // namespace

void lumaphasePass(const StereoBlock& block, int frames, bool accumulate, BlockLevels& sums,
                   BlockLevels& peaks) {
    // Four lanes in the base unit, eight with AVX2: a frame takes so few operations that the
    // wider unit nearly halves the loop.
    KernelVariants<PassThrough, 4, 8>::run(accumulate, block, frames, sums, peaks);
}
