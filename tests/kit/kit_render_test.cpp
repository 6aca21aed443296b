// The software renderer as views use it through a draw context: fills, bitmaps with
// offsets, clipping and transparency, lines, text placement, offscreen pictures.
#include <gtest/gtest.h>

#include "kit/fonts/glyph_face.h"
#include "tests/kit/kit_test_support.h"

namespace {

// The smallest rectangle holding every pixel that differs from background.
CRect inked(const PixelSurface& surface, uint32_t background) {
    // The box starts empty and grows by one-pixel rectangles whose right and bottom edges are
    // exclusive, so a lone pixel at (2, 3) gives (2, 3, 3, 4). If nothing differs from the
    // background it stays empty.
    CRect box;
    for (long y = 0; y < surface.height(); ++y)
        for (long x = 0; x < surface.width(); ++x)
            if (surface.pixel(x, y) != background) box.unite(CRect(x, y, x + 1, y + 1));
    return box;
}

// The grey surface and its context are new for each test, so anything that is not grey was put
// there by the test itself.
class Render : public testing::Test {
  protected:
    // Bitmaps look their ids up in the selected module, so it has to be set before a test creates
    // one. The selection outlives the fixture, hence the reset in TearDown.
    void SetUp() override { setResourceModule(&kitTestBitmaps); }
    void TearDown() override { setResourceModule(nullptr); }

