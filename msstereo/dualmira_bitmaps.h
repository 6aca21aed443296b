// The M-S plug-in's bitmaps: their resource ids, and the pictures of msstereo/artwork that
// the build compiles into its library.
#pragma once

#include "kit/bitmap_resources.h"

enum DualmiraBitmap {
    kBackgroundBitmap = 128,
    kHandleBitmap = 134,
    kMeterOnBitmap = 135,
    kMeterOffBitmap = 136,
    kProcessButtonBitmap = 137,
    kPhaseButtonBitmap = 138,
    kAboutBitmap = 139,
};

extern const ResourceModule dualmiraBitmaps;
