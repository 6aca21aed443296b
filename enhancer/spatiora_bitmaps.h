// The enhancer's bitmaps (artwork/Kiv_Spatiora), compiled into its library.
#pragma once

#include "kit/bitmap_resources.h"

extern const ResourceModule spatioraBitmaps;
