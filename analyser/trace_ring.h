// The goniometer traces: one buffer of points per ring slot. The goniometer view keeps
// pointers into these buffers, which therefore never move while the effect lives.
#pragma once

#include "analyser/ring_position.h"
#include "analyser/trace_point.h"

struct TraceRing {
    TracePoint* buffer(int32_t slot) { return buffers[ringSlot(slot)]; }
    const TracePoint* buffer(int32_t slot) const { return buffers[ringSlot(slot)]; }

    // Every point of every buffer back to the centre.
    void clear() {
        for (auto& trace : buffers)
            for (auto& point : trace) point.set(0, 0);
    }

    TracePoint buffers[kRingSlots][kTracePoints];
};
