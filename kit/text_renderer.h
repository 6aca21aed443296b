// Text on a surface: one line in one of the kit's glyph faces, always transparent.
#pragma once

#include "kit/fonts/glyph_face.h"
#include "kit/pixel_surface.h"

// Width of the line in pixels: the sum of the glyphs' advances.
long textWidth(const GlyphFace& face, const char* text);

// Draws the line inside area, aligned horizontally as asked and centred vertically;
// whatever falls outside area or the clip rectangle is cut off.
void drawTextLine(PixelSurface& surface, const CRect& clip, const GlyphFace& face, const char* text,
                  const CRect& area, CHoriTxtAlign align, uint32_t pixel);
