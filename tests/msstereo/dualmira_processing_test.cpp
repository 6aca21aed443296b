// The M-S plug-in's audio, bit for bit against its loop written out step by step, through
// the built library as a host drives it: several blocks, so that the delay positions wrap
// and the pre-emphasis memory carries over, with settings changed between blocks.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/msstereo/dualmira_model.h"
#include "tests/support/model_scenario.h"

namespace {

// Positions in Scenario::start and the indices given to the plug-in, so the order must match the
// plug-in's own parameters.
enum { width, baseFreq, emphasis, process, phase };

struct Scenario {
    // Also becomes part of the test's name, so it has to be unique among the scenarios.
    const char* name;
    std::vector<float> start;
    std::vector<ParameterChange> later = {};  // made between the first and the second run of blocks
};

// GoogleTest finds this by overload and prints the name when a case fails, rather than the raw
// bytes of the struct.
void PrintTo(const Scenario& scenario, std::ostream* out) {
    *out << scenario.name;
}

// The switches count as on from 0.5 upwards, so 0.5 inverts the phase and 0.49 stops processing;
// NaN fails that comparison and gives mono as well.
const Scenario scenarios[] = {
    {"init", {0.5f, 0.5f, 0.5f, 1.0f, 0.0f}},
    {"mono program", {0.0f, 0.5f, 0.0f, 1.0f, 0.0f}},
    {"full width flat", {1.0f, 0.5f, 0.0f, 1.0f, 0.0f}},
    {"full width first difference", {1.0f, 0.75f, 1.0f, 1.0f, 0.0f}},
    {"phase at exactly 0.5", {0.8f, 0.3f, 0.4f, 1.0f, 0.5f}},
    {"longest delay at the limit", {0.9f, 0.0f, 0.6f, 1.0f, 0.0f}},
    {"shortest delay", {0.7f, 1.0f, 0.2f, 1.0f, 0.0f}},
    {"process just below 0.5 is mono", {1.0f, 0.3f, 0.5f, 0.49f, 1.0f}},
    {"process off then on keeps the line", {0.9f, 0.2f, 0.3f, 0.0f, 0.0f}, {{process, 1.0f}}},
    {"process on then off", {0.9f, 0.2f, 0.3f, 1.0f, 0.0f}, {{process, 0.0f}}},
    {"base frequency moved mid-stream", {0.75f, 0.25f, 0.25f, 1.0f, 0.0f}, {{baseFreq, 0.6f}}},
    {"phase and emphasis changed",
     {0.6f, 0.4f, 0.1f, 1.0f, 0.0f},
     {{phase, 1.0f}, {emphasis, 0.9f}, {width, 0.3f}}},
    {"beyond the range", {1.5f, 1.3f, -0.5f, 7.0f, 0.0f}, {{emphasis, 2.0f}}},
    {"process NaN is mono", {0.5f, 0.5f, 0.5f, std::numeric_limits<float>::quiet_NaN(), 0.0f}},
};

class DualmiraProcessing : public testing::TestWithParam<Scenario> {};

TEST_P(DualmiraProcessing, MatchesTheLoopBitForBit) {
    const Scenario& s = GetParam();
    // The lengths are the sums of the block sizes below: 1000 + 24 + 1 + 1575 and 2048 + 7 + 1145.
    // Together they pass the end of the model's 2048-sample line twice.
    const StereoBuffer in = testSignal(2600 + 3200, 13);
    expectTheModelsOutput<DualmiraModel>("Kiv_Dualmira", {44100.0f, 2048}, s.start,
                                         {{{}, {1000, 24, 1, 1575}}, {s.later, {2048, 7, 1145}}},
                                         in);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, DualmiraProcessing, testing::ValuesIn(scenarios),
                         [](const testing::TestParamInfo<Scenario>& info) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, while the scenario names hold spaces and a dot.
                             return testNameOf(info.param.name);
                         });

// What the settings mean to a listener, beyond bit-exactness.
class DualmiraSound : public testing::Test {
  protected:
    // Parameters not listed keep their opening values; the 166-sample delay tested below relies on
    // base frequency staying at 0.5.
    StereoBuffer run(std::initializer_list<std::pair<int, float>> settings) {
        return renderThrough("Kiv_Dualmira", settings, in);
    }
    StereoBuffer in = testSignal(4096, 3);
};

TEST_F(DualmiraSound, ProcessOffOrWidthZeroGiveTheMonoSumOnBothSides) {
    for (const auto& settings :
         {std::initializer_list<std::pair<int, float>>{{process, 0.0f}}, {{width, 0.0f}}}) {
        StereoBuffer out = run(settings);
        for (size_t i = 0; i < in.left.size(); ++i) {
            // Added in double and rounded once, which is what allows an exact comparison.
            const float mono = static_cast<float>((double(in.left[i]) + in.right[i]) * 0.5);
            ASSERT_EQ(out.left[i], mono) << i;
            ASSERT_EQ(out.right[i], mono) << i;
        }
    }
}

// Full width has the factor 2. The delayed sum is added on the left and subtracted on the right,
// and phase swaps the two signs.
TEST_F(DualmiraSound, FullWidthAddsTwiceTheDelayedMonoSum) {
    // 265 Hz: 166 samples.
    for (float inverted : {0.0f, 1.0f}) {
        StereoBuffer out = run({{width, 1.0f}, {emphasis, 0.0f}, {phase, inverted}});
        const float sign = inverted ? -1.0f : 1.0f;
        for (size_t i = 0; i < in.left.size(); ++i) {
            const float mono = 0.5f * (in.left[i] + in.right[i]);
            // The first 166 frames have nothing delayed yet, as the line starts out silent.
            const float delayed = i >= 166 ? 0.5f * (in.left[i - 166] + in.right[i - 166]) : 0.0f;
            // This sum is worked out in float and rounds differently from the plug-in, hence the
            // tolerance.
            ASSERT_NEAR(out.left[i], mono + sign * 2 * delayed, 2e-6f) << i;
            ASSERT_NEAR(out.right[i], mono - sign * 2 * delayed, 2e-6f) << i;
        }
    }
}

}  // namespace
