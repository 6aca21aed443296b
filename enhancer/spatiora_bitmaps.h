// The enhancer's bitmaps (enhancer/artwork), compiled into its library.
#pragma once

#include "kit/bitmap_resources.h"

extern const ResourceModule spatioraBitmaps;
