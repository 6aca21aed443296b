// The display rings: 64 slots, a slot written by processing and a slot shown, the shown
// one lagging by the display delay so that each block is shown when the host plays it.
#pragma once

#include <cstdint>

#include "base/relaxed.h"

constexpr int kRingSlots = 64;
constexpr int kRingMask = kRingSlots - 1;

inline int32_t ringSlot(int32_t slot) {
    return slot & kRingMask;
}

// The write slot is derived from the read slot, so the two stay exactly the delay apart
// even when a reset on another thread meets processing moving them on.
class RingPosition {
  public:
    void restart(int32_t delayBlocks) {
        delay = ringSlot(delayBlocks);
        read = 0;
    }
    int32_t readSlot() const { return read; }
    int32_t writeSlot() const { return ringSlot(read + delay); }
    void advance() { read = ringSlot(read + 1); }

  private:
    Relaxed<int32_t> read{0};
    Relaxed<int32_t> delay{0};
};
