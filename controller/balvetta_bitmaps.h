// The controller's bitmaps (controller/artwork), compiled into its library.
#pragma once

#include "kit/bitmap_resources.h"

extern const ResourceModule balvettaBitmaps;

// Resource ids.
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