    // The surface must stay declared before the context, which is built with its address: members
    // are constructed in this order and destroyed in reverse.
    PixelSurface surface{40, 30, kGrey};
    CDrawContext context{nullptr, &surface};
};

TEST_F(Render, FillsStayInsideTheClipAndTheSurface) {
    context.setClipRect(CRect(5, 5, 20, 20));
    context.setFillColor(kRedCColor);
    context.fillRect(CRect(-10, 10, 100, 12));
    // The fill asks for columns -10 to 100. The clip leaves 5 to 20, and rows 10 and 11 lie wholly
    // inside it.
    EXPECT_EQ(inked(surface, kGrey), CRect(5, 10, 20, 12));
    // The touched area is the clipped rectangle, not the requested one, and taking it resets it to
    // empty.
    EXPECT_EQ(context.takeTouchedArea(), CRect(5, 10, 20, 12));
    EXPECT_TRUE(context.takeTouchedArea().isEmpty()) << "handed over once";
}

TEST_F(Render, BitmapsCopyFromTheirOffsetAndOnlyWhatTheyHave) {
    // A new bitmap starts with one reference, which the closing forget() gives back. That is why
    // these tests use new without delete.
    CBitmap* pattern = new CBitmap(kPatternBitmap);
    // From (1, 0) into a rectangle larger than what is left of the bitmap.
    pattern->draw(&context, CRect(10, 10, 20, 20), CPoint(1, 0));
    // Skipping one of the four columns leaves 3 x 2 pixels, so columns 10 to 12 and rows 10 and 11
    // change. The remainder of the target stays grey rather than being tiled or stretched.
    EXPECT_EQ(inked(surface, kGrey), CRect(10, 10, 13, 12));
    // Pattern pixels hold y << 4 | x, so each value tells its source: 0x01 is (1, 0), and 0x13
    // below is (3, 1), the last pixel.
    EXPECT_EQ(surface.pixel(10, 10), 0x01u);
    EXPECT_EQ(surface.pixel(12, 11), 0x13u);
    pattern->forget();
}

TEST_F(Render, ClippingCutsBitmaps) {
    CBitmap* pattern = new CBitmap(kPatternBitmap);
    context.setClipRect(CRect(0, 0, 12, 30));
    pattern->draw(&context, CRect(10, 10, 14, 12));
    EXPECT_EQ(inked(surface, kGrey), CRect(10, 10, 12, 12));
    pattern->forget();
}

TEST_F(Render, TransparentDrawingLeavesTheKeyColourOut) {
    CBitmap* handle = new CBitmap(kHandleBitmap);
    handle->drawTransparent(&context, CRect(0, 0, 10, 6));
    EXPECT_EQ(surface.pixel(0, 0), kGrey);
    EXPECT_EQ(surface.pixel(9, 5), kGrey);
    EXPECT_EQ(surface.pixel(1, 0), kBlue);
    handle->draw(&context, CRect(20, 0, 30, 6));
    EXPECT_EQ(surface.pixel(20, 0), 0xff00ffu) << "an opaque draw copies the key as well";
    handle->forget();
}

TEST_F(Render, AMissingResourceGivesAnEmptyBitmapThatDrawsNothing) {
    CBitmap* missing = new CBitmap(999);
    EXPECT_FALSE(missing->isLoaded());
    EXPECT_EQ(missing->getWidth(), 0);
    missing->draw(&context, CRect(0, 0, 40, 30));
    missing->drawTransparent(&context, CRect(0, 0, 40, 30));
    EXPECT_TRUE(inked(surface, kGrey).isEmpty());
    missing->forget();
}

TEST_F(Render, BitmapsLiveAsLongAsTheirLastHolder) {
    // Counting from the number found here keeps the test independent of bitmaps that are alive
    // elsewhere.
    const long before = CBitmap::instances();
    CBitmap* bitmap = new CBitmap(kPatternBitmap);
    bitmap->remember();
    EXPECT_EQ(bitmap->getNbReference(), 2);
    bitmap->forget();
    EXPECT_EQ(CBitmap::instances(), before + 1);
    bitmap->forget();
    EXPECT_EQ(CBitmap::instances(), before);
}

TEST_F(Render, LinesLeaveTheirEndPointOut) {
    context.setFrameColor(kBlackCColor);
    context.moveTo(CPoint(2, 3));
    context.lineTo(CPoint(8, 3));
    // Columns 2 to 7 of row 3 are inked. The pen still moves to (8, 3), the pixel left out, and
    // the next line starts by drawing it.
    EXPECT_EQ(inked(surface, kGrey), CRect(2, 3, 8, 4));
    EXPECT_EQ(context.getPenPosition(), CPoint(8, 3));
    context.lineTo(CPoint(8, 9));  // continues from the pen: the joint is drawn once
    EXPECT_EQ(surface.pixel(8, 3), kBlack);
    EXPECT_EQ(surface.pixel(8, 9), kGrey);
}

TEST_F(Render, DiagonalLinesStepOnePixelAtATime) {
    context.setFrameColor(kBlackCColor);
    context.drawLine(CPoint(0, 0), CPoint(5, 5));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(surface.pixel(i, i), kBlack) << i;
    // The last pixel drawn is (4, 4), which makes the exclusive edges 5.
    EXPECT_EQ(inked(surface, kGrey), CRect(0, 0, 5, 5));
}

TEST_F(Render, ClippedLinesDrawOnlyInside) {
    context.setClipRect(CRect(10, 0, 20, 30));
    context.setFrameColor(kBlackCColor);
    context.drawLine(CPoint(-50, 4), CPoint(90, 4));
    EXPECT_EQ(inked(surface, kGrey), CRect(10, 4, 20, 5));
}

TEST_F(Render, RectangleOutlinesLieJustInside) {
    context.setFrameColor(kBlackCColor);
    context.drawRect(CRect(5, 5, 10, 9));
    EXPECT_EQ(inked(surface, kGrey), CRect(5, 5, 10, 9));
    // The outline uses columns 5 and 9 and rows 5 and 8, because the right and bottom edges are
    // exclusive. So (7, 7) is untouched interior and (9, 8) is the far corner.
    EXPECT_EQ(surface.pixel(7, 7), kGrey);
    EXPECT_EQ(surface.pixel(9, 8), kBlack);
}

struct AlignCase {
    CHoriTxtAlign align;
    const char* name;
};

class TextAlignment : public Render, public testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignment, TextIsPlacedAsAskedAndCentredVertically) {
    const CRect area(4, 6, 36, 24);
    context.setFont(kNormalFontSmall);
    context.setFontColor(kBlackCColor);
    context.drawString("Mid", area, false, GetParam().align);
    const CRect ink = inked(surface, kGrey);
    const long width = context.getStringWidth("Mid");
    ASSERT_FALSE(ink.isEmpty());
    switch (GetParam().align) {
        case kLeftText:
            EXPECT_LE(ink.left - area.left, 1);
            break;
        case kRightText:
            EXPECT_LE(area.right - ink.right, 1);
            break;
        case kCenterText:
            // Moving the text by one pixel changes the difference between the two margins by two,
            // so a limit of 2 allows for one pixel of rounding.
            EXPECT_LE(std::abs((ink.left - area.left) - (area.right - ink.right)), 2);
            break;
    }
    // The measured width may exceed the ink, since it can include blank space around the glyphs.
    EXPECT_GE(width, ink.width());
    // Capitals without descenders sit a little above the middle of the line box.
    const GlyphFace& face = faceOf(kNormalFontSmall);
    // With a line height of 11 the 18 rows of the area leave 7 spare, halved to 3 by integer
    // division, so the baseline is 6 + 3 + ascent. The exclusive ink.bottom equals it when the
    // lowest ink is in the row just above.
    const long baseline = area.top + (area.height() - face.lineHeight()) / 2 + face.ascent;
    EXPECT_EQ(ink.bottom, baseline);
    EXPECT_GE(ink.top, area.top);
}

