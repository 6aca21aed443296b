// The M-S plug-in's bitmaps (msstereo/artwork), compiled into its library.
#pragma once

#include "kit/bitmap_resources.h"

extern const ResourceModule dualmiraBitmaps;
