// Bitmaps of one resource share its decoded pixels: each still shows the resource, a
// bitmap drawn into gets pixels of its own, and blank bitmaps start black.
#include <gtest/gtest.h>

#include "tests/kit/kit_test_support.h"

namespace {

// A second library's module whose bitmap 1 differs from the test module's pattern.
const unsigned char otherPattern[] = {9, 9, 9, 8, 8, 8};
const BitmapResource otherBitmaps[] = {{kPatternBitmap, 2, 1, otherPattern}};
const ResourceModule otherModule = {otherBitmaps, 1};

class SharedBitmaps : public testing::Test {
  protected:
    void SetUp() override { setResourceModule(&kitTestBitmaps); }
    void TearDown() override { setResourceModule(nullptr); }

    // Every pixel of the test pattern (0x0000yx) is where it belongs.
    static void expectPattern(const CBitmap* bitmap) {
        ASSERT_EQ(bitmap->getWidth(), 4);
        ASSERT_EQ(bitmap->getHeight(), 2);
        for (long y = 0; y < 2; ++y)
            for (long x = 0; x < 4; ++x)
                EXPECT_EQ(bitmap->getPixels().pixel(x, y), static_cast<uint32_t>(y << 4 | x))
                    << x << ", " << y;
    }
};

TEST_F(SharedBitmaps, BitmapsOfOneResourceHoldOneCopyOfItsPixels) {
    CBitmap* first = new CBitmap(kPatternBitmap);
    CBitmap* second = new CBitmap(kPatternBitmap);
    EXPECT_EQ(&first->getPixels(), &second->getPixels());
    expectPattern(second);
    first->forget();
    expectPattern(second);
    second->forget();

    // The pixels went with the last holder; the next bitmap decodes them again.
    CBitmap* again = new CBitmap(kPatternBitmap);
    expectPattern(again);
    again->forget();
}

TEST_F(SharedBitmaps, ABitmapDrawnIntoChangesOnlyItself) {
    CBitmap* untouched = new CBitmap(kPatternBitmap);
    CBitmap* drawnInto = new CBitmap(kPatternBitmap);
    {
        PixelSurface screen(4, 2);
        CDrawContext context(nullptr, &screen);
        COffscreenContext offscreen(&context, drawnInto, true);
        offscreen.setFillColor(kRedCColor);
        offscreen.fillRect(CRect(0, 0, 1, 1));
        offscreen.copyFrom(&context, CRect(0, 0, 4, 2));
        EXPECT_EQ(screen.pixel(0, 0), kRed);
        EXPECT_EQ(screen.pixel(3, 1), 0x13u) << "the rest is the resource's";
    }
    EXPECT_EQ(drawnInto->getPixels().pixel(0, 0), kRed);
    EXPECT_EQ(drawnInto->getPixels().pixel(1, 0), 0x01u);
    expectPattern(untouched);
    CBitmap* later = new CBitmap(kPatternBitmap);
    expectPattern(later);
    for (CBitmap* bitmap : {untouched, drawnInto, later}) bitmap->forget();
}

TEST_F(SharedBitmaps, EachLibraryModuleKeepsItsOwnPictures) {
    CBitmap* ours = new CBitmap(kPatternBitmap);
    setResourceModule(&otherModule);
    CBitmap* theirs = new CBitmap(kPatternBitmap);
    setResourceModule(&kitTestBitmaps);
    EXPECT_EQ(theirs->getWidth(), 2);
    EXPECT_EQ(theirs->getPixels().pixel(1, 0), 0x080808u);
    expectPattern(ours);
    ours->forget();
    theirs->forget();
}

TEST_F(SharedBitmaps, BlankBitmapsAreBlackUntilDrawnInto) {
    CBitmap* blank = new CBitmap(3, 2);
    EXPECT_TRUE(blank->isLoaded());
    EXPECT_EQ(blank->getWidth(), 3);
    PixelSurface screen(5, 5, kGrey);
    CDrawContext context(nullptr, &screen);
    blank->draw(&context, CRect(1, 1, 5, 5));
    EXPECT_EQ(screen.pixel(1, 1), kBlack);
    EXPECT_EQ(screen.pixel(3, 2), kBlack);
    EXPECT_EQ(screen.pixel(4, 2), kGrey) << "three pixels wide";
    EXPECT_EQ(screen.pixel(1, 3), kGrey) << "two pixels high";
    blank->forget();

    CBitmap* none = new CBitmap(0, -4);
    EXPECT_FALSE(none->isLoaded());
    none->forget();
}

}  // namespace
