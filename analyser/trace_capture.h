// Taking a block's goniometer trace: about 128 evenly spaced frames of the block, each
// drawn as side against mid and written into the trace buffer from its last point down.
#pragma once

#include <cstdint>

#include "analyser/trace_point.h"
#include "vst/aeffect.h"

// Picture limits of a trace point, which keep every point inside the goniometer.
constexpr int32_t kTraceLeft = -85, kTraceRight = 83;
constexpr int32_t kTraceTop = -76, kTraceBottom = 76;

// Frames skipped between two points of a block of the given length.
int32_t traceStep(VstInt32 frames);

// Pixels per unit of amplitude at a level gain.
float traceScale(float levelGain);

// A pixel offset truncated toward zero and held to the picture. A value that is not a
// number gives the centre; converting it, or one beyond the integer range, is undefined.
int32_t traceCoordinate(double pixels, int32_t lowest, int32_t highest);

class TraceCapture {
  public:
    TraceCapture(TracePoint* buffer, VstInt32 frames, float levelGain)
        : points(buffer), step(traceStep(frames)), countdown(step), scale(traceScale(levelGain)) {}

    // The first point is frame step, then every step + 1 frames; at most 128 points, and
    // in a block that yields fewer the lower indices keep what they held.
    void frame(float left, float right) {
        if (countdown > 0) {
            --countdown;
            return;
        }
        countdown = step;
        if (pointIndex < 0) return;
        const double l = left, r = right;
        TracePoint& point = points[pointIndex--];
        point.x = traceCoordinate((r - l) * scale, kTraceLeft, kTraceRight);
        point.y = traceCoordinate(-(l + r) * scale, kTraceTop, kTraceBottom);
    }

  private:
    TracePoint* points;
    int32_t step;
    int32_t countdown;
    int32_t pointIndex = kTracePoints - 1;
    double scale;
};
