// The controller's bitmaps: their resource ids, and the pictures of controller/artwork that
// the build compiles into its library.
#pragma once

#include "kit/bitmap_resources.h"

enum BalvettaBitmap {
    kBackgroundBitmap = 128,
    kHandleBitmap = 134,
    kMeterOnBitmap = 135,
    kMeterOffBitmap = 136,
    kProcessButtonBitmap = 137,
    kSwapButtonBitmap = 138,
    kInvertLeftButtonBitmap = 139,
    kInvertRightButtonBitmap = 140,
    kAboutBitmap = 141,
};

extern const ResourceModule balvettaBitmaps;
