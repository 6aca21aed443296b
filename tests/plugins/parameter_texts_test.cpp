// What every plug-in tells a host of its parameters, through the built libraries as a host
// loads them: each parameter's name and label written in full, and the display text of
// values, which shows the numbers the effect derives (the gain of the delayed part in
// percent, frequencies in Hz, gains in dB) or the value as stored.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/support/test_host.h"

namespace {

struct NamingCase {
    const char* library;
    VstInt32 index;
    const char* name;
    const char* label;
};

const NamingCase namings[] = {
    {"Kiv_Lumaphase", 0, "level", "    dB   "},
    {"Kiv_Lumaphase", 1, "auto", "         "},
    {"Kiv_Lumaphase", 2, "hold", "         "},
    {"Kiv_Lumaphase", 3, "LR/SM", "         "},
    {"Kiv_Spatiora", 0, "width", "    dB   "},
    {"Kiv_Spatiora", 1, "baseFreq", "    Hz   "},
    {"Kiv_Spatiora", 2, "emphasis", "         "},
    {"Kiv_Spatiora", 3, "process", "         "},
    {"Kiv_Spatiora", 4, "phase", "         "},
    {"Kiv_Spatiora", 5, "mode", "         "},
    {"Kiv_Balvetta", 0, "width", "    %   "},
    {"Kiv_Balvetta", 1, "gain", "   dB   "},
    {"Kiv_Balvetta", 2, "balance", "       "},
    {"Kiv_Balvetta", 3, "stability", "         "},
    {"Kiv_Balvetta", 4, "centerPos", "         "},
    {"Kiv_Balvetta", 5, "process", "         "},
    {"Kiv_Balvetta", 6, "phase", "         "},
    {"Kiv_Balvetta", 7, "-L", "    "},
    {"Kiv_Balvetta", 8, "-R", "    "},
    {"Kiv_Dualmira", 0, "width", "    dB   "},
    {"Kiv_Dualmira", 1, "baseFreq", "    Hz   "},
    {"Kiv_Dualmira", 2, "emphasis", "         "},
    {"Kiv_Dualmira", 3, "process", "         "},
    {"Kiv_Dualmira", 4, "phase", "         "},
};

TEST(ParameterTexts, NamesAndLabelsAreWrittenInFull) {
    for (const NamingCase& c : namings) {
        auto host = loadPlugin(c.library);
        ASSERT_TRUE(host);
        EXPECT_EQ(host->text(effGetParamName, c.index), c.name) << c.library << " " << c.index;
        EXPECT_EQ(host->text(effGetParamLabel, c.index), c.label) << c.library << " " << c.index;
    }
}

struct DisplayCase {
    const char* library;
    VstInt32 index;
    float value;
    const char* text;
};

const float nan = std::numeric_limits<float>::quiet_NaN();

const DisplayCase displays[] = {
    // The analyser's level shows its gain, value x value x 63 + 1, in dB; the switches their
    // values.
    {"Kiv_Lumaphase", 0, 0.12f, "5.607924"},
    {"Kiv_Lumaphase", 0, 0.0f, "0.000000"},
    {"Kiv_Lumaphase", 0, 1.0f, "36.12360"},
    {"Kiv_Lumaphase", 0, 0.5f, "24.48029"},
    {"Kiv_Lumaphase", 0, -1.0f, "36.12360"},
    {"Kiv_Lumaphase", 0, 2.0f, "48.06241"},
    {"Kiv_Lumaphase", 0, nan, "  -oo   "},
    {"Kiv_Lumaphase", 0, 1e30f, " Huge!  "},
    {"Kiv_Lumaphase", 1, 0.0f, "0.000000"},
    {"Kiv_Lumaphase", 1, 1.0f, "1.000000"},
    {"Kiv_Lumaphase", 2, 0.5f, "0.500000"},
    {"Kiv_Lumaphase", 2, 0.001f, "0.001000"},
    {"Kiv_Lumaphase", 3, 0.3f, "0.300000"},
    {"Kiv_Lumaphase", 3, -1.0f, "-1.00000"},
    {"Kiv_Lumaphase", 3, nan, "  NaN   "},
    {"Kiv_Lumaphase", 1, 100.0f, "100.0000"},
    // The enhancer: the delayed part's gain in percent, the base frequency in Hz.
    {"Kiv_Spatiora", 0, 0.5f, "50.00000"},
    {"Kiv_Spatiora", 0, 1.0f, "200.0000"},
    {"Kiv_Spatiora", 0, 0.0f, "0.000000"},
    {"Kiv_Spatiora", 0, 0.25f, "12.50000"},
    {"Kiv_Spatiora", 1, 0.0f, "20.00000"},
    {"Kiv_Spatiora", 1, 0.5f, "265.0000"},
    {"Kiv_Spatiora", 1, 1.0f, "1000.000"},
    {"Kiv_Spatiora", 1, 0.25f, "81.25000"},
    {"Kiv_Spatiora", 2, 0.25f, "0.250000"},
    {"Kiv_Spatiora", 3, 1.0f, "1.000000"},
    {"Kiv_Spatiora", 4, 0.5f, "0.500000"},
    {"Kiv_Spatiora", 5, 2.0f, "2.000000"},
    {"Kiv_Spatiora", 5, 1.0f, "1.000000"},
    // The controller: width, gain in dB, balance, stability and centre as their factors.
    {"Kiv_Balvetta", 0, 0.5f, "50.00000"},
    {"Kiv_Balvetta", 0, 0.25f, "12.50000"},
    {"Kiv_Balvetta", 0, 1.0f, "200.0000"},
    {"Kiv_Balvetta", 0, 0.0f, "0.000000"},
    {"Kiv_Balvetta", 1, 0.5f, "0.000000"},
    {"Kiv_Balvetta", 1, 0.75f, "6.000000"},
    {"Kiv_Balvetta", 1, 0.0f, "-12.0000"},
    {"Kiv_Balvetta", 1, 1.0f, "12.00000"},
    {"Kiv_Balvetta", 2, 0.5f, "1.000000"},
    {"Kiv_Balvetta", 2, 0.0f, "0.000000"},
    {"Kiv_Balvetta", 2, 1.0f, "2.000000"},
    {"Kiv_Balvetta", 3, 0.25f, "0.500000"},
    {"Kiv_Balvetta", 4, 0.5f, "1.000000"},
    {"Kiv_Balvetta", 4, 0.0f, "0.500000"},
    {"Kiv_Balvetta", 4, 1.0f, "1.500000"},
    {"Kiv_Balvetta", 5, 0.5f, "0.500000"},
    {"Kiv_Balvetta", 6, 1.0f, "1.000000"},
    {"Kiv_Balvetta", 7, 0.0f, "0.000000"},
    {"Kiv_Balvetta", 8, 0.3f, "0.300000"},
    {"Kiv_Balvetta", 0, nan, "  NaN   "},
    {"Kiv_Balvetta", 1, 1e30f, " Huge!  "},
    // The M-S plug-in: as the enhancer.
    {"Kiv_Dualmira", 0, 0.5f, "50.00000"},
    {"Kiv_Dualmira", 0, 1.0f, "200.0000"},
    {"Kiv_Dualmira", 0, 0.0f, "0.000000"},
    {"Kiv_Dualmira", 1, 0.0f, "20.00000"},
    {"Kiv_Dualmira", 1, 0.5f, "265.0000"},
    {"Kiv_Dualmira", 1, 1.0f, "1000.000"},
    {"Kiv_Dualmira", 2, 0.25f, "0.250000"},
    {"Kiv_Dualmira", 3, 0.0f, "0.000000"},
    {"Kiv_Dualmira", 4, 1.0f, "1.000000"},
};

TEST(ParameterTexts, HostDisplaysShowTheDerivedNumbers) {
    for (const DisplayCase& c : displays) {
        auto host = loadPlugin(c.library);
        ASSERT_TRUE(host);
        host->setParameter(c.index, c.value);
        EXPECT_EQ(host->text(effGetParamDisplay, c.index), c.text)
            << c.library << " parameter " << c.index << " at " << c.value;
    }
}

}  // namespace
