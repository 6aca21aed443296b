// The write and read positions of a delay line. Setting the base frequency moves them on
// whichever host thread sets it; the audio thread advances them block by block. A block's
// advance is kept only where no new position was set while the block ran, so a change
// made during a block is never overwritten by the block's own positions.
#pragma once

#include <atomic>
#include <cstdint>

class DelayPositions {
  public:
    struct Pair {
        int32_t write;
        int32_t read;
    };

    // The read position first: a block that starts in between sees the old write position.
    void set(Pair positions) {
        read.store(positions.read, std::memory_order_relaxed);
        write.store(positions.write, std::memory_order_relaxed);
    }
    Pair get() const {
        return {write.load(std::memory_order_relaxed), read.load(std::memory_order_relaxed)};
    }
    // The audio thread's store at the end of a block that started from begun.
    void advance(Pair begun, Pair advanced);

  private:
    std::atomic<int32_t> write{0};
    std::atomic<int32_t> read{0};
};

// The positions through one block on the audio thread: taken at its start and wrapped
// with the line's mask, advanced per frame, handed back at its end.
class DelayCursor {
  public:
    DelayCursor(DelayPositions& positions, int32_t mask)
        : positions(positions),
          begun(positions.get()),
          mask(mask),
          write(begun.write & mask),
          read(begun.read & mask) {}
    void next() {
        write = (write + 1) & mask;
        read = (read + 1) & mask;
    }
    void finish() { positions.advance(begun, {write, read}); }

  private:
    DelayPositions& positions;
    const DelayPositions::Pair begun;
    const int32_t mask;

  public:
    int32_t write;
    int32_t read;
};
