// The automatic level: the envelope of the larger of mid and side sets the level
// parameter, which the program, the gain and the editor follow, without telling the host.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "analyser/auto_level.h"
#include "tests/analyser/lumaphase_test_effect.h"
#include "tests/support/test_host.h"

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

void feedHost(PluginHost& host, float left, float right, int blocks = 1) {
    StereoBuffer in(512), out(512);
    std::fill(in.left.begin(), in.left.end(), left);
    std::fill(in.right.begin(), in.right.end(), right);
    for (int b = 0; b < blocks; ++b) host.processReplacing(in.channels(), out.channels(), 512);
}

// One constant signal and the level it must settle at; display is the expected parameter text, or
// nullptr where the text is not checked.
struct SteadyCase {
    const char* name;
    float left, right;
    float level;
    const char* display;
};

void PrintTo(const SteadyCase& c, std::ostream* out) {
    *out << c.name;
}

// The envelope is half the larger peak of |L + R| and |L - R|.
const SteadyCase steadyCases[] = {
    {"full-scale mono", 1.0f, 1.0f, 0.0f, "0.000000"},
    {"full-scale side", 1.0f, -1.0f, 0.0f, "0.000000"},
    {"above full scale", 2.0f, 2.0f, 0.0f, "0.000000"},
    {"silence gives the top level", 0.0f, 0.0f, 1.0f, "36.12360"},
    {"half scale mono", 0.5f, 0.5f, static_cast<float>(std::sqrt(2.0) * 0.115f - 0.115f), nullptr},
};

class LumaphaseAutoLevel : public testing::TestWithParam<SteadyCase> {};

// The expected level follows from the envelope e as sqrt(1 / e) * 0.115 - 0.115, held within 0 to
// 1. Half-scale mono has e = 0.5 and gives about 0.048; 2.0 on both channels has e = 2 and would
// give about -0.034, so 0 is expected; silence lands on the upper limit.
TEST_P(LumaphaseAutoLevel, ZoomsToASteadySignalWithoutTellingTheHost) {
    const SteadyCase& c = GetParam();
    auto host = loadPlugin("Kiv_Lumaphase");
    ASSERT_TRUE(host);
    host->start(44100.0f, 512);
    host->setParameter(kAuto, 1.0f);
    feedHost(*host, c.left, c.right, 3);
    EXPECT_EQ(host->getParameter(kLevel), c.level);
    if (c.display) {
        EXPECT_EQ(host->text(effGetParamDisplay, kLevel), c.display);
    }
    EXPECT_TRUE(host->automation().empty());
    // Selecting the program again recalls its stored parameters, so a level changed only in the
    // running state would be lost here.
    host->dispatch(effSetProgram, 0, 0);
    EXPECT_EQ(host->getParameter(kLevel), c.level) << "the program's record follows";
}

INSTANTIATE_TEST_SUITE_P(Table, LumaphaseAutoLevel, testing::ValuesIn(steadyCases),
                         [](const testing::TestParamInfo<SteadyCase>& info) {
                             // GoogleTest allows no spaces in a test's name, and the case names
                             // contain them.
                             return testNameOf(info.param.name);
                         });

// Exactly 0.5 still counts as off. A full-scale block pulls the level to 0 when the automatic
// runs, so 0.12 afterwards means it did not. A newly loaded plug-in for each value keeps one level
// from carrying over to the next.
TEST(LumaphaseAutoLevelSwitch, RunsOnlyAboveOneHalf) {
    for (float on : {0.0f, 0.5f, 0.51f, 1.0f}) {
        auto host = loadPlugin("Kiv_Lumaphase");
        ASSERT_TRUE(host);
        host->start(44100.0f, 512);
        host->setParameter(kAuto, on);
        feedHost(*host, 1.0f, 1.0f);
        EXPECT_EQ(host->getParameter(kLevel), on > 0.5f ? 0.0f : 0.12f) << "auto " << on;
    }
}

TEST(LumaphaseAutoLevelRelease, SilenceDecaysTheEnvelopeBy089PerBlockToTheTopLevel) {
    LumaphaseEffect effect(hostAnswering(100, 512));
    effect.setParameter(kAuto, 1.0f);
    StereoBuffer full(64), silence(64), out(64);
    std::fill(full.left.begin(), full.left.end(), 1.0f);
    std::fill(full.right.begin(), full.right.end(), 1.0f);
    effect.processReplacing(full.channels(), out.channels(), 64);
    ASSERT_EQ(effect.envelope(), 1.0f);
    ASSERT_EQ(effect.getParameter(kLevel), 0.0f);

    int topBlock = 0;
    float envelope = 1.0f;
    for (int block = 1; block <= 60; ++block) {
        effect.processReplacing(silence.channels(), out.channels(), 64);
        // Repeats the release step in double and rounds to float once, since the comparison below
        // is exact. The first silent block gives 1 - 1 * 0.11 = 0.89.
        const float next = static_cast<float>(envelope - envelope * static_cast<double>(0.11f));
        ASSERT_EQ(effect.envelope(), next) << "block " << block;
        ASSERT_NEAR(next / envelope, 0.89, 1e-6);
        envelope = next;
        const float level = effect.getParameter(kLevel);
        const double zoom = 0.115f;
        // After the first silent block this is sqrt(1 / 0.89) * 0.115 - 0.115, about 0.0069; fmin
        // holds it at 1 once the envelope is small enough.
        const double expected = std::fmin(1.0, std::sqrt(1.0 / envelope) * zoom - zoom);
        ASSERT_EQ(level, static_cast<float>(expected)) << "block " << block;
        // Keeps the first block that reaches the top; the later ones stay at 1 and must not move
        // it.
        if (level == 1.0f && topBlock == 0) topBlock = block;
    }
    // 0.89^38 = 0.0119 is above the envelope 0.01064 that gives the top, 0.89^39 below.
    EXPECT_EQ(topBlock, 39);
}

