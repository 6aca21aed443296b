// The analyser's parameters and programs as a host sees them.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/test_host.h"

namespace {

// Loads the plugin as a host would and checks through the dispatcher that its sixteen programs
// start alike and then keep their values apart.
TEST(LumaphasePrograms, AllSixteenStartAsTheDefaultRecord) {
    auto host = loadPlugin("Kiv_Lumaphase");
    ASSERT_TRUE(host);
    const float defaults[4] = {0.12f, 0.0f, 0.0f, 0.0f};
    for (VstInt32 program = 0; program < 16; ++program) {
        host->dispatch(effSetProgram, 0, program);
        EXPECT_EQ(host->text(effGetProgramName), "init") << "program " << program;
        for (VstInt32 i = 0; i < 4; ++i) EXPECT_EQ(host->getParameter(i), defaults[i]);
        EXPECT_EQ(host->text(effGetParamDisplay, 0), "5.607924");
    }
}

TEST(LumaphasePrograms, EachProgramKeepsItsOwnValuesAndGain) {
    auto host = loadPlugin("Kiv_Lumaphase");
    ASSERT_TRUE(host);
    host->dispatch(effSetProgram, 0, 7);
    host->setParameter(0, 1.0f);
    host->setParameter(3, 1.0f);
    // Program 0 must still show its defaults after program 7 was edited. Going back to 7 then
    // proves that its values were stored, and the display text that the gain follows the selected
    // program.
    host->dispatch(effSetProgram, 0, 0);
    EXPECT_EQ(host->getParameter(3), 0.0f);
    EXPECT_EQ(host->text(effGetParamDisplay, 0), "5.607924");
    host->dispatch(effSetProgram, 0, 7);
    EXPECT_EQ(host->getParameter(0), 1.0f);
    EXPECT_EQ(host->getParameter(3), 1.0f);
    EXPECT_EQ(host->text(effGetParamDisplay, 0), "36.12360");
}

}  // namespace
