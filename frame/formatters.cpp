/*
 * Turns display values into short texts, passing each number through truncateToInt first so that
 * NaN and huge values still print as defined integers.
 */
#include "frame/formatters.h"

#include <cmath>
#include <cstdio>
#include <cstring>

int32_t truncateToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(value);
}

namespace {

constexpr int kScratch = 16;

// Writes the truncated level in dB with the given suffix, or silence below 1e-8 and for NaN.
void writeDecibels(float value, char* text, const char* suffix) {
    // NaN fails this comparison too. 0.5 is about -6.02 dB and prints as -6, while 0.9, about -0.9
    // dB, prints as 0.
    if (static_cast<double>(value) > 1.0E-8)
        std::snprintf(text, kScratch, "%d%s",
                      truncateToInt(20.0 * std::log10(static_cast<double>(value))), suffix);
    else
        std::snprintf(text, kScratch, "-oo%s", suffix);
}

}  // namespace

void percentToString(float value, char* text) {
    std::snprintf(text, kScratch, "%d%%", truncateToInt(static_cast<double>(value) * 100.0f));
}

void decibelToString(float value, char* text) {
    writeDecibels(value, text, " dB");
}

void decibelNumberToString(float value, char* text) {
    writeDecibels(value, text, "");
}

void frequencyToString(float value, char* text) {
    const double hertz = value;
    // Negated so that NaN takes this branch and prints 0Hz.
    if (!(hertz >= 1000.0)) {
        std::snprintf(text, kScratch, "%dHz", truncateToInt(hertz));
        return;
    }
    const int32_t thousands = truncateToInt(hertz * 0.001);
    char wholePart[kScratch];
    char tenthsPart[kScratch];
    std::snprintf(wholePart, sizeof wholePart, "%d.", thousands);
    // One truncated decimal: 1250 leaves 250 above its thousand, times 0.01 is 2.5, cut to 2, so
    // the text is 1.2kHz.
    std::snprintf(tenthsPart, sizeof tenthsPart, "%dkHz",
                  truncateToInt((hertz - thousands * 1000.0) * 0.01));
    std::snprintf(text, 2 * kScratch, "%s%s", wholePart, tenthsPart);
}
