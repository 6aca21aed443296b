/*
 * Lays out one line of text byte by byte and hands each glyph's coverage map to blendCoverage.
 * Measuring and drawing both skip bytes without a glyph and add no advance for them, so alignment
 * agrees with what is drawn.
 */
#include "kit/text_renderer.h"

#include "kit/raster.h"

long textWidth(const GlyphFace& face, const char* text) {
    long width = 0;
    for (const char* c = text; *c; ++c)
        if (const Glyph* glyph = face.find(static_cast<unsigned char>(*c))) width += glyph->advance;
    return width;
}

void drawTextLine(PixelSurface& surface, const CRect& clip, const GlyphFace& face, const char* text,
                  const CRect& area, CHoriTxtAlign align, uint32_t pixel) {
    CRect cut = area;
    cut.bound(clip);
    if (cut.isEmpty()) return;
    long pen = area.left;
    if (align != kLeftText) {
        // Negative when the text is wider than the area: right-aligned text then loses its
        // beginning, centred text both ends.
        const long spare = area.width() - textWidth(face, text);
        pen += align == kCenterText ? spare / 2 : spare;
    }
    // The line box (ascent and descent) is centred in the area; an odd spare pixel goes below.
    const long baseline = area.top + (area.height() - face.lineHeight()) / 2 + face.ascent;
    for (const char* c = text; *c; ++c) {
        const Glyph* glyph = face.find(static_cast<unsigned char>(*c));
        if (!glyph) continue;
        // The glyph's top counts upwards from the baseline, hence the subtraction.
        blendCoverage(surface, cut, pen + glyph->left, baseline - glyph->top,
                      face.coverage + glyph->offset, glyph->width, glyph->height, pixel);
        pen += glyph->advance;
    }
}
