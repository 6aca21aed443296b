#include "analyser/trace_capture.h"

#include <cmath>

#include "frame/formatters.h"

int32_t traceStep(VstInt32 frames) {
    return truncateToInt((static_cast<double>(frames) + 1.0) / 130.0 - 0.5);
}

float traceScale(float levelGain) {
    return static_cast<float>(62.0 * levelGain * 0.5);
}

int32_t traceCoordinate(double pixels, int32_t lowest, int32_t highest) {
    if (std::isnan(pixels)) return 0;
    if (pixels <= lowest) return lowest;
    if (pixels >= highest) return highest;
    return static_cast<int32_t>(pixels);
}
