// A font as compiled tables: one coverage map (0 transparent .. 255 solid) per glyph
// for the character codes of ISO 8859-1 from firstCode on.
#pragma once

#include <cstdint>

#include "kit/font.h"

struct Glyph {
    int16_t advance;  // pen movement after the glyph
    int16_t left;     // map column 0 relative to the pen
    int16_t top;      // map row 0 above the baseline
    uint8_t width;
    uint8_t height;
    uint32_t offset;  // first byte of the map in the face's coverage table
};

struct GlyphFace {
    int ascent;   // pixels above the baseline
    int descent;  // pixels below it
    int firstCode;
    int count;
    const Glyph* glyphs;
    const uint8_t* coverage;

    // The glyph of a character, or null where the face has none.
    const Glyph* find(unsigned char code) const {
        const int index = code - firstCode;
        return index >= 0 && index < count ? &glyphs[index] : nullptr;
    }
    int lineHeight() const { return ascent + descent; }
};

extern const GlyphFace smallFace;      // kNormalFontSmall
extern const GlyphFace verySmallFace;  // kNormalFontVerySmall

const GlyphFace& faceOf(CFont font);
