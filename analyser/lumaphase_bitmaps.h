// The analyser's bitmaps (artwork/Kiv_Lumaphase), compiled into its library.
#pragma once

#include "kit/bitmap_resources.h"

extern const ResourceModule lumaphaseBitmaps;
