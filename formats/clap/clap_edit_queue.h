// The edits made in the editor, on its thread, waiting to go to the host as parameter
// events from the audio thread (process) or from flush. Lock-free and of fixed size: each
// parameter keeps its last edited value until it is taken, so a full queue cannot lose
// the value the editor shows.
#pragma once

#include <atomic>
#include <cstdint>

class ClapEditQueue {
  public:
    static constexpr int kMaxParameters = 32;

    // The editor's thread. Indices beyond the queue's are ignored.
    void post(int index, float value) {
        if (index < 0 || index >= kMaxParameters) return;
        values[index].store(value, std::memory_order_relaxed);
        posted.fetch_or(1u << index, std::memory_order_release);
    }
    bool empty() const { return posted.load(std::memory_order_relaxed) == 0; }
    // One thread at a time: send(index, value) for every posted parameter, lowest index
    // first; a parameter whose send answers false stays posted for the next time.
    template <class Send>
    void take(Send send) {
        uint32_t taken = posted.exchange(0, std::memory_order_acquire);
        for (int index = 0; taken; ++index, taken >>= 1) {
            if (!(taken & 1u)) continue;
            const float value = values[index].load(std::memory_order_relaxed);
            // The value stays in place unless the editor has meanwhile posted a newer one.
            if (!send(index, value)) posted.fetch_or(1u << index, std::memory_order_relaxed);
        }
    }

  private:
    std::atomic<uint32_t> posted{0};
    std::atomic<float> values[kMaxParameters] = {};
};
