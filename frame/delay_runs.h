// A block through a power-of-two delay line, W frames at a time where that gives what
// frame-by-frame processing gives. Each frame writes its slot, then reads the slot the
// delay distance behind. W frames may write all their slots before reading theirs when no
// frame writes a slot that an earlier frame of the same W still has to read (the line
// length minus the distance is at least W); they may read all before writing when every
// slot they read was written before them (the distance is at least W). Runs are cut where
// a position wraps, so that W slots always lie side by side.
#pragma once

#include "frame/lane_packs.h"

enum class ChunkOrder { kWriteFirst, kReadFirst, kOneByOne };

inline ChunkOrder chunkOrder(int write, int read, int mask, int width) {
    const int distance = (write - read) & mask;
    if (mask + 1 - distance >= width) return ChunkOrder::kWriteFirst;
    if (distance >= width) return ChunkOrder::kReadFirst;
    return ChunkOrder::kOneByOne;
}

// body(pack, frame index, write slot, read slot, writeFirst); write and read come back
// advanced by the block's frames, wrapped with the mask.
template <int W, class Body>
KIV_INLINE void forEachDelayedFrame(int frames, int& write, int& read, int mask, Body&& body) {
    const ChunkOrder order = chunkOrder(write, read, mask, W);
    const bool writeFirst = order == ChunkOrder::kWriteFirst;
    int i = 0;
    while (i < frames) {
        int run = frames - i;
        if (mask + 1 - write < run) run = mask + 1 - write;
        if (mask + 1 - read < run) run = mask + 1 - read;
        int j = 0;
        if (order != ChunkOrder::kOneByOne)
            for (; j + W <= run; j += W)
                body(VectorPack<W>(), i + j, write + j, read + j, writeFirst);
        for (; j < run; ++j) body(ScalarPack(), i + j, write + j, read + j, true);
        i += run;
        write = (write + run) & mask;
        read = (read + run) & mask;
    }
}
