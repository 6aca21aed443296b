// One point of a goniometer trace and the size of a trace.
#pragma once

#include <cstdint>

#include "frame/relaxed.h"

// Pixel offsets from the goniometer's centre, x to the right and y downwards. Processing
// writes points while the editor draws them, so each coordinate is a relaxed atomic.
struct TracePoint {
    Relaxed<int32_t> x{0};
    Relaxed<int32_t> y{0};
};

// Points per trace: one trace is taken per processing block.
constexpr int kTracePoints = 128;
