// The enhancer's audio, bit for bit against its loops written out step by step, through the
// built library as a host drives it: several blocks, so that the delay positions wrap and
// the pre-emphasis memory carries over, with settings changed between blocks.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/enhancer/spatiora_model.h"
#include "tests/support/model_scenario.h"

namespace {

// Compares the plug-in with SpatioraModel sample by sample, then with short formulas for what its
// settings do to the sound. A Scenario lists six start values in the order of this enum, so the
// enumerators are both parameter indices and positions in those lists. The scenario test hands
// them, with up to two rounds of changes, to expectTheModelsOutput, while the mode test sets up
// the plug-in and the model itself. The SpatioraSound tests use no model: they render one signal
// through run and work out the expected samples.
enum { width, baseFreq, emphasis, process, phase, mode };

struct Scenario {
    const char* name;
    // Six values in the order of the enum above: {0.6f, 0.3f, 0.4f, 1.0f, 0.5f, 0.0f} sets
    // baseFreq to 0.3 and phase to 0.5 in mode 0.
    std::vector<float> start;
    std::vector<ParameterChange> later = {};  // made between the first and the second run of blocks
    std::vector<ParameterChange> last = {};   // made between the second and the third
};

// googletest finds this by the argument's type and prints the name in failure messages, where it
// would otherwise dump the bytes of the struct.
void PrintTo(const Scenario& scenario, std::ostream* out) {
    *out << scenario.name;
}

const float nan = std::numeric_limits<float>::quiet_NaN();

const Scenario scenarios[] = {
    {"mode 0 unchanged image", {0.0f, 0.5f, 0.0f, 1.0f, 0.0f, 0.0f}, {}},
    {"mode 0 enhanced mix 1", {0.5f, 0.25f, 0.0f, 1.0f, 0.0f, 0.0f}, {}},
    {"mode 0 full width and emphasis", {1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f}, {}},
    {"mode 0 inverted at exactly 0.5", {0.6f, 0.3f, 0.4f, 1.0f, 0.5f, 0.0f}, {}},
    {"mode 0 longest delay", {0.8f, 0.0f, 0.2f, 1.0f, 0.0f, 0.0f}, {}},
    {"mode 1 flat", {0.75f, 0.4f, 0.0f, 1.0f, 0.0f, 1.0f}, {}},
    {"mode 1 emphasis half", {1.0f, 0.25f, 0.5f, 1.0f, 0.0f, 1.0f}, {}},
    {"mode 1 first difference inverted", {0.9f, 0.75f, 1.0f, 1.0f, 1.0f, 1.0f}, {}},
    {"mode 1 at exactly 1 from automation", {0.3f, 0.6f, 0.3f, 1.0f, 0.0f, 1.0f}, {}},
    {"mode 2 room space 1", {1.0f, 0.25f, 0.5f, 1.0f, 0.0f, 2.0f}, {}},
    {"mode 2 shortest delay inverted", {0.7f, 1.0f, 0.1f, 1.0f, 0.9f, 2.0f}, {}},
    {"mode 2 width zero", {0.0f, 0.1f, 0.6f, 1.0f, 0.0f, 2.0f}, {}},
    {"mode values truncate", {0.6f, 0.35f, 0.45f, 1.0f, 0.0f, 1.7f}, {{mode, 2.99f}}},
    {"negative fractions truncate to mode 0", {0.6f, 0.35f, 0.45f, 1.0f, 0.0f, -0.5f}, {}},
    {"bypass just below 0.5", {1.0f, 0.2f, 0.7f, 0.49f, 1.0f, 1.0f}, {}},
    {"bypass keeps the delay for later", {0.8f, 0.3f, 0.5f, 1.0f, 0.0f, 1.0f}, {{process, 0.0f}}},
    {"bypass then on again", {0.8f, 0.3f, 0.5f, 0.0f, 0.0f, 2.0f}, {{process, 1.0f}}},
    {"mode 1 bypassed then mode 2",
     {0.8f, 0.3f, 0.5f, 1.0f, 0.0f, 1.0f},
     {{process, 0.0f}},
     {{process, 1.0f}, {mode, 2.0f}}},
    {"mode 0 to 1 keeps the line", {0.7f, 0.3f, 0.3f, 1.0f, 0.0f, 0.0f}, {{mode, 1.0f}}},
    {"mode 1 to 2 keeps the memory", {0.7f, 0.3f, 0.3f, 1.0f, 0.0f, 1.0f}, {{mode, 2.0f}}},
    {"mode 0 to 2 to 0 reads a stale right line",
     {0.7f, 0.3f, 0.3f, 1.0f, 0.0f, 0.0f},
     {{mode, 2.0f}},
     {{mode, 0.0f}}},
    {"mode 2 to 0 to 1", {0.7f, 0.45f, 0.3f, 1.0f, 0.0f, 2.0f}, {{mode, 0.0f}}, {{mode, 1.0f}}},
    {"base frequency moved mid-stream", {0.9f, 0.2f, 0.2f, 1.0f, 0.0f, 1.0f}, {{baseFreq, 0.7f}}},
    {"width, emphasis and phase changed",
     {0.4f, 0.5f, 0.1f, 1.0f, 0.0f, 0.0f},
     {{width, 0.9f}, {emphasis, 0.8f}, {phase, 1.0f}}},
    {"beyond the range", {1.5f, 1.3f, -0.5f, 7.0f, 0.0f, 1.0f}, {{emphasis, 2.0f}}},
    {"process NaN bypasses", {0.5f, 0.5f, 0.5f, nan, 0.0f, 1.0f}, {}},
};

class SpatioraProcessing : public testing::TestWithParam<Scenario> {};

TEST_P(SpatioraProcessing, MatchesTheLoopsBitForBit) {
    const Scenario& s = GetParam();
    // As long as the three runs of blocks below: 1000 + 24 + 1 + 2047 + 1024 = 4096, 3000 + 512 +
    // 1 + 1583 = 5096 and 2500 + 100 = 2600. If a block size changes, its sum here has to follow.
    const StereoBuffer in = testSignal(4096 + 5096 + 2600, 11);
    expectTheModelsOutput<SpatioraModel>(
        "Kiv_Spatiora", {44100.0f, 4096}, s.start,
        {{{}, {1000, 24, 1, 2047, 1024}}, {s.later, {3000, 512, 1, 1583}}, {s.last, {2500, 100}}},
        in);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, SpatioraProcessing, testing::ValuesIn(scenarios),
                         [](const testing::TestParamInfo<Scenario>& info) {
                             // googletest takes only letters, digits and underscores in these
                             // names and no duplicates, while the scenario names hold spaces and
                             // commas.
                             return testNameOf(info.param.name);
                         });

// Mode values that name no loop run the nearest one instead of leaving the output unset.
TEST(SpatioraModes, ValuesBeyondTheLoopsRunTheNearestLoop) {
    const float inf = std::numeric_limits<float>::infinity();
    // Each pair is the mode given to the plug-in and the mode the model runs in its place. 1e9f
    // still fits a 32-bit int, but 3e38f and the infinities do not, and converting those directly
    // would be undefined.
    const std::pair<float, float> cases[] = {
        {-1.0f, 0.0f}, {-7.5f, 0.0f}, {-inf, 0.0f}, {nan, 0.0f},
        {3.0f, 2.0f},  {1e9f, 2.0f},  {inf, 2.0f},  {3e38f, 2.0f},
    };
    const size_t frames = 2048;
    StereoBuffer in = testSignal(frames, 5);
    for (const auto& c : cases) {
        auto host = loadPlugin("Kiv_Spatiora");
        ASSERT_TRUE(host);
        host->start(44100.0f, 1024);
        SpatioraModel model;
        const float settings[6] = {0.9f, 0.6f, 0.4f, 1.0f, 0.0f, c.first};
        for (int i = 0; i < 6; ++i) {
            host->setParameter(i, settings[i]);
            // Only the mode differs between the two: for 3.0 the plug-in gets 3.0 and the model
            // 2.0.
            model.set(i, i == mode ? c.second : settings[i]);
        }
        StereoBuffer out(frames), expected(frames);
        // A value the loop must overwrite.
        std::fill(out.left.begin(), out.left.end(), 123.0f);
        std::fill(out.right.begin(), out.right.end(), 123.0f);
        size_t start = 0;
        runBlocks(*host, model, in, start, {1024, 1024}, false, out, expected);
        // Vector equality compares the floats with ==, so there is no tolerance, and a NaN in the
        // output fails even against a NaN.
        EXPECT_EQ(out.left, expected.left) << "mode " << c.first;
        EXPECT_EQ(out.right, expected.right) << "mode " << c.first;
    }
}

// What the settings mean to a listener, beyond bit-exactness.
class SpatioraSound : public testing::Test {
  protected:
    StereoBuffer run(std::initializer_list<std::pair<int, float>> settings) {
        return renderThrough("Kiv_Spatiora", settings, in);
    }
    // googletest makes a new fixture object for each test, so no test sees an input that another
    // has touched.
    StereoBuffer in = testSignal(4096, 3);
};

TEST_F(SpatioraSound, WidthZeroPassesTheInputInEveryMode) {
    for (float m : {0.0f, 1.0f, 2.0f}) {
        // Emphasis has to be 0 as well, because it widens the image by itself even at width 0, as
        // the next test shows.
        StereoBuffer out = run({{width, 0.0f}, {emphasis, 0.0f}, {mode, m}});
        for (size_t i = 0; i < in.left.size(); ++i) {
            // ASSERT stops at the first wrong frame instead of reporting thousands; the tolerance
            // leaves room for rounding in the arithmetic.
            ASSERT_NEAR(out.left[i], in.left[i], 1e-6f) << "mode " << m << " frame " << i;
            ASSERT_NEAR(out.right[i], in.right[i], 1e-6f) << "mode " << m << " frame " << i;
        }
    }
}

TEST_F(SpatioraSound, FullEmphasisInMode0QuadruplesTheSide) {
    StereoBuffer out = run({{width, 0.0f}, {emphasis, 1.0f}, {mode, 0.0f}});
    for (size_t i = 0; i < in.left.size(); ++i) {
        // Left is mid + side and right is mid - side. With 0.5 and 0.25, mid is 0.375 and side
        // 0.125, so four times the side gives 0.875 and -0.125.
        const float mid = 0.5f * (in.left[i] + in.right[i]);
        const float side = 0.5f * (in.left[i] - in.right[i]);
        ASSERT_NEAR(out.left[i], mid + 4 * side, 2e-6f);
        ASSERT_NEAR(out.right[i], mid - 4 * side, 2e-6f);
    }
}

TEST_F(SpatioraSound, Mode1AddsTheDelayedMonoSumToTheLeftAndTakesItFromTheRight) {
    // 1000 Hz: 44 samples; width 1: gain 0.64.
    StereoBuffer out = run({{width, 1.0f}, {baseFreq, 1.0f}, {emphasis, 0.0f}, {mode, 1.0f}});
    for (size_t i = 0; i < in.left.size(); ++i) {
        // 44100 / 1000 is 44.1, which is cut to 44 whole samples. Frame 44 is the first to hear
        // frame 0; before it the delay line is still silent.
        const float delayed = i >= 44 ? in.left[i - 44] + in.right[i - 44] : 0.0f;
        ASSERT_NEAR(out.left[i], in.left[i] + 0.64f * delayed, 2e-6f) << i;
        ASSERT_NEAR(out.right[i], in.right[i] - 0.64f * delayed, 2e-6f) << i;
    }
}

TEST_F(SpatioraSound, ProcessOffPassesTheInputWhateverTheSettings) {
    StereoBuffer out = run({{width, 1.0f}, {emphasis, 1.0f}, {process, 0.0f}, {mode, 2.0f}});
    // Compared exactly, since a bypassed sample must not pass through any arithmetic that rounds.
    EXPECT_EQ(out.left, in.left);
    EXPECT_EQ(out.right, in.right);
}

}  // namespace
