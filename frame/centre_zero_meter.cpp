/*
 * Turns two levels into a centre-zero reading, and smooths such levels block by block.
 */
#include "frame/centre_zero_meter.h"

#include <cmath>

namespace {

constexpr double kLog10Of4 = 0.6020599913279624;
constexpr double kOneOverLog10Of16 = 0.8304820237218405;

}  // namespace

float centreZeroIndicator(float numeratorLevel, float denominatorLevel,
                          const IndicatorThresholds& thresholds) {
    const double numerator = numeratorLevel;
    const double denominator = denominatorLevel;
    float indicator;
    // The two constants put equal levels at 0.602 * 0.830 - 0.5 = 0; a numerator four times the
    // denominator reaches +0.5, and a quarter of it -0.5.
    if (numerator > thresholds.numeratorWithBoth && denominator > thresholds.denominatorWithBoth)
        indicator = static_cast<float>(
            (std::log10(numerator / denominator) + kLog10Of4) * kOneOverLog10Of16 - 0.5);
    else if (numerator > thresholds.numeratorAlone)
        indicator = 0.5f;
    else if (denominator > thresholds.denominatorAlone)
        indicator = -0.5f;
    else
        indicator = 0.0f;
    if (indicator < -0.5f) indicator = -0.5f;
    if (indicator > 0.5f) indicator = 0.5f;
    return indicator;
}

void smoothLevel(float& level, float blockSum, VstInt32 frames) {
    const float mean = static_cast<float>(static_cast<double>(blockSum) / frames);
    // Zero frames also end here, as the division then gives infinity or NaN.
    if (!std::isfinite(mean)) return;
    // From level 0, a steady mean of 1 gives 0.1, then 0.19.
    level = static_cast<float>(level + (static_cast<double>(mean) - level) * 0.1);
}
