// The analyser's bitmaps: their resource ids, sizes and roles, and the pictures of
// analyser/artwork that the build compiles into its library.
#pragma once

#include "kit/bitmap_resources.h"

enum LumaphaseBitmap {
    kBackgroundBitmap = 128,   // 302 x 214, also behind the slider and every display
    kGraticuleBitmap = 129,    // 176 x 159, the goniometer's empty screen
    kLevelHandleBitmap = 130,  // 21 x 20
    kAutoButtonBitmap = 131,   // off above on, 10 pixels each
    kHoldButtonBitmap = 132,
    kStereoModeButtonBitmap = 133,
    kMeter1LitBitmap = 134,  // 5 x 114 each
    kMeter2LitBitmap = 135,
    kMeter1UnlitBitmap = 136,
    kMeter2UnlitBitmap = 137,
    kMeter1PeakBitmap = 138,
    kMeter2PeakBitmap = 139,
    kAboutBitmap = 140,  // 220 x 100
};

extern const ResourceModule lumaphaseBitmaps;
