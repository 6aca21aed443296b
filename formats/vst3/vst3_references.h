// Reference counts of the plug-in's objects: atomic, and never below zero, so that a host
// releasing an object it holds no more reference to cannot make it count again from the
// top.
#pragma once

#include <atomic>

#include "vst3/vst3_base.h"

inline vst3::uint32 addReference(std::atomic<vst3::uint32>& count) {
    return count.fetch_add(1, std::memory_order_relaxed) + 1;
}

// The count after the release; 0 also when it was 0 already.
inline vst3::uint32 dropReference(std::atomic<vst3::uint32>& count) {
    vst3::uint32 now = count.load(std::memory_order_relaxed);
    do {
        if (now == 0) return 0;
    } while (!count.compare_exchange_weak(now, now - 1, std::memory_order_acq_rel));
    return now - 1;
}
