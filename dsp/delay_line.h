// The samples of a delay line: allocated and cleared off the audio thread (constructor,
// suspend), never while processing. It only ever grows, so positions kept from a longer
// length still lie inside it.
#pragma once

#include <cstdint>
#include <memory>

class DelayLine {
  public:
    // Makes room for at least length samples, the new ones 0. False when that memory is not
    // available; the line then keeps what it had.
    bool reserve(int32_t length);
    void clear();

    float* samples() const { return data.get(); }
    int32_t capacity() const { return size; }

  private:
    std::unique_ptr<float[]> data;
    int32_t size = 0;
};
