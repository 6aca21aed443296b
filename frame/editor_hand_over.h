// The one hand-over point between processing and the editor: the editor opens it as the
// last step of its open and closes it as the first step of its close. Processing (and
// anything else that may run on another thread) reaches editor views only through
// handOver, which runs its work only while the editor is open; close returns only when
// no hand-over that found the editor open is still running, so views may be destroyed
// right after it. The processing side never waits, locks or allocates.
#pragma once

#include <atomic>
#include <thread>

class EditorHandOver {
  public:
    // 1 while the editor's views exist, 0 otherwise: reads like the plain flag it orders.
    operator int() const { return isOpen() ? 1 : 0; }
    bool isOpen() const { return (state.load(std::memory_order_acquire) & kOpen) != 0; }

    // Setting 1 opens, 0 closes, as with the plain flag.
    EditorHandOver& operator=(int openNow) {
        if (openNow)
            open();
        else
            close();
        return *this;
    }

    // Editor thread, after every view exists.
    void open() { state.fetch_or(kOpen, std::memory_order_release); }

    // Editor thread, before any view is destroyed. A hand-over lasts a few stores, so the
    // wait is short.
    void close() {
        state.fetch_and(~kOpen, std::memory_order_acq_rel);
        while (state.load(std::memory_order_acquire) >= kOneRunning) std::this_thread::yield();
    }

    // Runs work() if the editor is open and answers whether it ran.
    template <class Work>
    bool handOver(Work work) {
        // Counted in before looking, so that a close clearing the flag after this point
        // sees the count and waits for it.
        const int seen = state.fetch_add(kOneRunning, std::memory_order_acq_rel);
        const bool ran = (seen & kOpen) != 0;
        if (ran) work();
        state.fetch_sub(kOneRunning, std::memory_order_release);
        return ran;
    }

  private:
    static constexpr int kOpen = 1;
    static constexpr int kOneRunning = 2;

    // Bit 0: open; the rest: hand-overs running, counted in steps of kOneRunning.
    std::atomic<int> state{0};
};
