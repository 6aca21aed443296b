#include <limits>

#include "msstereo/dualmira_effect.h"
#include "tests/plugins/widener_plugins.h"

// A line of 2048 samples at 44.1 kHz: below about 21.5 Hz (baseFreq 0.039) one period no
// longer fits it.
const WidenerPlugin dualmiraWidener = {
    "Kiv_Dualmira",
    WidenerAdapter<DualmiraEffect>::make,
    WidenerAdapter<DualmiraEffect>::delay,
    2048,
    {{0.0f, 2047},
     {0.5f, 166},
     {1.0f, 44},
     {0.11f, 1384},
     {0.03f, 2047},
     {0.04f, 2044},
     {1e30f, 0},
     {-1.0f, 44},
     {std::numeric_limits<float>::denorm_min(), 2047}},
    {166, 542, 114, 1048, 744, 1384, 104, 542, 542, 576, 1048, 126, 68,  613, 210, 166,
     852, 542, 154, 273,  314, 166,  407, 273, 166, 166, 166,  166, 166, 166, 166, 166},
    {kProcess, {1.0f}},
    {{kWidth, 1.0f}, {kEmphasis, 0.0f}},
    14,  // "guitar 3"
};
