// The centre-zero indicator as the meters' models compute it from two block levels:
// log16(numerator / denominator) held to +-0.5 where both levels count, +0.5 or -0.5 where
// only one does, 0 for neither.
#pragma once

#include <cmath>

#include "frame/centre_zero_meter.h"

inline float indicatorModel(float numeratorLevel, float denominatorLevel,
                            const IndicatorThresholds& thresholds) {
    double h;
    if (numeratorLevel > thresholds.numeratorWithBoth &&
        denominatorLevel > thresholds.denominatorWithBoth)
        h = (std::log10(static_cast<double>(numeratorLevel) / denominatorLevel) +
             0.6020599913279624) *
                0.8304820237218405 -
            0.5;
    else if (numeratorLevel > thresholds.numeratorAlone)
        h = 0.5;
    else if (denominatorLevel > thresholds.denominatorAlone)
        h = -0.5;
    else
        h = 0;
    return static_cast<float>(h < -0.5 ? -0.5 : h > 0.5 ? 0.5 : h);
}
