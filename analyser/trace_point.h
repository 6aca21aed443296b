// One point of a goniometer trace and the size of a trace.
#pragma once

#include <cstdint>

#include "base/relaxed.h"

// Pixel offsets from the goniometer's centre, x to the right and y downwards. Processing
// writes points while the editor draws them, so both coordinates live in one relaxed
// 64-bit word, x in its low half and y in its high half: one store writes a point, and a
// draw never sees a point half written.
class TracePoint {
  public:
    struct Pixels {
        int32_t x, y;
    };

    static uint64_t packed(int32_t x, int32_t y) {
        return static_cast<uint32_t>(x) | static_cast<uint64_t>(static_cast<uint32_t>(y)) << 32;
    }

    void set(int32_t x, int32_t y) { bits.store(packed(x, y)); }
    // Both coordinates as packed gives them, as vector lanes of x and y interleaved hold them.
    void setPacked(uint64_t value) { bits.store(value); }

    Pixels load() const {
        const uint64_t value = bits.load();
        return Pixels{static_cast<int32_t>(static_cast<uint32_t>(value)),
                      static_cast<int32_t>(static_cast<uint32_t>(value >> 32))};
    }
    int32_t x() const { return load().x; }
    int32_t y() const { return load().y; }

  private:
    Relaxed<uint64_t> bits{0};
};
static_assert(sizeof(TracePoint) == 8, "a point is one 64-bit word");
static_assert(std::atomic<uint64_t>::is_always_lock_free, "a point is stored without a lock");

// Points per trace: one trace is taken per processing block.
constexpr int kTracePoints = 128;
