/*
 * Measures text and draws it on a canvas with two FreeType faces, regular and bold. open must
 * succeed before anything is measured or drawn. Each operation first sets the size on the shared
 * face and then loads glyphs one by one into the face's single slot, so a glyph has to be used
 * before the next is loaded.
 */
#include "tools/artwork/lettering.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>

namespace {

FT_Face asFace(void* face) {
    return static_cast<FT_Face>(face);
}

// FreeType takes sizes in 1/64 point, so 12.5 becomes 800; at 72 dpi a point is one pixel. The
// zero width means the same as the height.
void setSize(FT_Face face, double size) {
    FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(size * 64.0)), 72, 72);
}

// Index 0 means that the font lacks the character, and FreeType returns 0 for success, hence the
// negations.
bool loadGlyph(FT_Face face, unsigned char code) {
    const FT_UInt index = FT_Get_Char_Index(face, code);
    return index && !FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) &&
           !FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
}

}  // namespace

bool Lettering::open(const std::string& fontFolder, std::string& error) {
    FT_Library ft;
    if (FT_Init_FreeType(&ft)) {
        error = "FreeType does not start";
        return false;
    }
    // Stored before the fonts are opened, so the destructor can close the library if one of them
    // fails.
    library = ft;
    FT_Face faces[2];
    const char* names[2] = {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf"};
    for (int i = 0; i < 2; ++i) {
        const std::string path = fontFolder + "/" + names[i];
        if (FT_New_Face(ft, path.c_str(), 0, &faces[i])) {
            error = path + ": cannot be read";
            return false;
        }
    }
    // Set only once both fonts are open.
    regular = faces[0];
    bold = faces[1];
    return true;
}

Lettering::~Lettering() {
    // Faces go before the library, since closing the library destroys the faces it still holds.
    if (regular) FT_Done_Face(asFace(regular));
    if (bold) FT_Done_Face(asFace(bold));
    if (library) FT_Done_FreeType(static_cast<FT_Library>(library));
}

void* Lettering::faceFor(const TextStyle& style) {
    FT_Face face = asFace(style.weight == Weight::kBold ? bold : regular);
    setSize(face, style.size);
    return face;
}

int Lettering::width(const std::string& text, const TextStyle& style) {
    FT_Face face = asFace(faceFor(style));
    double pen = 0.0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!loadGlyph(face, static_cast<unsigned char>(text[i]))) continue;
        pen += face->glyph->advance.x / 64.0;
        // Tracking goes between characters: three advances of 10 with tracking 2 make 34.
        if (i + 1 < text.size()) pen += style.tracking;
    }
    return static_cast<int>(std::lround(pen));
}

// The height of a rendered H above the baseline, or 0 if it cannot be loaded.
int Lettering::capHeight(const TextStyle& style) {
    FT_Face face = asFace(faceFor(style));
    return loadGlyph(face, 'H') ? face->glyph->bitmap_top : 0;
}

void Lettering::draw(Canvas& canvas, const std::string& text, double x, int baseline,
                     const TextStyle& style, Align align) {
    if (align != Align::kLeft) {
        const int w = width(text, style);
        // w / 2 is a whole-number division, so a width of 15 moves the start left by 7.
        x -= align == Align::kCentre ? w / 2 : w;
    }
    FT_Face face = asFace(faceFor(style));
    double pen = std::floor(x);
    for (unsigned char code : text) {
        if (!loadGlyph(face, code)) continue;
        const FT_GlyphSlot slot = face->glyph;
        // The pen keeps its fractions and is rounded for each glyph, so rounding errors do not add
        // up along the text.
        const int left = static_cast<int>(std::lround(pen)) + slot->bitmap_left;
        const int top = baseline - slot->bitmap_top;
        for (unsigned row = 0; row < slot->bitmap.rows; ++row)
            for (unsigned column = 0; column < slot->bitmap.width; ++column)
                canvas.blend(left + static_cast<int>(column), top + static_cast<int>(row),
                             style.color,
                             slot->bitmap.buffer[row * slot->bitmap.pitch + column] / 255.0);
        pen += slot->advance.x / 64.0 + style.tracking;
    }
}

void Lettering::drawCentred(Canvas& canvas, const std::string& text, const Box& box,
                            const TextStyle& style) {
    const int cap = capHeight(style);
    // Centres the capitals: top 10, height 14 and capitals of 8 give baseline 21, with 3 rows free
    // above and below.
    const int baseline = box.top + (box.height() + cap) / 2;
    const int w = width(text, style);
    draw(canvas, text, box.left + (box.width() - w) / 2, baseline, style);
}

double Lettering::fittingSize(const std::string& text, TextStyle style, int maxWidth) {
    while (style.size > 5.0 && width(text, style) > maxWidth) style.size -= 0.25;
    return style.size;
}
