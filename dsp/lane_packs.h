// The arithmetic of the processing kernels, written once for one frame (ScalarPack) and
// for W frames at a time (VectorPack<W>, GCC vector extensions that compile to SSE2 or AVX
// instructions as the calling function's target allows). Each lane computes exactly what
// the scalar code computes: float values widened to double, the step's arithmetic in
// double in the order written, rounded to float once. No fused multiply-adds: contraction
// is off for every target.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#define KIV_INLINE inline __attribute__((always_inline))

// Everything here and in the kernels that include it is inlined into the kernel's entry,
// whose arguments are no vectors, so the calling convention for vector arguments that
// -Wpsabi warns about never applies. Only kernel sources include this header.
#pragma GCC diagnostic ignored "-Wpsabi"

template <int W>
struct LaneTypes;
template <>
struct LaneTypes<4> {
    typedef float F __attribute__((vector_size(16)));
    typedef double D __attribute__((vector_size(32)));
    typedef int32_t I __attribute__((vector_size(16)));
};
template <>
struct LaneTypes<8> {
    typedef float F __attribute__((vector_size(32)));
    typedef double D __attribute__((vector_size(64)));
    typedef int32_t I __attribute__((vector_size(32)));
};

struct ScalarPack {
    static constexpr int kWidth = 1;
    using F = float;
    using D = double;

    static KIV_INLINE F load(const float* p) { return *p; }
    static KIV_INLINE void store(float* p, F v) { *p = v; }
    static KIV_INLINE F splat(float v) { return v; }
    static KIV_INLINE D splatWide(double v) { return v; }
    static KIV_INLINE D wide(F v) { return v; }
    static KIV_INLINE F narrow(D v) { return static_cast<float>(v); }
    static KIV_INLINE F magnitude(F v) { return std::fabs(v); }
    // v with its sign bit flipped where signBit has it set: -v or v, without a branch.
    static KIV_INLINE F flipSign(F v, uint32_t signBit) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        bits ^= signBit;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    // The larger of peak and value; a NaN value never becomes the peak.
    static KIV_INLINE F peak(F peakSoFar, F value) { return value > peakSoFar ? value : peakSoFar; }
    static KIV_INLINE double total(D v) { return v; }
    static KIV_INLINE float largest(F v) { return v; }
    // narrow((wide(a) + wide(b)) * 0.5) and narrow((wide(a) - wide(b)) * 0.5).
    static KIV_INLINE F halfSum(F a, F b) { return narrow((wide(a) + wide(b)) * 0.5); }
    static KIV_INLINE F halfDifference(F a, F b) { return narrow((wide(a) - wide(b)) * 0.5); }
};

template <int W>
struct VectorPack {
    static constexpr int kWidth = W;
    using F = typename LaneTypes<W>::F;
    using D = typename LaneTypes<W>::D;
    using I = typename LaneTypes<W>::I;

    static KIV_INLINE F load(const float* p) {
        F v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    static KIV_INLINE void store(float* p, F v) { std::memcpy(p, &v, sizeof v); }
    // Every lane v, -0 included (0 + v would make it +0).
    static KIV_INLINE F splat(float v) {
        if constexpr (W == 4) {
            return F{v, v, v, v};
        } else {
            return F{v, v, v, v, v, v, v, v};
        }
    }
    static KIV_INLINE D splatWide(double v) {
        if constexpr (W == 4) {
            return D{v, v, v, v};
        } else {
            return D{v, v, v, v, v, v, v, v};
        }
    }
    // Lane by lane: GCC 12 compiles __builtin_convertvector from floats to doubles into
    // half-width conversions and shuffles, the lanes one by one into one conversion.
    static KIV_INLINE D wide(F v) {
        if constexpr (W == 4) {
            return D{v[0], v[1], v[2], v[3]};
        } else {
            return D{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
        }
    }
    static KIV_INLINE F narrow(D v) { return __builtin_convertvector(v, F); }
    static KIV_INLINE F magnitude(F v) {
        return reinterpret_cast<F>(reinterpret_cast<I>(v) & 0x7fffffff);
    }
    static KIV_INLINE F flipSign(F v, uint32_t signBit) {
        return reinterpret_cast<F>(reinterpret_cast<I>(v) ^ static_cast<int32_t>(signBit));
    }
    static KIV_INLINE F peak(F peakSoFar, F value) { return value > peakSoFar ? value : peakSoFar; }
    // The lanes added in order; the sums' lane split differs from a running sum by far
    // less than a float's rounding.
    static KIV_INLINE double total(D v) {
        double sum = 0.0;
        for (int i = 0; i < W; ++i) sum += v[i];
        return sum;
    }
    static KIV_INLINE float largest(F v) {
        float result = v[0];
        for (int i = 1; i < W; ++i) result = v[i] > result ? v[i] : result;
        return result;
    }
    // Whether every lane of a comparison's result is set.
    static KIV_INLINE bool allSet(I mask) {
#if defined(__SSE__)
        if constexpr (W == 4) return _mm_movemask_ps(reinterpret_cast<__m128>(mask)) == 0xf;
#endif
        uint64_t halves[W / 2];
        std::memcpy(halves, &mask, sizeof halves);
        uint64_t all = ~uint64_t{0};
        for (uint64_t h : halves) all &= h;
        return all == ~uint64_t{0};
    }
    // narrow((wide(a) + wide(b)) * 0.5) and the same for a - b, in float where that gives
    // the same: the float sum rounds as the double sum rounded to float does, and halving
    // commutes with rounding while the half is a normal float. One lane whose float sum is
    // NaN, infinite or, but for 0, below 2^-124 sends all lanes through the double steps.
    static KIV_INLINE F halfSum(F a, F b) {
        const F whole = a + b;
        if (__builtin_expect(halvesExactly(whole), 1)) return whole * 0.5f;
        return narrow((wide(a) + wide(b)) * 0.5);
    }
    static KIV_INLINE F halfDifference(F a, F b) {
        const F whole = a - b;
        if (__builtin_expect(halvesExactly(whole), 1)) return whole * 0.5f;
        return narrow((wide(a) - wide(b)) * 0.5);
    }
    static KIV_INLINE bool halvesExactly(F whole) {
        const F size = magnitude(whole);
        return allSet(((size >= 0x1p-124f) & (size <= 3.40282347e38f)) | (size == 0.0f));
    }
};

// processReplacing stores each computed value, process adds it to what the buffer holds.
template <class P, bool accumulate>
KIV_INLINE void emit(float* out, typename P::F value) {
    if constexpr (accumulate)
        P::store(out, P::load(out) + value);
    else
        P::store(out, value);
}

// A block in runs of W frames, the frames left over one by one: body(pack, frame index).
template <int W, class Body>
KIV_INLINE void forEachFrame(int frames, Body&& body) {
    int i = 0;
    for (; i + W <= frames; i += W) body(VectorPack<W>(), i);
    for (; i < frames; ++i) body(ScalarPack(), i);
}

// A lane sum in double: the vector lanes for runs of W frames, a scalar for the rest.
template <int W>
struct LaneSum {
    typename VectorPack<W>::D lanes{};
    double rest = 0.0;

    template <class P>
    KIV_INLINE void add(typename P::F magnitude) {
        if constexpr (P::kWidth == 1)
            rest += static_cast<double>(magnitude);
        else
            lanes += P::wide(magnitude);
    }
    KIV_INLINE double total() const { return VectorPack<W>::total(lanes) + rest; }
};

// Inlined into the kernel that calls it, so that it is compiled for that kernel's target.
#define KIV_LAMBDA_INLINE __attribute__((always_inline))
