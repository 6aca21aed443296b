#include "analyser/lumaphase_kernel.h"

#include "frame/kernel_dispatch.h"
#include "frame/lane_packs.h"

namespace {

// The sums have eight float lanes in every vector unit, lane j taking frames j, j + 8, ...,
// so that every unit, and every platform, gives the same sums bit for bit. A lane adds
// runs of eight of its frames in float before a run goes to the double lanes: seven
// rounded additions of magnitudes are at most 7 units of a float's rounding (4.2e-7), and
// converting fewer runs keeps the loop fast.
constexpr int kSumLanes = 8;
constexpr int kRunLength = 8;

using Double4 = LaneTypes<4>::D;

// Eight frames of one signal: one vector with AVX2, two in the base unit.
template <int W>
struct Octet {
    using V = VectorPack<W>;
    static constexpr int kParts = kSumLanes / W;
    typename V::F part[kParts];

    KIV_INLINE Octet operator+(const Octet& o) const {
        Octet result;
        for (int p = 0; p < kParts; ++p) result.part[p] = part[p] + o.part[p];
        return result;
    }
    KIV_INLINE Octet peak(const Octet& value) const {
        Octet result;
        for (int p = 0; p < kParts; ++p) result.part[p] = V::peak(part[p], value.part[p]);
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
    // NaN never becomes a peak and every magnitude is at least 0, so the order in which
    // the lanes are compared is free.
    KIV_INLINE float largest(float carried) const {
        float result = carried;
        for (int p = 0; p < kParts; ++p) {
            const float value = V::largest(part[p]);
            result = value > result ? value : result;
        }
        return result;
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
    KIV_INLINE Magnitudes peak(const Magnitudes& m) const {
        return {left.peak(m.left), right.peak(m.right), sum.peak(m.sum),
                difference.peak(m.difference)};
    }
};

// Eight frames from input to output, measured. Both inputs are loaded before anything is
// stored: hosts may pass the same buffers as inputs and outputs.
template <int W, bool accumulate>
KIV_INLINE Magnitudes<W> passOctet(const StereoBlock& b, int i) {
    using V = VectorPack<W>;
    Magnitudes<W> m;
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

KIV_INLINE float blockSum(Double4 lanes, double rest) {
    return static_cast<float>(VectorPack<4>::total(lanes) + rest);
}

template <int W, bool accumulate>
KIV_INLINE void passBody(const StereoBlock& block, int frames, BlockLevels& sums,
                         BlockLevels& peaks) {
    const StereoBlock b = block;  // a local copy the output stores cannot change
    Magnitudes<W> peak{};
    Double4 left{}, right{}, sum{}, difference{};
    int i = 0;
    while (i + kSumLanes <= frames) {
        Magnitudes<W> run = passOctet<W, accumulate>(b, i);
        peak = peak.peak(run);
        i += kSumLanes;
        for (int k = 1; k < kRunLength && i + kSumLanes <= frames; ++k, i += kSumLanes) {
            const Magnitudes<W> m = passOctet<W, accumulate>(b, i);
            peak = peak.peak(m);
            run = run + m;
        }
        left += run.left.widened();
        right += run.right.widened();
        sum += run.sum.widened();
        difference += run.difference.widened();
    }
    RestLevels rest;
    for (; i < frames; ++i) rest.pass<accumulate>(b, i);
    sums = {blockSum(left, rest.sums[0]), blockSum(right, rest.sums[1]),
            blockSum(sum, rest.sums[2]), blockSum(difference, rest.sums[3])};
    peaks = {peak.left.largest(rest.peaks[0]), peak.right.largest(rest.peaks[1]),
             peak.sum.largest(rest.peaks[2]), peak.difference.largest(rest.peaks[3])};
}

// Four lanes in the base unit, eight with AVX2: a frame takes so few operations that the
// wider unit nearly halves the loop.
template <bool accumulate>
void passBase(const StereoBlock& block, int frames, BlockLevels& sums, BlockLevels& peaks) {
    passBody<4, accumulate>(block, frames, sums, peaks);
}
template <bool accumulate>
KIV_TARGET_AVX2 void passAvx2(const StereoBlock& block, int frames, BlockLevels& sums,
                              BlockLevels& peaks) {
    passBody<8, accumulate>(block, frames, sums, peaks);
}

}  // namespace

void lumaphasePass(const StereoBlock& block, int frames, bool accumulate, BlockLevels& sums,
                   BlockLevels& peaks) {
    KIV_CALL_KERNEL(pass, accumulate, (block, frames, sums, peaks));
}
