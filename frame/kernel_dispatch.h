// A kernel in two variants, one for the base unit (SSE2) and one for AVX2, each for
// processReplacing and process, and the call that picks the variant for the unit in use.
// Both take four frames at a time: the kernels' steps run in double, and four doubles are
// what one AVX2 register holds. Eight lanes would need double vectors wider than any
// register, which GCC keeps in memory and copies piece by piece. body<W, accumulate>(args)
// must be KIV_INLINE, so that it compiles for the variant's target. A kernel whose frames
// stay in float, with no double vectors, may take more frames at a time with AVX2
// (KIV_KERNEL_VARIANTS_OF_WIDTHS).
#pragma once

#include "frame/simd_dispatch.h"

#define KIV_KERNEL_VARIANTS_OF_WIDTHS(name, body, baseWidth, avx2Width, params, args) \
    template <bool accumulate>                                                        \
    void name##Base params {                                                          \
        body<baseWidth, accumulate> args;                                             \
    }                                                                                 \
    template <bool accumulate>                                                        \
    KIV_TARGET_AVX2 void name##Avx2 params {                                          \
        body<avx2Width, accumulate> args;                                             \
    }

#define KIV_KERNEL_VARIANTS(name, body, params, args) \
    KIV_KERNEL_VARIANTS_OF_WIDTHS(name, body, 4, 4, params, args)

#define KIV_CALL_KERNEL(name, accumulate, args)                 \
    do {                                                        \
        if (KIV_SIMD_AVX2 && simdLevel() == SimdLevel::kAvx2) { \
            if (accumulate)                                     \
                name##Avx2<true> args;                          \
            else                                                \
                name##Avx2<false> args;                         \
        } else if (accumulate) {                                \
            name##Base<true> args;                              \
        } else {                                                \
            name##Base<false> args;                             \
        }                                                       \
    } while (false)
