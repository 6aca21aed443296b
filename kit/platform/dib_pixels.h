// The pixels of a device-independent bitmap as a bitmap resource holds it: an info header
// and the rows, without a file header. Uncompressed 24- and 32-bit pictures, bottom-up or
// top-down, are read; anything else, or a picture larger than its bytes, is refused.
#pragma once

#include <cstddef>

#include "kit/pixel_surface.h"

// On success replaces pixels and answers true; otherwise leaves them alone.
bool decodeDibPixels(const unsigned char* bytes, size_t size, PixelSurface& pixels);
