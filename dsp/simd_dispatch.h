// Which vector unit the processing kernels use. Every x86 target has SSE2; AVX2 is taken
// when the processor has it. The choice is made once, when the library loads, so the
// audio thread only reads it.
#pragma once

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__) && !defined(_WIN32)
// A second, AVX2 variant of each kernel. Not on Windows: its 16-byte stack alignment does
// not meet what GCC assumes for spilling 32-byte registers.
#define KIV_SIMD_AVX2 1
#define KIV_TARGET_AVX2 __attribute__((target("avx2")))
#else
#define KIV_SIMD_AVX2 0
#define KIV_TARGET_AVX2
#endif

enum class SimdLevel { kBase, kAvx2 };

// The widest unit the processor offers (kBase without AVX2 or off x86).
SimdLevel availableSimdLevel();
// The unit the kernels use now.
SimdLevel simdLevel();
// Tests and benchmarks compare the variants: a level the processor lacks is not taken.
void useSimdLevel(SimdLevel level);
