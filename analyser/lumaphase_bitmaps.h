// The analyser's bitmaps (analyser/artwork), compiled into its library.
#pragma once

#include "kit/bitmap_resources.h"

extern const ResourceModule lumaphaseBitmaps;
