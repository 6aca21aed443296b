// The analyser's parameters and programs as a host sees them.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/test_host.h"

namespace {

TEST(LumaphaseParameters, NamesAndLabelsAreWrittenInFull) {
    const char* const names[] = {"level", "auto", "hold", "LR/SM"};
    const char* const labels[] = {"    dB   ", "         ", "         ", "         "};
    auto host = loadPlugin("Kiv_Lumaphase");
    ASSERT_TRUE(host);
    for (VstInt32 i = 0; i < 4; ++i) {
        EXPECT_EQ(host->text(effGetParamName, i), names[i]);
        EXPECT_EQ(host->text(effGetParamLabel, i), labels[i]);
    }
    EXPECT_EQ(host->text(effGetParamLabel, 0).size(), 9u);
}

struct DisplayCase {
    VstInt32 index;
    float value;
    const char* text;
};

// The level shows its gain, value x value x 63 + 1, in dB; the switches their values.
const DisplayCase displayCases[] = {
    {0, 0.12f, "5.607924"}, {0, 0.0f, "0.000000"},  {0, 1.0f, "36.12360"}, {0, 0.5f, "24.48029"},
    {0, -1.0f, "36.12360"}, {0, 2.0f, "48.06241"},  {0, NAN, "  -oo   "},  {0, 1e30f, " Huge!  "},
    {1, 0.0f, "0.000000"},  {1, 1.0f, "1.000000"},  {2, 0.5f, "0.500000"}, {2, 0.001f, "0.001000"},
    {3, 0.3f, "0.300000"},  {3, -1.0f, "-1.00000"}, {3, NAN, "  NaN   "},  {1, 100.0f, "100.0000"},
};

TEST(LumaphaseParameters, HostDisplaysShowGainInDecibelsAndSwitchValues) {
    auto host = loadPlugin("Kiv_Lumaphase");
    ASSERT_TRUE(host);
    for (const auto& c : displayCases) {
        host->setParameter(c.index, c.value);
        EXPECT_EQ(host->text(effGetParamDisplay, c.index), c.text)
            << "parameter " << c.index << " at " << c.value;
    }
}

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
    host->dispatch(effSetProgram, 0, 0);
    EXPECT_EQ(host->getParameter(3), 0.0f);
    EXPECT_EQ(host->text(effGetParamDisplay, 0), "5.607924");
    host->dispatch(effSetProgram, 0, 7);
    EXPECT_EQ(host->getParameter(0), 1.0f);
    EXPECT_EQ(host->getParameter(3), 1.0f);
    EXPECT_EQ(host->text(effGetParamDisplay, 0), "36.12360");
}

}  // namespace
