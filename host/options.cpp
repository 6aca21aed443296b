#include "host/options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

bool parseInteger(const std::string& text, long long& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && *end == 0;
}

bool parseFiniteFloat(const std::string& text, float& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(text.c_str(), &end);
    if (errno != 0 || *end != 0 || !std::isfinite(parsed)) return false;
    if (std::fabs(parsed) > 3.4028234663852886e38) return false;
    value = static_cast<float>(parsed);
    return true;
}

bool parseAssignment(const std::string& text, long long& index, float& value) {
    const auto equals = text.find('=');
    if (equals == std::string::npos) return false;
    return parseInteger(text.substr(0, equals), index) &&
           parseFiniteFloat(text.substr(equals + 1), value);
}
