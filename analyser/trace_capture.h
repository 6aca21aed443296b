// Taking a block's goniometer trace: about 128 evenly spaced frames of the block, each
// drawn as side against mid and written into the trace buffer from its last point down,
// point for point as the scalar reference (lumaphase_reference.h) takes it.
#pragma once

#include <cstdint>

#include "analyser/trace_point.h"
#include "vst/aeffect.h"

// Picture limits of a trace point, which keep every point inside the goniometer.
constexpr int32_t kTraceLeft = -85, kTraceRight = 83;
constexpr int32_t kTraceTop = -76, kTraceBottom = 76;

// Frames skipped between two points of a block of the given length.
int32_t traceStep(VstInt32 frames);

// Where a block of a given length takes its points: count of them (at most 128), step + 1
// frames apart. Hosts keep their block length, so processing keeps the layout
// until the length changes.
struct TraceLayout {
    VstInt32 frames = 0;
    int32_t step = 0;
    int32_t count = 0;
};
TraceLayout traceLayoutFor(VstInt32 frames);

// Pixels per unit of amplitude at a level gain.
float traceScale(float levelGain);

// A pixel offset truncated toward zero and held to the picture. A value that is not a
// number gives the centre; converting it, or one beyond the integer range, is undefined.
int32_t traceCoordinate(double pixels, int32_t lowest, int32_t highest);

// The trace of a block into points. The first point is frame step, then every step + 1
// frames; at most 128 points, written from index 127 down, and in a block that yields
// fewer the lower indices keep what they held. It reads only the inputs, so it must run
// before an in-place process adds to them.
void captureTrace(TracePoint* points, const float* left, const float* right,
                  const TraceLayout& layout, float levelGain);
