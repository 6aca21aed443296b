// The analyser's editor pixel for pixel against committed pictures: as opened, after
// audio of known shape (mono, left only, anti-phase), with an overload and in hold mode.
#include <gtest/gtest.h>

#include "tests/analyser/lumaphase_editor_fixture.h"
#include "tests/kit/golden_image.h"

namespace {

std::string golden(const char* name) {
    return std::string(KIV_SOURCE_DIR) + "/tests/analyser/golden/lumaphase_" + name + ".png";
}

constexpr uint32_t kNewestGreen = 0x00ff00;
const CColor kRed = {255, 0, 0, 0};
const CColor kGrey = {60, 60, 60, 0};
// A steady level's bar alternates between its value and one fall step (0.0125) below.
constexpr double kSteadyBar = 0.015;

TEST_F(LumaphaseEditorTest, GoldenAfterOpenTheScreenIsBareTheMetersEmptyAndTheReadoutsSilent) {
    open();
    EXPECT_EQ(textOf(kLumaphaseHeldPeakReadout1Row), "-oo");
    EXPECT_EQ(textOf(kLumaphaseHeldPeakReadout2Row), "-oo");
    EXPECT_EQ(textOf(kLumaphaseLevelDisplayRow), "0 dB") << "1.9072 x 0.5 is -0.41 dB, truncated";
    EXPECT_EQ(textOf(kLumaphaseChannelLabel1Row), "L");
    EXPECT_EQ(textOf(kLumaphaseChannelLabel2Row), "R");
    EXPECT_EQ(textOf(kLumaphaseLevelCaptionRow), "level");
    EXPECT_EQ(litRows(kMeter1Column, kMeter1LitBitmap), 0);
    EXPECT_EQ(litRows(kMeter2Column, kMeter2LitBitmap), 0);
    const LibraryBitmap graticule(kGraticuleBitmap);
    for (long y = 0; y < 159; ++y)
        for (long x = 0; x < 176; ++x)
            ASSERT_EQ(picturePixel(x, y), graticule.pixel(x, y)) << x << ", " << y;
    EXPECT_TRUE(matchesGolden(picture(), golden("open")));
}

// A signal of known shape draws its line; the bars stand at the square roots of its
// mean and peak levels, the held peak reads in dB.
struct ShapeCase {
    const char* name;
    float left, right;                          // amplitudes of one sine, the right one in phase
    long onLineX, onLineY, offLineX, offLineY;  // picture points on and off the expected line
};

class LumaphaseEditorGoldenShapes : public LumaphaseEditorTest,
                                    public testing::WithParamInterface<ShapeCase> {};

TEST_P(LumaphaseEditorGoldenShapes, DrawsTheExpectedLineAndBars) {
    const ShapeCase& shape = GetParam();
    open();
    // 64 frames a period: every block measures the same, so the bars settle.
    play(40, sine(shape.left, shape.right, 64.0));
    const long cx = GoniometerView::kCentreX, cy = GoniometerView::kCentreY;
    EXPECT_EQ(picturePixel(cx + shape.onLineX, cy + shape.onLineY), kNewestGreen);
    EXPECT_NE(picturePixel(cx + shape.offLineX, cy + shape.offLineY), kNewestGreen);

    // Meter 1 is the left channel: mean |sin| is 2 / pi of the amplitude.
    const double mean1 = std::fabs(shape.left) * 2.0 / M_PI;
    const double mean2 = std::fabs(shape.right) * 2.0 / M_PI;
    EXPECT_NEAR(meter(1).getValue(), std::sqrt(mean1), kSteadyBar);
    EXPECT_NEAR(meter(2).getValue(), std::sqrt(mean2), kSteadyBar);
    EXPECT_NEAR(litRows(kMeter1Column, kMeter1LitBitmap), kBarRows * meter(1).getShownValue(), 1.5);
    EXPECT_NEAR(litRows(kMeter2Column, kMeter2LitBitmap), kBarRows * meter(2).getShownValue(), 1.5);
    // The held peak stands still; the block peak's series alternates like the bars, and
    // a lower value lets the mark fall one mark step from where it stood.
    const double peak1 = std::sqrt(std::fabs(shape.left));
    EXPECT_NEAR(meter(1).getHold(), peak1, 1e-6);
    EXPECT_LE(meter(1).getPeak(), peak1 + 1e-6);
    EXPECT_GE(meter(1).getPeak(), peak1 - 0.0625);
    EXPECT_TRUE(matchesGolden(picture(), golden(shape.name)));
}

// At the default zoom one unit of amplitude is 59 pixels.
INSTANTIATE_TEST_SUITE_P(
    Signals, LumaphaseEditorGoldenShapes,
    testing::Values(ShapeCase{"mono", 0.5f, 0.5f, 0, -50, 30, 0},         // vertical
                    ShapeCase{"left", 0.8f, 0.0f, -30, -30, 30, -30},     // +L / -L diagonal
                    ShapeCase{"antiphase", 0.5f, -0.5f, 45, 0, 0, -45}),  // horizontal
    [](const testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

TEST_F(LumaphaseEditorTest, GoldenOverloadTurnsItsChannelLabelRedUntilTheHoldRunsOut) {
    open();
    play(10, sine(1.5f, 0.5f, 64.0));
    EXPECT_EQ(fontColourOf(kLumaphaseChannelLabel1Row), kRed);
    EXPECT_EQ(fontColourOf(kLumaphaseChannelLabel2Row), kGrey);
    EXPECT_EQ(textOf(kLumaphaseHeldPeakReadout1Row), "3") << "20 log10(1.5) = 3.5, truncated";
    EXPECT_EQ(textOf(kLumaphaseHeldPeakReadout2Row), "-6");
    EXPECT_TRUE(matchesGolden(picture(), golden("overload")));

    // The held peak stands 61 blocks, then the quiet block's peak replaces it.
    play(70, sine(0.5f, 0.5f, 64.0));
    EXPECT_EQ(fontColourOf(kLumaphaseChannelLabel1Row), kGrey);
    EXPECT_EQ(textOf(kLumaphaseHeldPeakReadout1Row), "-6");
}

TEST_F(LumaphaseEditorTest, GoldenHoldModeKeepsEveryTraceDarkWithTheNewestBright) {
    open();
    click(CPoint(270, 169));  // HOLD
    ASSERT_EQ(effect().getParameter(kHold), 1.0f);
    play(12, twoTones(0.6f, 100.0, 101.0));
    EXPECT_TRUE(screen().inHoldMode());
    EXPECT_TRUE(matchesGolden(picture(), golden("hold")));
}

}  // namespace
