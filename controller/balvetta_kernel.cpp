#include "controller/balvetta_kernel.h"

#include <cstdint>
#include <cstring>

#include "dsp/kernel_variants.h"
#include "dsp/lane_packs.h"

// Four frames at a time: their floats in one vector, their doubles in another, which the
// base unit (SSE2) holds in two registers and AVX in one. The frames left over at the end of
// a block go through the same vector code from zero-padded copies, so that no frame is
// computed by other instructions than the rest.
//
// The matrix is long, and one pass of it per frame keeps more operations waiting for their
// inputs than the processor can hold. It therefore runs in three passes over runs of
// kRunFrames frames: the first computes mid and side, rounded to float, into two small
// arrays; the second reads them back, widened to double again, and computes the outputs,
// which it also keeps in the arrays; the third adds up the outputs' magnitudes.

namespace {

// Four lanes in every unit (VectorPack<4>): the kernel variants take four frames at a time.
constexpr int kLanes = 4;
constexpr int kRunFrames = 64;
using V = VectorPack<kLanes>;
using Floats = V::F;
using Doubles = V::D;
typedef int64_t DoubleBits __attribute__((vector_size(sizeof(Doubles))));

KIV_INLINE Doubles magnitude(Doubles v) {
    return reinterpret_cast<Doubles>(reinterpret_cast<DoubleBits>(v) & 0x7fffffffffffffff);
}

// The meters' four sums of magnitudes, of output values rounded to float, in double lanes:
// two sets, which neighbouring groups of frames take turns in, so that each addition to a
// sum need not wait for the one before it.
struct MeterSums {
    Doubles sum[2]{}, difference[2]{}, left[2]{}, right[2]{};

    KIV_INLINE void add(int set, Floats outL, Floats outR) {
        const Doubles l = V::wide(outL), r = V::wide(outR);
        sum[set] += magnitude(l + r);
        difference[set] += magnitude(l - r);
        left[set] += magnitude(l);
        right[set] += magnitude(r);
    }
    // Groups of four frames side by side in two arrays.
    KIV_INLINE void addGroups(const float* outL, const float* outR, int frames) {
        int i = 0;
        for (; i + 2 * kLanes <= frames; i += 2 * kLanes) {
            add(0, V::load(outL + i), V::load(outR + i));
            add(1, V::load(outL + i + kLanes), V::load(outR + i + kLanes));
        }
        if (i < frames) add(0, V::load(outL + i), V::load(outR + i));
    }
    static KIV_INLINE double total(const Doubles (&sets)[2]) {
        const Doubles v = sets[0] + sets[1];
        return ((v[0] + v[1]) + v[2]) + v[3];
    }
    KIV_INLINE void into(BalvettaSums& sums) const {
        sums.sum = total(sum);
        sums.difference = total(difference);
        sums.left = total(left);
        sums.right = total(right);
    }
};

// A group of frames at the end of a block, fewer than four: the inputs copied into lanes
// that are zero beyond them, the outputs copied back from such lanes.
struct PaddedGroup {
    int frames;
    float first[kLanes] = {}, second[kLanes] = {};
    float outLeft[kLanes] = {}, outRight[kLanes] = {};

    PaddedGroup(int count, const float* a, const float* b) : frames(count) {
        std::memcpy(first, a, count * sizeof(float));
        std::memcpy(second, b, count * sizeof(float));
    }
    // For process, the buffer's values go in first, to be added to.
    void takeOutputs(const float* left, const float* right) {
        std::memcpy(outLeft, left, frames * sizeof(float));
        std::memcpy(outRight, right, frames * sizeof(float));
    }
    void giveOutputs(float* left, float* right) const {
        std::memcpy(left, outLeft, frames * sizeof(float));
        std::memcpy(right, outRight, frames * sizeof(float));
    }
};

// Lanes of a group beyond its frames hold zero; each frame's lanes as computed.
KIV_INLINE Floats keepFrames(Floats v, int frames) {
    for (int lane = frames; lane < kLanes; ++lane) v[lane] = 0.0f;
    return v;
}

// The block's coefficients, as the vectors the loops multiply by. Everything the loops read
// besides the samples is held here, in locals: the compiler must assume that the stores to
// the output buffers may change whatever lies behind a reference.
struct MatrixLanes {
    Floats firstGain, secondGain;
    Doubles width;
    Doubles sideLeft, sideRight;
    Doubles balanceLeft, centerLeft, balanceRight, centerRight;

    explicit MatrixLanes(const BalvettaMatrix& m)
        : firstGain(V::splat(m.swap ? m.gainRight : m.gainLeft)),
          secondGain(V::splat(m.swap ? m.gainLeft : m.gainRight)),
          width(V::splatWide(m.width)),
          // The coefficients are floats, and a product of two floats is exact in double, so
          // side x stability x centre rounds as side x (stability x centre).
          sideLeft(V::splatWide(m.stabilityLeft * m.centerRight)),
          sideRight(V::splatWide(m.stabilityRight * m.centerLeft)),
          balanceLeft(V::splatWide(m.balanceLeft)),
          centerLeft(V::splatWide(m.centerLeft)),
          balanceRight(V::splatWide(m.balanceRight)),
          centerRight(V::splatWide(m.centerRight)) {}

