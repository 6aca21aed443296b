// Signals the tests play through the plug-ins, as functions of the frame number.
#pragma once

#include <cmath>

inline float tone(int i) {
    return 0.5f * std::sin(i * 0.05f);
}
// Another pitch, level and phase: with tone on the other side, neither mono nor anti-phase.
inline float otherTone(int i) {
    return 0.3f * std::sin(i * 0.0173f + 1.0f);
}
inline float invertedTone(int i) {
    return -tone(i);
}
inline float silence(int) {
    return 0.0f;
}
