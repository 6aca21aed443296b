// A block through a power-of-two delay line, W frames at a time where that gives what
// frame-by-frame processing gives. Each frame writes its slot, then reads the slot the
// delay distance behind. W frames may write all their slots before reading theirs when no
// frame writes a slot that an earlier frame of the same W still has to read, nor the slot
// read in the frame before them (the line length minus the distance is more than W); they
// may read all before writing when every slot they read was written before them (the
// distance is at least W). Runs are cut where a position wraps, so that W slots always lie
// side by side.
#pragma once

#include <type_traits>

#include "dsp/lane_packs.h"

enum class ChunkOrder { kWriteFirst, kReadFirst, kOneByOne };

inline ChunkOrder chunkOrder(int write, int read, int mask, int width) {
    const int distance = (write - read) & mask;
    if (mask + 1 - distance > width) return ChunkOrder::kWriteFirst;
    if (distance >= width) return ChunkOrder::kReadFirst;
    return ChunkOrder::kOneByOne;
}

// How a run of W frames orders its writes and reads, fixed for the whole block so that the
// loop holds no test of it.
template <bool value>
using WritesFirst = std::integral_constant<bool, value>;

// body(pack, frame index, write slot, read slot, WritesFirst<...>()); write and read come
// back advanced by the block's frames, wrapped with the mask. The positions are copied in
// and out, so that the loop keeps them in registers whatever the body stores. The first
// frame of each run goes alone, so that a run of W frames always has the slot before its
// first read slot inside the line.
template <int W, class Body>
KIV_INLINE void forEachDelayedFrame(int frames, int& writeAt, int& readAt, int mask, Body&& body) {
    const ChunkOrder order = chunkOrder(writeAt, readAt, mask, W);
    int write = writeAt, read = readAt;
    int i = 0;
    while (i < frames) {
        int run = frames - i;
        if (mask + 1 - write < run) run = mask + 1 - write;
        if (mask + 1 - read < run) run = mask + 1 - read;
        body(ScalarPack(), i, write, read, WritesFirst<true>());
        int j = 1;
        if (order == ChunkOrder::kWriteFirst) {
            for (; j + W <= run; j += W)
                body(VectorPack<W>(), i + j, write + j, read + j, WritesFirst<true>());
        } else if (order == ChunkOrder::kReadFirst) {
            for (; j + W <= run; j += W)
                body(VectorPack<W>(), i + j, write + j, read + j, WritesFirst<false>());
        }
        for (; j < run; ++j) body(ScalarPack(), i + j, write + j, read + j, WritesFirst<true>());
        i += run;
        write = (write + run) & mask;
        read = (read + run) & mask;
    }
    writeAt = write;
    readAt = read;
}

// Writes the frame's value into the line and reads x from it, in the run's order.
template <class P, bool writeFirst>
KIV_INLINE typename P::F exchange(float* line, int write, int read, WritesFirst<writeFirst>,
                                  typename P::F value) {
    if constexpr (writeFirst) {
        P::store(line + write, value);
        return P::load(line + read);
    } else {
        const auto x = P::load(line + read);
        P::store(line + write, value);
        return x;
    }
}
