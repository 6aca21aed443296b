// The host-side value texts of the effect base class: eight characters of fixed-point
// text, fraction digits truncated, never rounded.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "vst/audioeffect.h"

namespace {

constexpr int kWidth = kVstMaxParamStrLen;

void copyText(const char* source, char* text) {
    std::memcpy(text, source, kWidth);
    text[kWidth] = 0;
}

}  // namespace

void AudioEffect::float2string(float value, char* text) {
    if (std::isnan(value)) return copyText("  NaN   ", text);
    const double wide = value;
    if (wide > 99999999.0 || wide < -9999999.0) return copyText(" Huge!  ", text);

    // A float widened to double splits exactly into whole and fraction parts, and the
    // fraction times a power of ten below 10^8 is still exact, so truncation is true.
    const double magnitude = std::fabs(static_cast<double>(value));
    const double whole = std::floor(magnitude);
    char out[2 * kWidth + 2];
    int length = std::snprintf(out, sizeof out, "%s%lld", value < 0.0f ? "-" : "",
                               static_cast<long long>(whole));
    const int fractionDigits = kWidth - length - 1;
    if (fractionDigits >= 0) {
        out[length++] = '.';
        double fraction = magnitude - whole;
        for (int i = 0; i < fractionDigits; ++i) {
            fraction *= 10.0;
            const double digit = std::floor(fraction);
            out[length++] = static_cast<char>('0' + static_cast<int>(digit));
            fraction -= digit;
        }
    }
    // Integer parts of eight digits (seven when negative) fill the text without a point.
    out[length] = 0;
    copyText(out, text);
}

void AudioEffect::dB2string(float value, char* text) {
    if (value > 0.0f)
        float2string(static_cast<float>(20.0 * std::log10(static_cast<double>(value))), text);
    else
        copyText("  -oo   ", text);
}
