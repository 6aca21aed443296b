// The drawing primitives of the software renderer. Each writes only inside the clip
// rectangle and the surface, so callers may pass any coordinates.
#pragma once

#include <cstdint>

#include "kit/pixel_surface.h"

// Fills area with one pixel value.
void fillPixels(PixelSurface& surface, const CRect& clip, const CRect& area, uint32_t pixel);

// Copies source pixels, starting at sourceOrigin, into area. With a key, source pixels of
// that value are left out, so what lies beneath shows through.
void copyPixels(PixelSurface& surface, const CRect& clip, const CRect& area,
                const PixelSurface& source, const CPoint& sourceOrigin,
                const uint32_t* transparentKey = nullptr);

// A solid one-pixel line from one point towards another; the end point itself is not
// drawn, so polylines draw every joint once.
void drawLinePixels(PixelSurface& surface, const CRect& clip, const CPoint& from, const CPoint& to,
                    uint32_t pixel);

// Mixes pixel into the surface through a coverage map (0 keeps the surface, 255 replaces
// it) whose top-left corner lies at (x, y).
void blendCoverage(PixelSurface& surface, const CRect& clip, long x, long y,
                   const uint8_t* coverage, int width, int height, uint32_t pixel);
