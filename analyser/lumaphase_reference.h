// The analyser's loops frame by frame, as plain scalar code: what its vector kernels give,
// the pass-through's output and peaks bit for bit and its sums within their rounding
// (lumaphase_kernel.cpp), the goniometer's trace point for point (trace_capture.cpp). The
// four signals measured are left, right, left + right and left - right.
#pragma once

#include <cmath>
#include <limits>

#include "analyser/trace_capture.h"
#include "dsp/scalar_reference.h"

// A double rounded to float; from half way between the largest float and 2^128 on, an
// infinity (a plain conversion of such a value is undefined).
inline float lumaphaseToFloat(double value) {
    constexpr double kOverflow = 0x1.ffffffp127;
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    if (std::fabs(value) >= kOverflow) return value > 0 ? kInfinity : -kInfinity;
    return static_cast<float>(value);
}

// The four peaks as floats (a NaN never becomes one); the four sums, in frame order.
struct LumaphaseReferenceLevels {
    float peaks[4] = {0, 0, 0, 0};
    RunningSums<4> sums;
};

inline void lumaphaseReference(const StereoBlock& block, int frames, bool accumulate,
                               LumaphaseReferenceLevels& levels) {
    for (int i = 0; i < frames; ++i) {
        const float left = block.inLeft[i], right = block.inRight[i];
        const double l = left, r = right;
        const float magnitudes[] = {std::fabs(left), std::fabs(right),
                                    lumaphaseToFloat(std::fabs(l + r)),
                                    lumaphaseToFloat(std::fabs(l - r))};
        for (int s = 0; s < 4; ++s) {
            if (magnitudes[s] > levels.peaks[s]) levels.peaks[s] = magnitudes[s];
            levels.sums.add(s, magnitudes[s]);
        }
        emitFrame(block, i, accumulate, left, right);
    }
}

// The trace as the frame loop takes it: a countdown per frame, a point whenever it has
// run out, written from index 127 down while there is room.
inline void lumaphaseReferenceTrace(TracePoint* points, const float* left, const float* right,
                                    int frames, float levelGain) {
    const int step = traceStep(frames);
    const double scale = traceScale(levelGain);
    int countdown = step, index = kTracePoints - 1;
    for (int i = 0; i < frames; ++i) {
        if (countdown > 0) {
            --countdown;
            continue;
        }
        countdown = step;
        if (index < 0) continue;
        const double l = left[i], r = right[i];
        points[index].set(traceCoordinate((r - l) * scale, kTraceLeft, kTraceRight),
                          traceCoordinate(-(l + r) * scale, kTraceTop, kTraceBottom));
        --index;
    }
}
