// The enhancer's editor pixel for pixel against committed pictures: as opened at the
// factory program, after a program change from the host, with the about panel shown and
// with mono audio lighting the meter towards M.
#include <cmath>

#include "tests/enhancer/spatiora_editor_fixture.h"
#include "tests/kit/golden_image.h"

namespace {

std::string golden(const char* name) {
    return std::string(KIV_SOURCE_DIR) + "/tests/enhancer/golden/" + name + ".png";
}

float mono(int i) {
    return 0.4f * std::sin(i * 0.031f);
}

TEST_F(SpatioraEditorTest, GoldenFactoryProgram) {
    open();
    EXPECT_TRUE(matchesGolden(session->screen(), golden("spatiora_factory")));
}

TEST_F(SpatioraEditorTest, GoldenAfterProgramChange) {
    open();
    host.dispatch(effSetProgram, 0, 8);  // "room space 1": MODE 3, emphasis 50%
    session->idle();
    EXPECT_TRUE(matchesGolden(session->screen(), golden("spatiora_room_space_1")));
}

TEST_F(SpatioraEditorTest, GoldenAboutPanel) {
    open();
    click(CPoint(147, 194));
    EXPECT_TRUE(matchesGolden(session->screen(), golden("spatiora_about")));
}

TEST_F(SpatioraEditorTest, GoldenWithMonoAudio) {
    host.dispatch(effMainsChanged, 0, 1);
    open();
    for (int i = 0; i < 20; ++i) {
        play(4, mono, mono);
        session->idle();
    }
    EXPECT_EQ(valueOf(kSpatioraMeterRow), 1.0f);
    EXPECT_TRUE(matchesGolden(session->screen(), golden("spatiora_mono_audio")));
}

}  // namespace
