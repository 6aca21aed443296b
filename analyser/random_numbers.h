// The analyser's pseudo-random numbers: the classic 15-bit generator, 0 to 32767, whose
// only use is to give a view a value that differs from its last one, so that the
// editor's idle redraws it. The C library's rand is not used: its range is not 15 bits
// on every platform and it may take a lock, which the audio thread must not.
#pragma once

#include <cstdint>

#include "base/relaxed.h"

class RandomNumbers {
  public:
    static constexpr int kMax = 32767;

    int rand() {
        const uint32_t next = seed * 214013u + 2531011u;
        seed = next;
        return static_cast<int>((next >> 16) & kMax);
    }
    // rand() / 32767.0: 0 to 1.
    float unit() { return static_cast<float>(rand() / 32767.0); }

  private:
    // Drawn on the audio thread and in resets; a lost update only repeats a number.
    Relaxed<uint32_t> seed{1};
};
