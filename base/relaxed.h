// A value shared between the host's threads: every access is a relaxed atomic load or
// store, which on x86 costs no more than a plain one, and copies copy the value.
#pragma once

#include <atomic>

template <class T>
class Relaxed {
  public:
    Relaxed(T initial = T()) : value(initial) {}
    Relaxed(const Relaxed& other) : value(other.load()) {}
    Relaxed& operator=(const Relaxed& other) {
        store(other.load());
        return *this;
    }
    Relaxed& operator=(T newValue) {
        store(newValue);
        return *this;
    }
    operator T() const { return load(); }

    T load() const { return value.load(std::memory_order_relaxed); }
    void store(T newValue) { value.store(newValue, std::memory_order_relaxed); }

  private:
    std::atomic<T> value;
};
