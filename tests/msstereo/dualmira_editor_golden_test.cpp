// The M-S plug-in's editor pixel for pixel against committed pictures: as opened at the
// factory program, after the host changes to "mono", with the about panel shown and with
// mono audio lighting the meter towards M.
#include <cmath>

#include "tests/kit/golden_image.h"
#include "tests/msstereo/dualmira_editor_fixture.h"

namespace {

std::string golden(const char* name) {
    return std::string(KIV_SOURCE_DIR) + "/tests/msstereo/golden/" + name + ".png";
}

float mono(int i) {
    return 0.4f * std::sin(i * 0.031f);
}

TEST_F(DualmiraEditorTest, GoldenFactoryProgram) {
    open();
    EXPECT_TRUE(matchesGolden(session->screen(), golden("dualmira_factory")));
}

TEST_F(DualmiraEditorTest, GoldenAfterProgramChange) {
    host.dispatch(effSetProgram, 0, 14);  // "guitar 3": width 100%
    open();
    host.dispatch(effSetProgram, 0, 0);  // "mono": the width handle to the right end
    session->idle();
    EXPECT_TRUE(matchesGolden(session->screen(), golden("dualmira_mono")));
}

TEST_F(DualmiraEditorTest, GoldenAboutPanel) {
    open();
    click(CPoint(147, 192));
    EXPECT_TRUE(matchesGolden(session->screen(), golden("dualmira_about")));
}

TEST_F(DualmiraEditorTest, GoldenWithMonoAudio) {
    host.dispatch(effMainsChanged, 0, 1);
    open();
    for (int i = 0; i < 20; ++i) {
        play(4, mono, mono);
        session->idle();
    }
    EXPECT_EQ(valueOf(kDualmiraMeterRow), 1.0f);
    EXPECT_TRUE(matchesGolden(session->screen(), golden("dualmira_mono_audio")));
}

}  // namespace
