// The controller's audio, bit for bit against a model of its matrix, through the built
// library as a host drives it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "tests/controller/balvetta_model.h"
#include "tests/support/model_scenario.h"

namespace {

// Runs the Kiv_Balvetta plug-in on fixed test signals and checks its output in two ways. The
// parameterised suite hands each row of nine settings to the plug-in and to a model and expects
// identical samples from both. The fixture after it changes one or two parameters at a time and
// compares each frame with a plain formula of the input. The enumerators are the parameter indices
// for both: a row lists its nine values in this order, and the fixture's tests name the parameters
// they set by them.
enum { width, gain, balance, stability, centerPos, process, phase, invertLeft, invertRight };

struct Settings {
    const char* name;
    // One value per enumerator above, in that order; the test copies exactly nine.
    float value[9];
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Settings. Without it a failing case would be printed as raw bytes.
void PrintTo(const Settings& settings, std::ostream* out) {
    *out << settings.name;
}

// Several rows sit on either side of a switching point: process is on at 0.5 and off at 0.49,
// phase swaps at 0.51 but not at 0.5, and an inversion is already on at 0.5. The bypass row moves
// the other settings away from neutral so that one leaking through would show.
const Settings settingsTable[] = {
    {"neutral", {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f, 0.0f, 0.0f, 0.0f}},
    {"mono", {0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f, 0.0f, 0.0f, 0.0f}},
    {"widest", {1.0f, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f, 0.0f, 0.0f, 0.0f}},
    {"width quarter", {0.25f, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f, 0.0f, 0.0f, 0.0f}},
    {"gain low", {0.5f, 0.0f, 0.5f, 0.5f, 0.5f, 1.0f, 0.0f, 0.0f, 0.0f}},
    {"gain high", {0.5f, 1.0f, 0.5f, 0.5f, 0.5f, 1.0f, 0.0f, 0.0f, 0.0f}},
    {"gain 6 dB", {0.5f, 0.75f, 0.5f, 0.5f, 0.5f, 1.0f, 0.0f, 0.0f, 0.0f}},
    {"balance left", {0.5f, 0.5f, 1.0f, 0.5f, 0.5f, 1.0f, 0.0f, 0.0f, 0.0f}},
    {"balance right", {0.5f, 0.5f, 0.0f, 0.5f, 0.5f, 1.0f, 0.0f, 0.0f, 0.0f}},
    {"balance 0.3", {0.5f, 0.5f, 0.3f, 0.5f, 0.5f, 1.0f, 0.0f, 0.0f, 0.0f}},
    {"stability left", {0.5f, 0.5f, 0.5f, 1.0f, 0.5f, 1.0f, 0.0f, 0.0f, 0.0f}},
    {"stability right", {0.7f, 0.5f, 0.5f, 0.0f, 0.5f, 1.0f, 0.0f, 0.0f, 0.0f}},
    {"centre left", {0.5f, 0.5f, 0.5f, 0.5f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f}},
    {"centre 0.8", {0.6f, 0.4f, 0.5f, 0.2f, 0.8f, 1.0f, 0.0f, 0.0f, 0.0f}},
    {"process at exactly 0.5", {0.3f, 0.6f, 0.5f, 0.5f, 0.5f, 0.5f, 0.0f, 0.0f, 0.0f}},
    {"bypass ignores every setting", {0.1f, 0.9f, 0.2f, 0.3f, 0.4f, 0.49f, 1.0f, 1.0f, 1.0f}},
    {"phase at exactly 0.5 keeps the channels",
     {0.6f, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f, 0.5f, 0.0f, 0.0f}},
    {"phase above 0.5 swaps", {0.6f, 0.5f, 0.4f, 0.5f, 0.5f, 1.0f, 0.51f, 0.0f, 0.0f}},
    {"-L at exactly 0.5 inverts", {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f, 0.0f, 0.5f, 0.0f}},
    {"-R inverts", {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f, 0.0f, 0.0f, 1.0f}},
    {"everything at once", {0.83f, 0.17f, 0.61f, 0.29f, 0.07f, 1.0f, 1.0f, 1.0f, 0.6f}},
    {"beyond the range", {1.5f, -0.5f, 1.2f, -0.3f, 2.0f, 7.0f, 0.0f, 0.0f, 0.0f}},
};

class BalvettaProcessing : public testing::TestWithParam<Settings> {};

TEST_P(BalvettaProcessing, MatchesTheMatrixBitForBit) {
    // The blocks add up to 1000 + 24 + 1 + 975 + 1000 = 3000 frames, the length of the signal, and
    // include one of a single frame.
    const Settings& s = GetParam();
    // Blocks of varying length, as hosts split periods.
    expectTheModelsOutput<BalvettaModel>("Kiv_Balvetta", {48000.0f, 1024},
                                         std::vector<float>(s.value, s.value + 9),
                                         {{{}, {1000, 24, 1, 975, 1000}}}, testSignal(3000, 7));
}

INSTANTIATE_TEST_SUITE_P(Settings, BalvettaProcessing, testing::ValuesIn(settingsTable),
                         [](const testing::TestParamInfo<Settings>& info) {
                             // GoogleTest takes only letters, digits and underscores in a case
                             // name, while the rows have spaces, dots and a minus sign. Names must
                             // also stay distinct after the conversion.
                             return testNameOf(info.param.name);
                         });

// What the settings mean to a listener, beyond bit-exactness.
class BalvettaSound : public testing::Test {
  protected:
    StereoBuffer run(std::initializer_list<std::pair<int, float>> settings, StereoBuffer& in) {
        return renderThrough("Kiv_Balvetta", settings, in);
    }
    StereoBuffer in = testSignal(2048, 3);
};

TEST_F(BalvettaSound, NeutralSettingsPassTheInput) {
    StereoBuffer out = run({}, in);
    for (size_t i = 0; i < in.left.size(); ++i) {
        EXPECT_NEAR(out.left[i], in.left[i], 1e-6f);
        EXPECT_NEAR(out.right[i], in.right[i], 1e-6f);
    }
}

TEST_F(BalvettaSound, WidthZeroIsMono) {
    StereoBuffer out = run({{width, 0.0f}}, in);
    for (size_t i = 0; i < in.left.size(); ++i) {
        // Exact on purpose: both channels must be the same float, while their distance from the
        // true mean may include rounding.
        EXPECT_EQ(out.left[i], out.right[i]);
        EXPECT_NEAR(out.left[i], 0.5f * (in.left[i] + in.right[i]), 1e-6f);
    }
}

TEST_F(BalvettaSound, BalanceOneSilencesTheRightAndDoublesTheLeft) {
    StereoBuffer out = run({{balance, 1.0f}}, in);
    for (size_t i = 0; i < in.left.size(); ++i) {
        EXPECT_EQ(out.right[i], 0.0f);
        EXPECT_NEAR(out.left[i], 2.0f * in.left[i], 2e-6f);
    }
}

TEST_F(BalvettaSound, StabilityOneMovesTheSideToTheLeft) {
    StereoBuffer out = run({{stability, 1.0f}}, in);
    for (size_t i = 0; i < in.left.size(); ++i) {
        // With mid = (L + R) / 2 and side = (L - R) / 2, the left becomes mid + 2 x side and the
        // right is mid alone. For L = 1 and R = 0 that is 1.5 and 0.5.
        EXPECT_NEAR(out.left[i], 1.5f * in.left[i] - 0.5f * in.right[i], 2e-6f);
        EXPECT_NEAR(out.right[i], 0.5f * (in.left[i] + in.right[i]), 1e-6f);
    }
}

TEST_F(BalvettaSound, PhaseSwapsAndInversionsFlip) {
    StereoBuffer swapped = run({{phase, 1.0f}}, in);
    StereoBuffer inverted = run({{invertLeft, 1.0f}, {invertRight, 1.0f}}, in);
    for (size_t i = 0; i < in.left.size(); ++i) {
        EXPECT_NEAR(swapped.left[i], in.right[i], 1e-6f);
        EXPECT_NEAR(swapped.right[i], in.left[i], 1e-6f);
        EXPECT_NEAR(inverted.left[i], -in.left[i], 1e-6f);
        EXPECT_NEAR(inverted.right[i], -in.right[i], 1e-6f);
    }
}

}  // namespace
