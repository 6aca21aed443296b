// A kernel compiled for each vector unit: once for the base unit (SSE2) and once for AVX2,
// each for processReplacing and for process, and run in the variant of the unit chosen
// when the library loaded (simd_dispatch.h).
//
// A kernel is a class whose body is
//     template <int W, bool accumulate> static KIV_INLINE void run(arguments...);
// taking W frames at a time. The body must be KIV_INLINE, so that it is compiled for the
// target of the variant that calls it. Kernels whose steps run in double take four frames
// in both units: four doubles are what one AVX2 register holds, and eight would need double
// vectors wider than any register, which GCC keeps in memory and copies piece by piece. A
// kernel whose frames stay in float may take more frames at a time with AVX2.
#pragma once

#include "dsp/simd_dispatch.h"

template <class Kernel, int BaseWidth = 4, int Avx2Width = BaseWidth>
class KernelVariants {
  public:
    template <class... Arguments>
    static void run(bool accumulate, Arguments&&... arguments) {
        if constexpr (KIV_SIMD_AVX2) {
            if (simdLevel() == SimdLevel::kAvx2) {
                if (accumulate)
                    avx2<true>(arguments...);
                else
                    avx2<false>(arguments...);
                return;
            }
        }
        if (accumulate)
            base<true>(arguments...);
        else
            base<false>(arguments...);
    }

  private:
    template <bool accumulate, class... Arguments>
    static void base(Arguments&... arguments) {
        Kernel::template run<BaseWidth, accumulate>(arguments...);
    }
    template <bool accumulate, class... Arguments>
    KIV_TARGET_AVX2 static void avx2(Arguments&... arguments) {
        Kernel::template run<Avx2Width, accumulate>(arguments...);
    }
};
