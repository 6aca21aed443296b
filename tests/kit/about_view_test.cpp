// The about panel's four lines: where they lie, in which colours, drawn even when the
// panel bitmap is missing; and that showing and hiding it tells its listener only.
#include "frame/about_view.h"

#include <gtest/gtest.h>

#include "tests/kit/kit_test_support.h"

namespace {

// The analyser's arguments: a 302 x 214 editor, the panel centred, text offset (0, 12).
class About : public testing::Test {
  protected:
    About() : frame(CRect(0, 0, 302, 214), nullptr, nullptr) {
        CBitmap* missing = new CBitmap(999);
        about =
            new AboutView(CRect(70, 182, 225, 202), &listener, 5, missing, CRect(41, 57, 261, 157),
                          CPoint(0, 0), CPoint(0, 12), "Kiv Lumaphase v 1.0");
        missing->forget();
        frame.addView(about);
        window().expose();
    }
    HeadlessWindow& window() { return *static_cast<HeadlessWindow*>(frame.getPlatformWindow()); }

    RecordingListener listener;
    CFrame frame;
    AboutView* about;
};

TEST_F(About, HiddenItDrawsNothing) {
    for (long y = 0; y < 214; ++y)
        for (long x = 0; x < 302; ++x) ASSERT_EQ(window().screen().pixel(x, y), kBlack);
}

TEST_F(About, TheFourLinesLieInTheirBandsInTheirColours) {
    window().click(CPoint(100, 190), kLButton);
    ASSERT_EQ(about->getValue(), 1.0f);
    const struct {
        long top, bottom;
        CColor color;
    } bands[] = {{69, 84, {45, 45, 120, 0}},
                 {87, 102, {45, 45, 120, 0}},
                 {105, 120, {45, 45, 120, 0}},
                 {131, 146, {60, 60, 60, 0}}};
    int inkInBand[4] = {0, 0, 0, 0};
    for (long y = 0; y < 214; ++y) {
        for (long x = 0; x < 302; ++x) {
            const uint32_t p = window().screen().pixel(x, y);
            if (p == kBlack) continue;
            int band = -1;
            for (int b = 0; b < 4; ++b)
                if (y >= bands[b].top && y < bands[b].bottom && x >= 41 && x < 261) band = b;
            ASSERT_GE(band, 0) << "ink outside the bands at " << x << ", " << y;
            ++inkInBand[band];
            // Full coverage shows the line's colour itself, partial a darker mix.
            const CColor c = colorOf(p);
            EXPECT_LE(c.red, bands[band].color.red);
            EXPECT_LE(c.blue, bands[band].color.blue);
        }
    }
    for (int b = 0; b < 4; ++b) EXPECT_GT(inkInBand[b], 20) << "band " << b;
}

TEST_F(About, ShowingAndHidingTellTheListenerWithItsTag) {
    window().click(CPoint(100, 190), kLButton);
    window().click(CPoint(150, 100), kRButton);
    EXPECT_EQ(about->getValue(), 0.0f);
    EXPECT_EQ(listener.tags, (std::vector<long>{5, 5}));
    EXPECT_EQ(listener.values, (std::vector<float>{1.0f, 0.0f}));
    EXPECT_EQ(about->getViewSize(), CRect(70, 182, 225, 202));
}

}  // namespace
