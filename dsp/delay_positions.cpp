/*
 * Advances write and read separately, so one may move while a newly set other stays.
 */
#include "dsp/delay_positions.h"

void DelayPositions::advance(Pair begun, Pair advanced) {
    write.compare_exchange_strong(begun.write, advanced.write, std::memory_order_relaxed);
    read.compare_exchange_strong(begun.read, advanced.read, std::memory_order_relaxed);
}
