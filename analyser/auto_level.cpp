/*
 * Smooths block peaks into an envelope and maps that to a level; the caller keeps the envelope
 * between blocks.
 */
#include "analyser/auto_level.h"

#include <cmath>

float autoEnvelopeAfter(float envelope, float peakSum, float peakDifference) {
    const float m = static_cast<float>((peakSum > peakDifference ? peakSum : peakDifference) * 0.5);
    if (!std::isfinite(m)) return envelope;
    if (m > envelope) return m;
    return static_cast<float>(envelope -
                              (static_cast<double>(envelope) - m) * static_cast<double>(0.11f));
}

float autoLevelFor(float envelope) {
    if (!(envelope > 0.0f)) return 1.0f;
    const double zoom = static_cast<double>(0.115f);
    // An envelope of 0.25 gives 2 * 0.115 - 0.115 = 0.115; above 1 the result is negative.
    const double level = std::sqrt(1.0 / envelope) * zoom - zoom;
    if (level < 0.0) return 0.0f;
    if (level > 1.0) return 1.0f;
    return static_cast<float>(level);
}
