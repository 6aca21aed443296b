/*
 * Grows the line by swapping in a zeroed buffer; the old samples are dropped, not copied.
 */
#include "dsp/delay_line.h"

#include <algorithm>
#include <new>

bool DelayLine::reserve(int32_t length) {
    if (length <= size) return true;
    float* grown = new (std::nothrow) float[length]();
    if (!grown) return false;
    data.reset(grown);
    size = length;
    return true;
}

void DelayLine::clear() {
    std::fill_n(data.get(), size, 0.0f);
}
