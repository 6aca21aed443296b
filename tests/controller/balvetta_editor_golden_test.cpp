// The controller's editor pixel for pixel against committed pictures: as opened at the
// factory program, with the about panel shown, and after parameter changes and audio.
#include <cmath>

#include "tests/controller/balvetta_editor_fixture.h"
#include "tests/kit/golden_image.h"

namespace {

std::string golden(const char* name) {
    return std::string(KIV_SOURCE_DIR) + "/tests/controller/golden/" + name + ".png";
}

float mid(int i) {
    return 0.4f * std::sin(i * 0.031f);
}
float leftHeavy(int i) {
    return mid(i) + 0.25f * std::sin(i * 0.0117f);
}

TEST_F(BalvettaEditorTest, GoldenFactoryProgram) {
    open();
    EXPECT_TRUE(matchesGolden(session->screen(), golden("balvetta_factory")));
}

TEST_F(BalvettaEditorTest, GoldenAboutPanel) {
    open();
    click(CPoint(147, 292));
    EXPECT_TRUE(matchesGolden(session->screen(), golden("balvetta_about")));
}

TEST_F(BalvettaEditorTest, GoldenAfterChangesAndAudio) {
    host.dispatch(effMainsChanged, 0, 1);
    open();
    dragSlider(kWidthSlider, 100);
    click(CPoint(212, 254));  // swap
    host.effect().setParameter(kGain, 0.75f);
    host.effect().setParameter(kBalance, 0.3f);
    host.effect().setParameter(kInvertLeft, 1.0f);
    for (int i = 0; i < 20; ++i) {
        play(4, leftHeavy, mid);
        session->idle();
    }
    EXPECT_NE(valueOf(kMidSideMeterView), 0.5f);
    EXPECT_NE(valueOf(kLeftRightMeterView), 0.5f);
    EXPECT_TRUE(matchesGolden(session->screen(), golden("balvetta_playing")));
}

}  // namespace
