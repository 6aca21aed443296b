#include <limits>

#include "enhancer/spatiora_effect.h"
#include "tests/plugins/widener_plugins.h"

// A line of 4096 samples at the construction-time rate, whatever the host's rate.
const WidenerPlugin spatioraWidener = {
    "Kiv_Spatiora",
    WidenerAdapter<SpatioraEffect>::make,
    WidenerAdapter<SpatioraEffect>::delay,
    4096,
    {{0.0f, 2205},
     {0.5f, 166},
     {1.0f, 44},
     {0.25f, 542},
     {0.0125f, 2188},
     // 980 v^2 + 20 overflows to infinity (no delay); the smallest value gives 20 Hz.
     {1e30f, 0},
     {-1.0f, 44},
     {std::numeric_limits<float>::denorm_min(), 2205}},
    {542,  77,   166,  2205, 542, 249,  2188, 542, 542, 166, 542, 166, 77,  77,  77,  77,
     2205, 2205, 2205, 2205, 576, 1048, 68,   613, 166, 852, 273, 166, 407, 166, 166, 166},
    {kMode, {0.0f, 1.0f, 2.0f}},
    {{kWidth, 1.0f}, {kEmphasis, 0.0f}, {kMode, 1.0f}},  // mode 1: the delayed mono sum
    18,                                                  // "delayed 3": mode 1, 2205 samples
};
