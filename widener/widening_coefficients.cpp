/*
 * Stateless conversions that turn stored parameter values and the host's rate into a gain, a
 * frequency and sample counts.
 */
#include "widener/widening_coefficients.h"

#include <cmath>

#include "frame/formatters.h"

float widthFactorOf(float value) {
    const double a = value;
    return static_cast<float>((2.0 * a) * (2.0 * a) * 0.5);
}

float baseFrequencyOf(float baseFreq) {
    const double a = baseFreq;
    return static_cast<float>(a * a * 980.0 + 20.0);
}

VstInt32 delayDistanceOf(VstInt32 sampleRate, float baseFrequency, VstInt32 mask) {
    // Converting NaN or an out-of-range quotient directly would be undefined.
    const VstInt32 distance = truncateToInt(static_cast<double>(sampleRate) / baseFrequency);
    // At 44100 Hz a base of 20 Hz has a period of 2205 samples, so a mask of 2047 holds it to
    // 2047.
    if (distance > mask) return mask;
    return distance < 0 ? 0 : distance;
}

VstInt32 delayLengthOf(VstInt32 sampleRate, VstInt32 blockAt22050) {
    // Integer division drops the remainder: 48000 Hz gives 2 steps like 44100 Hz, and 96000 Hz
    // gives 4.
    const VstInt32 steps = sampleRate / 22050;
    return (steps < 1 ? 1 : steps) * blockAt22050;
}

VstInt32 wholeSampleRate(float sampleRate) {
    return std::isfinite(sampleRate) ? truncateToInt(sampleRate) : 0;
}
