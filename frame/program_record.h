// A program: one value per parameter in index order, then a 24-byte name.
#pragma once

#include <cstring>

#include "base/relaxed.h"
#include "vst/aeffect.h"

template <int N>
struct ProgramRecord {
    static constexpr int kNumValues = N;

    explicit ProgramRecord(const float (&defaults)[N]) {
        for (int i = 0; i < N; ++i) values[i] = defaults[i];
        std::memset(name, 0, sizeof name);
        std::strcpy(name, "init");
    }

    Relaxed<float> values[N];
    char name[kVstMaxProgNameLen];
};