TEST(LumaphaseAutoLevelRelease, EnvelopeAttacksAtOnce) {
    // The first pair holds the starting envelope, its second number being unused; the second pair
    // holds the sum and the difference.
    const std::pair<float, float> cases[][2] = {
        {{0.2f, 0.0f}, {0.1f, 0.0f}},  // m 0.1 over 0.2: released by 0.11 of the distance
        {{0.0f, 0.0f}, {0.4f, 0.6f}},  // m 0.3: taken at once
        {{0.5f, 0.5f}, {0.1f, 0.9f}},  // the larger of sum 0.9 and difference 0.5
        {{0.5f, 0.5f}, {0.9f, 0.1f}},
    };
    for (const auto& c : cases) {
        const float envelope = c[0].first, sum = c[1].first, difference = c[1].second;
        // Envelope 0.2 with sum 0.1 gives m = 0.05 and a release to 0.2 - 0.15 * 0.11 = 0.1835.
        // The last two cases swap sum and difference and must agree: m = 0.45 lies below 0.5 and
        // gives 0.4945.
        const float m = std::fmax(sum, difference) * 0.5f;
        const float expected =
            m > envelope ? m
                         : static_cast<float>(envelope - (envelope - double(m)) * double(0.11f));
        EXPECT_EQ(autoEnvelopeAfter(envelope, sum, difference), expected)
            << envelope << " " << sum << " " << difference;
    }
}

TEST(LumaphaseAutoLevelAfterBadAudio, LevelProgramAndGainStayNumbers) {
    auto host = loadPlugin("Kiv_Lumaphase");
    ASSERT_TRUE(host);
    host->start(44100.0f, 512);
    host->setParameter(kAuto, 1.0f);
    // One plug-in takes the whole sequence, so a NaN or infinity kept from one value would show
    // after the next. 3.4e38 is finite, but adding the right channel's 1.7e38 passes the largest
    // float.
    const float values[] = {1.0f, kInfinity, 0.5f, NAN, 1.0f, -kInfinity, 0.0f, 3.4e38f, 0.25f};
    for (float value : values) {
        // With the right channel at half the left, an infinite value makes the difference infinity
        // minus infinity, which is NaN.
        feedHost(*host, value, 0.5f * value);
        const float level = host->getParameter(kLevel);
        EXPECT_TRUE(std::isfinite(level)) << "after " << value;
        EXPECT_GE(level, 0.0f);
        EXPECT_LE(level, 1.0f);
        const std::string display = host->text(effGetParamDisplay, kLevel);
        EXPECT_TRUE(display != "  -oo   " && display != "  NaN   " && display != " Huge!  ")
            << display << " after " << value;
        host->dispatch(effSetProgram, 0, 0);
        EXPECT_EQ(host->getParameter(kLevel), level) << "the program's record, after " << value;
    }
    // Back to a steady full-scale signal the envelope follows again.
    feedHost(*host, 1.0f, 1.0f, 2);
    EXPECT_EQ(host->getParameter(kLevel), 0.0f);
}

// Records what the effect tells its editor.

TEST(LumaphaseAutoLevelEditor, TheLevelControlFollowsEveryBlock) {
    LumaphaseEffectWithEditor effect(hostAnswering(100, 512));
    auto* editor = RecordingEditor::replacing(effect);
    effect.setParameter(kAuto, 1.0f);
    editor->indices.clear();
    editor->values.clear();
    StereoBuffer in(64), out(64);
    std::fill(in.left.begin(), in.left.end(), 1.0f);
    std::fill(in.right.begin(), in.right.end(), 1.0f);
    for (int b = 0; b < 3; ++b) effect.processReplacing(in.channels(), out.channels(), 64);
    // One call per block is expected although the level stays at 0, so the editor is told even
    // when nothing has changed.
    EXPECT_EQ(editor->indices, (std::vector<VstInt32>{kLevel, kLevel, kLevel}));
    EXPECT_EQ(editor->values, (std::vector<float>{0.0f, 0.0f, 0.0f}));
}

}  // namespace
