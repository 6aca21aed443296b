/*
 * Holds the fixed tables of odd input signals and sample rates that the checks step through. Each
 * function builds its table on the first call and returns a reference to that same table
 * afterwards.
 */
#include "host/validate/odd_signals.h"

#include <limits>

const std::vector<OddSignal>& ordinarySignals() {
    static const float denormal = std::numeric_limits<float>::denorm_min();
    // A half period of 16 gives frames 0 to 15 the level and 16 to 31 its negative. The last entry
    // has the same values as the first, so only its place after full-scale DC sets it apart.
    static const std::vector<OddSignal> signals = {
        {"silence", 0.0f, 0},
        {"the smallest denormal", denormal, 0},
        {"a square wave of the smallest denormal", denormal, 16},
        {"a square wave of denormals of 1e-39", 1e-39f, 3},
        {"a full-scale square wave", 1.0f, 16},
        {"full scale alternating every frame", 1.0f, 1},
        {"full-scale DC", 1.0f, 0},
        {"silence after full scale", 0.0f, 0}};
    return signals;
}

const std::vector<OddSignal>& brokenSignals() {
    static const std::vector<OddSignal> signals = {
        {"a NaN square wave", std::numeric_limits<float>::quiet_NaN(), 16},
        {"an infinite square wave", std::numeric_limits<float>::infinity(), 16},
        {"infinite DC", -std::numeric_limits<float>::infinity(), 0}};
    return signals;
}

const std::vector<float>& oddRates() {
    // NaN compares false with every bound, and the smallest denormal is above zero though its
    // reciprocal overflows a float.
    static const std::vector<float> rates = {0.0f,
                                             -44100.0f,
                                             1.0f,
                                             100.0f,
                                             1e6f,
                                             1e9f,
                                             std::numeric_limits<float>::max(),
                                             std::numeric_limits<float>::infinity(),
                                             std::numeric_limits<float>::quiet_NaN(),
                                             std::numeric_limits<float>::denorm_min()};
    return rates;
}
