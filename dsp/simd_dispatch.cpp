/*
 * Detects the vector unit once at load and holds the level that kernels run in.
 */
#include "dsp/simd_dispatch.h"

#include "base/relaxed.h"

namespace {

SimdLevel detect() {
#if KIV_SIMD_AVX2
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) return SimdLevel::kAvx2;
#endif
    return SimdLevel::kBase;
}

const SimdLevel available = detect();
Relaxed<SimdLevel> current{available};

}  // namespace

SimdLevel availableSimdLevel() {
    return available;
}

SimdLevel simdLevel() {
    return current;
}

void useSimdLevel(SimdLevel level) {
    // Asking for AVX2 gives the detected level, so kBase stays where AVX2 is absent.
    current = level == SimdLevel::kAvx2 ? available : SimdLevel::kBase;
}
