/*
 * Turns command-line text into numbers, parameter settings and click positions, and checks
 * settings against a loaded plug-in. The parsers report failure by returning false and leave the
 * wording to the caller. A setting passes through parseAssignment first, which knows only its
 * syntax, then through checkSettings, which needs the plug-in for its parameter count and ranges.
 */
#include "host/options.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "host/hosted_plugin.h"

namespace {

// Parameters whose values are not normalised.
struct WideParameter {
    VstInt32 uniqueId;
    VstInt32 index;
    ParameterRange range;
};
const WideParameter wideParameters[] = {
    {fourCharacterCode("KvSp"), 5, {0.0f, 2.0f}},  // Kiv Spatiora's mode: 0, 1 or 2
};

std::string number(float value) {
    // %g drops trailing zeros, so 2.0f reads as "2" in the error line.
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

bool parseInteger(const std::string& text, long long& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but never clears it, so an old error would reject a good
    // number.
    errno = 0;
    value = std::strtoll(text.c_str(), &end, 10);
    // Text without digits leaves end at its start, so this also refuses "abc", as well as "12x".
    return errno == 0 && *end == 0;
}

bool parseFiniteFloat(const std::string& text, float& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(text.c_str(), &end);
    if (errno != 0 || *end != 0 || !std::isfinite(parsed)) return false;
    // Converting a double beyond float's range is undefined, so 1e39 must stop here.
    if (std::fabs(parsed) > 3.4028234663852886e38) return false;
    value = static_cast<float>(parsed);
    return true;
}

bool parseAssignment(const std::string& text, ParameterSetting& setting) {
    const auto equals = text.find('=');
    if (equals == std::string::npos) return false;
    // Kept whole so that checkSettings can quote it; it is set even when the parse below fails.
    setting.text = text;
    return parseInteger(text.substr(0, equals), setting.index) &&
           parseFiniteFloat(text.substr(equals + 1), setting.value);
}

bool parseClick(const std::string& text, int& x, int& y) {
    const auto comma = text.find(',');
    if (comma == std::string::npos) return false;
    long long first, second;
    // strtoll takes leading blanks and signs; coordinates are plain digits.
    const std::string a = text.substr(0, comma), b = text.substr(comma + 1);
    for (const std::string* part : {&a, &b})
        if (part->empty() || part->find_first_not_of("0123456789") != std::string::npos)
            return false;
    if (!parseInteger(a, first) || !parseInteger(b, second)) return false;
    // x and y are written only once both halves have passed.
    if (first > 32767 || second > 32767) return false;
    x = static_cast<int>(first);
    y = static_cast<int>(second);
    return true;
}

ParameterRange parameterRange(VstInt32 uniqueId, VstInt32 index) {
    for (const auto& wide : wideParameters)
        if (wide.uniqueId == uniqueId && wide.index == index) return wide.range;
    // Anything not in the table is normalised.
    return {0.0f, 1.0f};
}

bool checkSettings(HostedPlugin& plugin, const std::vector<ParameterSetting>& settings, bool forced,
                   std::string& error) {
    const int parameters = plugin.parameterCount();
    for (const auto& setting : settings) {
        if (setting.index < 0 || setting.index >= parameters) {
            error = "--set " + std::to_string(setting.index) +
                    "=...: the plug-in has parameters 0 to " + std::to_string(parameters - 1);
            return false;
        }
        const ParameterRange range = plugin.parameterRange(static_cast<int>(setting.index));
        // Forcing lifts only the range check; a bad index is still refused above.
        if (!forced && (setting.value < range.low || setting.value > range.high)) {
            error = "--set " + setting.text + ": parameter " + std::to_string(setting.index) +
                    " takes values of " + number(range.low) + " to " + number(range.high) +
                    " (--force-value sends it all the same)";
            return false;
        }
    }
    return true;
}
