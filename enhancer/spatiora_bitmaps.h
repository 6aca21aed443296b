// The enhancer's bitmaps: their resource ids, and the pictures of enhancer/artwork that the
// build compiles into its library.
#pragma once

#include "kit/bitmap_resources.h"

enum SpatioraBitmap {
    kBackgroundBitmap = 128,
    kHandleBitmap = 134,
    kMeterOnBitmap = 135,
    kMeterOffBitmap = 136,
    kProcessButtonBitmap = 137,
    kPhaseButtonBitmap = 138,
    kModeSwitchBitmap = 139,  // the three modes' images stacked
    kAboutBitmap = 140,
};

extern const ResourceModule spatioraBitmaps;