INSTANTIATE_TEST_SUITE_P(Kit, TextAlignment,
                         testing::Values(AlignCase{kLeftText, "left"},
                                         AlignCase{kCenterText, "centre"},
                                         AlignCase{kRightText, "right"}),
                         [](const testing::TestParamInfo<AlignCase>& info) {
                             // The name becomes the end of the test's name, so it must be unique
                             // and may hold only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

TEST_F(Render, TextIsTransparentAndCutOffAtItsRectangle) {
    context.setFontColor(kBlackCColor);
    // White is set before the transparent draw so that a background filled by mistake would show
    // at (2, 2).
    context.setFillColor(kWhiteCColor);
    const CRect area(2, 2, 14, 20);
    context.drawString("width width width", area, false, kLeftText);
    const CRect ink = inked(surface, kGrey);
    EXPECT_LE(ink.right, area.right);
    EXPECT_EQ(surface.pixel(2, 2), kGrey) << "transparent: the background stays";
    context.drawString("x", CRect(20, 2, 30, 20), true, kLeftText);
    EXPECT_EQ(surface.pixel(20, 2), kWhite) << "opaque fills its rectangle";
}

TEST_F(Render, BothFacesCoverPrintableLatinText) {
    for (CFont font : {kNormalFontSmall, kNormalFontVerySmall}) {
        const GlyphFace& face = faceOf(font);
        // The range is 33 to 126. Space (32) is left out because the loop demands a glyph with
        // visible area.
        for (unsigned char c = 33; c < 127; ++c) {
            const Glyph* glyph = face.find(c);
            // An assertion that stops the test is needed here, as the next lines dereference the
            // glyph.
            ASSERT_NE(glyph, nullptr) << c;
            EXPECT_GT(glyph->width * glyph->height, 0) << c;
            EXPECT_GT(glyph->advance, 0) << c;
        }
        EXPECT_EQ(face.find(31), nullptr);
    }
    EXPECT_EQ(faceOf(kNormalFontSmall).lineHeight(), 11);
    EXPECT_EQ(faceOf(kNormalFontVerySmall).lineHeight(), 9);
}

TEST_F(Render, OffscreenContextsDrawIntoTheirBitmapAndCopyOut) {
    CBitmap* picture = new CBitmap(6, 4);
    {
        COffscreenContext offscreen(&context, picture, true);
        offscreen.setFillColor(kRedCColor);
        // Only the left three of six columns are filled. The others keep the black of a blank
        // bitmap, which the check at (15, 13) relies on.
        offscreen.fillRect(CRect(0, 0, 3, 4));
        EXPECT_EQ(offscreen.getWidth(), 6);
        // Despite its name, copyFrom writes into the context it is given: the offscreen picture
        // lands on the surface at (10, 10).
        offscreen.copyFrom(&context, CRect(10, 10, 16, 14), CPoint(0, 0));
    }
    EXPECT_EQ(picture->getPixels().pixel(1, 1), kRed) << "drawn into the bitmap itself";
    EXPECT_EQ(surface.pixel(10, 10), kRed);
    EXPECT_EQ(surface.pixel(15, 13), kBlack);
    picture->draw(&context, CRect(20, 20, 26, 24));
    EXPECT_EQ(surface.pixel(20, 20), kRed);
    picture->forget();

    // Without a bitmap or a parent context, the offscreen context makes its own 5 x 5 picture,
    // already filled with the given colour.
    COffscreenContext own(nullptr, 5, 5, kWhiteCColor);
    own.copyFrom(&context, CRect(0, 0, 5, 5));
    EXPECT_EQ(surface.pixel(4, 4), kWhite);
}

}  // namespace
