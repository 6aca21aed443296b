// The decoded pixels of the library's bitmap resources, shared read-only by every bitmap
// of the same id: a resource is decoded when the first bitmap of its id asks for it and
// freed when the last one lets go, so further editors cost nothing for their pictures.
#pragma once

#include <memory>

#include "kit/pixel_surface.h"

// The pixels of resource id of the selected module; null where the library lacks it.
std::shared_ptr<const PixelSurface> sharedResourcePixels(long id);
