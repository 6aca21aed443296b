/*
 * Maps a font identifier to its compiled table; other values than kNormalFontVerySmall get
 * smallFace.
 */
#include "kit/fonts/glyph_face.h"

const GlyphFace& faceOf(CFont font) {
    return font == kNormalFontVerySmall ? verySmallFace : smallFace;
}