    // The first pass: A and B (gain x input, one float operation each), then mid and side.
    KIV_INLINE void midSide(const float* first, const float* second, float* mid,
                            float* side) const {
        const Doubles a = V::wide(V::load(first) * firstGain);
        const Doubles b = V::wide(V::load(second) * secondGain);
        V::store(mid, V::narrow((a + b) * 0.5));
        V::store(side, V::narrow((a - b) * width));
    }
    // The second pass: both outputs, in the order the matrix is written.
    KIV_INLINE void outputs(const float* mid, const float* side, Floats& outL, Floats& outR) const {
        const Doubles m = V::wide(V::load(mid)), s = V::wide(V::load(side));
        outL = V::narrow((m + s * sideLeft) * balanceLeft * centerLeft);
        outR = V::narrow((m - s * sideRight) * balanceRight * centerRight);
    }
};

struct Matrix {
    template <int W, bool accumulate>
    static KIV_INLINE void run(const StereoBlock& b, int frames, const BalvettaMatrix& m,
                               BalvettaSums& sums) {
        static_assert(W == kLanes, "the loops take four frames at a time");
        const MatrixLanes lanes(m);
        const float* first = m.swap ? b.inRight : b.inLeft;
        const float* second = m.swap ? b.inLeft : b.inRight;
        float* outLeft = b.outLeft;
        float* outRight = b.outRight;
        MeterSums measured;
        alignas(16) float mid[kRunFrames], side[kRunFrames];
        const int whole = frames - frames % kLanes;
        // Every run reads its inputs before it writes its outputs: in-place buffers are fine.
        for (int start = 0; start < whole; start += kRunFrames) {
            const int end = start + kRunFrames < whole ? start + kRunFrames : whole;
            for (int i = start; i < end; i += kLanes)
                lanes.midSide(first + i, second + i, mid + (i - start), side + (i - start));
            for (int i = start; i < end; i += kLanes) {
                Floats outL, outR;
                lanes.outputs(mid + (i - start), side + (i - start), outL, outR);
                emit<V, accumulate>(outLeft + i, outL);
                emit<V, accumulate>(outRight + i, outR);
                V::store(mid + (i - start), outL);
                V::store(side + (i - start), outR);
            }
            measured.addGroups(mid, side, end - start);
        }
        if (whole < frames) {
            PaddedGroup rest(frames - whole, first + whole, second + whole);
            if (accumulate) rest.takeOutputs(outLeft + whole, outRight + whole);
            Floats outL, outR;
            lanes.midSide(rest.first, rest.second, mid, side);
            lanes.outputs(mid, side, outL, outR);
            // Zero, not what the padding gives with infinite or NaN coefficients.
            outL = keepFrames(outL, rest.frames);
            outR = keepFrames(outR, rest.frames);
            emit<V, accumulate>(rest.outLeft, outL);
            emit<V, accumulate>(rest.outRight, outR);
            measured.add(0, outL, outR);
            rest.giveOutputs(outLeft + whole, outRight + whole);
        }
        measured.into(sums);
    }
};

struct Bypass {
    template <int W, bool accumulate>
    static KIV_INLINE void run(const StereoBlock& b, int frames, BalvettaSums& sums) {
        static_assert(W == kLanes, "the loops take four frames at a time");
        const float* inLeft = b.inLeft;
        const float* inRight = b.inRight;
        float* outLeft = b.outLeft;
        float* outRight = b.outRight;
        MeterSums measured;
        const int whole = frames - frames % kLanes;
        // Each group is read before it is written: in place, process adds the inputs to
        // themselves.
        const auto copyGroup = [&](int i, int set) KIV_LAMBDA_INLINE {
            const Floats left = V::load(inLeft + i), right = V::load(inRight + i);
            emit<V, accumulate>(outLeft + i, left);
            emit<V, accumulate>(outRight + i, right);
            measured.add(set, left, right);
        };
        int i = 0;
        for (; i + 2 * kLanes <= whole; i += 2 * kLanes) {
            copyGroup(i, 0);
            copyGroup(i + kLanes, 1);
        }
        if (i < whole) copyGroup(i, 0);
        if (whole < frames) {
            // Zero lanes add nothing to the sums.
            PaddedGroup rest(frames - whole, inLeft + whole, inRight + whole);
            if (accumulate) rest.takeOutputs(outLeft + whole, outRight + whole);
            const Floats left = V::load(rest.first), right = V::load(rest.second);
            emit<V, accumulate>(rest.outLeft, left);
            emit<V, accumulate>(rest.outRight, right);
            measured.add(0, left, right);
            rest.giveOutputs(outLeft + whole, outRight + whole);
        }
        measured.into(sums);
    }
};

}  // namespace

void balvettaProcess(const StereoBlock& block, int frames, bool accumulate,
                     const BalvettaMatrix& matrix, BalvettaSums& sums) {
    KernelVariants<Matrix>::run(accumulate, block, frames, matrix, sums);
}

void balvettaBypass(const StereoBlock& block, int frames, bool accumulate, BalvettaSums& sums) {
    KernelVariants<Bypass>::run(accumulate, block, frames, sums);
}
