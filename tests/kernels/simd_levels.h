// The vector units a test runs the kernels in: the base unit always, AVX2 where the
// processor has it; and a guard that sets one for a scope.
#pragma once

#include <vector>

#include "dsp/simd_dispatch.h"

inline std::vector<SimdLevel> simdLevelsToTest() {
    std::vector<SimdLevel> levels{SimdLevel::kBase};
    if (availableSimdLevel() == SimdLevel::kAvx2) levels.push_back(SimdLevel::kAvx2);
    return levels;
}

inline const char* simdLevelName(SimdLevel level) {
    return level == SimdLevel::kAvx2 ? "AVX2" : "base";
}

class UsingSimdLevel {
  public:
    explicit UsingSimdLevel(SimdLevel level) : before(simdLevel()) { useSimdLevel(level); }
    ~UsingSimdLevel() { useSimdLevel(before); }
    UsingSimdLevel(const UsingSimdLevel&) = delete;
    UsingSimdLevel& operator=(const UsingSimdLevel&) = delete;

  private:
    SimdLevel before;
};
