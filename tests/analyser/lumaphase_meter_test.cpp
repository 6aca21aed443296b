// The bar meters' series as the open editor receives them: bars that rise and fall,
// left/right against side/mid, held peaks and their 61-block hold, the overload labels,
// and the display delay of the rings.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/analyser/lumaphase_test_effect.h"

namespace {

// Feeds constant levels to an analyser block by block and checks what its meters, peak readouts
// and labels are told, or what the effect stores in its rings. In the main fixture, block()
// empties the call log and processes one block, so shown() and labelColour() answer for that block
// alone. The table-driven suites build a new analyser for each case, since bars, held peaks and
// ring slots carry over from block to block. Many checks compare floats exactly, so the expected
// values must be rounded the way the effect rounds them.
constexpr float kInfinity = std::numeric_limits<float>::infinity();

bool sameColour(ViewColour a, ViewColour b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

class LumaphaseMeters : public testing::Test {
  protected:
    // One block, then what meter 1 and its readout and label were given in it.
    void block(float left, float right, VstInt32 frames = 64) {
        // Without this, shown() could return a value from an earlier block when the latest one
        // makes no such call. With it the answer is then NaN, which fails an equality check.
        analyser.views.calls.clear();
        analyser.feed(left, right, 1, frames);
    }
    float shown(const char* operation) const { return analyser.views.last(operation); }
    ViewColour labelColour(const char* label) const {
        const auto calls = analyser.views.callsTo(std::string(label) + ".setFontColor");
        return calls.empty() ? ViewColour{0, 0, 0} : calls.back().colour;
    }

    OpenAnalyser analyser;  // latency 100 in blocks of 512: shown in the block measured
};

TEST_F(LumaphaseMeters, BarsFallByAFixedStepPerBlockAndStopAtZero) {
    block(0.25f, 0.25f);
    float expected = 0.5f;  // the square root of the peak 0.25
    EXPECT_EQ(shown("meter1.setPeak"), expected);
    int blocks = 0;
    while (expected > 0.0f) {
        block(0.0f, 0.0f);
        // Each step starts from the rounded result of the one before. A direct 0.5 - n * 0.0125
        // could differ in the last bits and fail the exact checks.
        const float next = static_cast<float>(static_cast<double>(expected) - 0.0125f);
        expected = next >= 0.0f ? next : 0.0f;
        ASSERT_EQ(shown("meter1.setPeak"), expected) << "block " << blocks;
        ASSERT_EQ(shown("meter2.setPeak"), expected) << "block " << blocks;
        ASSERT_LT(++blocks, 100);
    }
    // 40 steps of 0.0125, and one more for what the rounding of each step leaves.
    EXPECT_GE(blocks, 40);
    EXPECT_LE(blocks, 41);
    // One more silent block shows that the bar rests at zero instead of going on to -0.0125.
    block(0.0f, 0.0f);
    EXPECT_EQ(shown("meter1.setPeak"), 0.0f);
    EXPECT_EQ(shown("meter1.setValue"), 0.0f);
}

struct ModeCase {
    const char* name;
    float stereoMode;
    float left, right;
    bool meanHalfWay;  // meter 1's mean bar rises half way per block
    // Means and peaks are bar positions, the square roots of the levels, while held values are the
    // levels themselves: 0.64 is held as 0.64 and drawn as 0.8.
    float mean1, mean2, peak1, peak2, held1, held2;
};

void PrintTo(const ModeCase& c, std::ostream* out) {
    *out << c.name;
}

// Levels 0.5 and 0.3 give side 0.1 and mid 0.4. With the left channel inverted they give 0.4 and
// 0.1, so the same two roots serve that case with the meters swapped.
const float kRoot01 = std::sqrt(0.1f), kRoot04 = std::sqrt(0.4f);

// Left/right: meter 1's mean rises half way per block, meter 2's jumps. Side/mid (from
// 0.5): side = |L - R| / 2 and mid = |L + R| / 2 in bar units, both jumping.
const ModeCase modeCases[] = {
    {"left and right", 0.0f, 0.25f, 0.64f, true, 0.5f, 0.8f, 0.5f, 0.8f, 0.25f, 0.64f},
    {"just below side and mid", 0.49f, 0.25f, 0.64f, true, 0.5f, 0.8f, 0.5f, 0.8f, 0.25f, 0.64f},
    {"NaN is left and right", NAN, 0.25f, 0.64f, true, 0.5f, 0.8f, 0.5f, 0.8f, 0.25f, 0.64f},
    {"side and mid from 0.5", 0.5f, 0.5f, 0.3f, false, kRoot01, kRoot04, kRoot01, kRoot04, 0.1f,
     0.4f},
    {"side and mid", 1.0f, 0.5f, 0.3f, false, kRoot01, kRoot04, kRoot01, kRoot04, 0.1f, 0.4f},
    {"side and mid of an inverted signal", 1.0f, -0.5f, 0.3f, false, kRoot04, kRoot01, kRoot04,
     kRoot01, 0.4f, 0.1f},
};

// A bar that does not rise falls, so under a steady level it jumps up, falls one step,
// jumps up again.
float jumping(float level, int block) {
    // Holds for the three blocks the test feeds: a level of 0.5 gives 0.5, 0.4875, 0.5. In a
    // fourth block the bar would fall again.
    return block == 1 ? level - 0.0125f : level;
}

class LumaphaseMeterModes : public testing::TestWithParam<ModeCase> {};

TEST_P(LumaphaseMeterModes, MeasureTheirChannels) {
    const ModeCase& c = GetParam();
    OpenAnalyser analyser;
    analyser.effect.setParameter(kStereoMode, c.stereoMode);
    // An empty bar covers half of the remaining way in each block: towards 0.5 it shows 0.25,
    // 0.375 and 0.4375. It is still rising in all three, so no falling step enters here.
    const float halfWay[] = {c.mean1 / 2, c.mean1 * 3 / 4, c.mean1 * 7 / 8};
    for (int b = 0; b < 3; ++b) {
        analyser.views.calls.clear();
        analyser.feed(c.left, c.right);
        const RecordingViews& v = analyser.views;
        const float mean1 = c.meanHalfWay ? halfWay[b] : jumping(c.mean1, b);
        EXPECT_NEAR(v.last("meter1.setValue"), mean1, 2e-6) << "block " << b;
        EXPECT_NEAR(v.last("meter2.setValue"), jumping(c.mean2, b), 2e-6) << "block " << b;
        EXPECT_NEAR(v.last("meter1.setPeak"), jumping(c.peak1, b), 2e-6) << "block " << b;
        EXPECT_NEAR(v.last("meter2.setPeak"), jumping(c.peak2, b), 2e-6) << "block " << b;
        // A held peak does not fall with the bars, so the readouts and hold marks are expected to
        // be the same in each of the three blocks.
        EXPECT_NEAR(v.last("readout1.setValue"), c.held1, 2e-6);
        EXPECT_NEAR(v.last("readout2.setValue"), c.held2, 2e-6);
        EXPECT_NEAR(v.last("meter1.setHold"), std::sqrt(c.held1), 2e-6);
        EXPECT_NEAR(v.last("meter2.setHold"), std::sqrt(c.held2), 2e-6);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, LumaphaseMeterModes, testing::ValuesIn(modeCases),
                         [](const testing::TestParamInfo<ModeCase>& info) {
                             // GoogleTest does not accept spaces in test names, so the readable
                             // case names have to be converted.
                             return testNameOf(info.param.name);
                         });

// The peak arrives in block k and is still shown in block k + 61; block k + 62 is the first that
// can replace it with something smaller. The 0.5 at k + 30 is neither shown nor remembered, so
// what follows 0.9 is the current 0.1.
TEST_F(LumaphaseMeters, HeldPeakStandsSixtyOneBlocksThenGivesWayToAnySmallerPeak) {
    block(0.9f, 0.0f);
    for (int k = 1; k <= 61; ++k) {
        block(k == 30 ? 0.5f : 0.1f, 0.0f);  // a smaller peak on the way replaces nothing
        ASSERT_EQ(shown("readout1.setValue"), 0.9f) << "block k + " << k;
        ASSERT_EQ(shown("meter1.setHold"), std::sqrt(0.9f)) << "block k + " << k;
    }
    block(0.1f, 0.0f);
    EXPECT_EQ(shown("readout1.setValue"), 0.1f) << "block k + 62";
    // The count starts again from zero with the replacement, which gives the smaller peak a full
    // hold of its own.
    EXPECT_EQ(analyser.effect.meters().holdCount1, 0);
    block(0.05f, 0.0f);
    EXPECT_EQ(shown("readout1.setValue"), 0.1f) << "and the new one is held in turn";
}

TEST_F(LumaphaseMeters, ALargerPeakReplacesTheHeldOneAndStartsItsHoldAgain) {
    block(0.0f, 0.5f);
    for (int k = 1; k < 20; ++k) block(0.0f, 0.2f);
    // This comes 20 blocks after the 0.5. If the hold were not started again, 0.8 would give way
    // 42 blocks from here instead of 62.
    block(0.0f, 0.8f);
    EXPECT_EQ(shown("readout2.setValue"), 0.8f);
    for (int k = 1; k <= 61; ++k) {
        block(0.0f, 0.2f);
        ASSERT_EQ(shown("readout2.setValue"), 0.8f) << "block k + " << k;
    }
    block(0.0f, 0.2f);
    EXPECT_EQ(shown("readout2.setValue"), 0.2f);
    EXPECT_EQ(shown("readout1.setValue"), 0.0f);
}

TEST_F(LumaphaseMeters, LabelsTurnRedWhileTheHeldPeakIsAboveFullScale) {
    // The overload limit is exclusive: a held peak of 1.0 keeps the normal colour and 1.5 does
    // not.
    block(1.0f, 1.5f);
    EXPECT_TRUE(sameColour(labelColour("label1"), kLabelColour)) << "exactly full scale";
    EXPECT_TRUE(sameColour(labelColour("label2"), kOverloadColour));
    for (int k = 1; k <= 61; ++k) {
        // The signal is already below full scale here, so a red label can only come from the held
        // 1.5. It turns back in block k + 62, when 0.5 takes over.
        block(0.5f, 0.5f);
        ASSERT_TRUE(sameColour(labelColour("label2"), kOverloadColour)) << "block k + " << k;
    }
    block(0.5f, 0.5f);
    EXPECT_TRUE(sameColour(labelColour("label2"), kLabelColour));
    EXPECT_TRUE(sameColour(labelColour("label1"), kLabelColour));
}

TEST_F(LumaphaseMeters, SeriesHoldStillWhileTheEditorIsClosed) {
    const LumaphaseEffect& effect = analyser.effect;
    // The delay is zero blocks in this fixture, so the read slot equals the write slot and can be
    // checked against the same starting number.
    const int32_t slot = effect.meterWriteSlot();
    block(0.5f, 0.5f);
    analyser.effect.editorOpen = 0;
    block(0.0f, 0.0f);
    EXPECT_TRUE(analyser.views.calls.empty()) << "no view is touched";
    EXPECT_EQ(effect.meterReadSlot(), (slot + 2) & 63) << "the slots still move on";
    EXPECT_EQ(effect.meters().barPeak1[slot], std::sqrt(0.5f));
    // Had the bar still been followed, this slot would hold the root of 0.5 less one step of
    // 0.0125.
    EXPECT_EQ(effect.meters().barPeak1[(slot + 1) & 63], 0.0f) << "no new value stored";
}

TEST(LumaphaseMetersWithoutEditor, FollowWhileOpenButNoViewIsTouched) {
    RecordingViews views;
    // No AEffEditor is attached here, unlike in OpenAnalyser. Registered views and editorOpen are
    // then enough for the series to be stored, but not for a view to be called.
    LumaphaseEffect effect(hostAnswering(100, 512));
    effect.setViews(&views);
    effect.editorOpen = 1;
    StereoBuffer in(64), out(64);
    std::fill(in.left.begin(), in.left.end(), 0.25f);
    const int32_t slot = effect.meterWriteSlot();
    effect.processReplacing(in.channels(), out.channels(), 64);
    EXPECT_TRUE(views.calls.empty());
    EXPECT_EQ(effect.meters().barPeak1[slot], 0.5f);
    EXPECT_EQ(effect.meters().heldPeak1[slot], 0.25f);
}

struct DelayCase {
    VstIntPtr latency, block;
    int32_t blocks;
};

void PrintTo(const DelayCase& c, std::ostream* out) {
    *out << c.latency << " / " << c.block;
}

// The delay is the latency divided by the block size, rounded down and capped at 52: 2048 / 512
// gives 4, 100 / 512 gives 0, and 1000000 / 64 would be 15625. A latency of zero or less, or a
// block size of zero, gives 25.
const DelayCase delayCases[] = {
    {2048, 512, 4}, {100, 512, 0}, {0, 512, 25},  {1000000, 64, 52},           {512, 1, 52},
    {1, 512, 0},    {4096, 0, 25}, {-8, 512, 25}, {VstIntPtr(1) << 40, 2, 52},
};

class LumaphaseDisplayDelay : public testing::TestWithParam<DelayCase> {};

TEST_P(LumaphaseDisplayDelay, ABurstShowsLatencyBlocksLater) {
    const DelayCase& c = GetParam();
    OpenAnalyser analyser(c.latency, c.block);
    LumaphaseEffect& effect = analyser.effect;
    ASSERT_EQ(effect.latencyBlocks, c.blocks);
    analyser.feed(0.0f, 0.0f, 3);
    // This is the buffer the next block will fill. It has to be fetched before the burst is fed,
    // because the write slot moves on with each block.
    const TracePoint* burstTrace = effect.traces().buffer(effect.traceWriteSlot());
    for (int k = 0; k <= c.blocks + 1; ++k) {
        analyser.views.calls.clear();
        analyser.feed(k == 0 ? 0.5f : 0.0f, k == 0 ? 0.5f : 0.0f);
        const float peak = analyser.views.last("meter1.setPeak");
        const auto traces = analyser.views.callsTo("goniometer.setPoints");
        ASSERT_EQ(traces.size(), 1u);
        if (k == c.blocks) {
            EXPECT_EQ(peak, std::sqrt(0.5f)) << "block k + " << k;
            EXPECT_EQ(traces[0].points, burstTrace) << "the burst's trace, block k + " << k;
            // The point at index 127 is written by any block that has frames, so it tells the
            // burst, with y away from zero, from silence.
            EXPECT_NE(traces[0].points[127].y(), 0);
        } else if (k < c.blocks) {
            ASSERT_EQ(peak, 0.0f) << "block k + " << k;
            ASSERT_EQ(traces[0].points[127].y(), 0) << "block k + " << k;
        }
    }
}

TEST_P(LumaphaseDisplayDelay, RingsKeepTheirDistanceThroughBlocksAndResets) {
    const DelayCase& c = GetParam();
    OpenAnalyser analyser(c.latency, c.block);
    LumaphaseEffect& effect = analyser.effect;
    auto distances = [&](const char* when) {
        EXPECT_LE(effect.latencyBlocks, 52) << when;
        // The mask keeps the distance right when the write slot has wrapped and the read slot has
        // not: 3 - 63 is -60, and -60 & 63 is 4. This works only for delays below the 64 slots of
        // the ring.
        EXPECT_EQ((effect.meterWriteSlot() - effect.meterReadSlot()) & 63, effect.latencyBlocks)
            << when;
        EXPECT_EQ((effect.traceWriteSlot() - effect.traceReadSlot()) & 63, effect.latencyBlocks)
            << when;
    };
    EXPECT_EQ(effect.meterReadSlot(), 0);
    EXPECT_EQ(effect.traceReadSlot(), 0);
    distances("after the reset");
    // More blocks than the ring has slots, so both positions wrap and end at 6.
    analyser.feed(0.3f, 0.1f, 70);
    EXPECT_EQ(effect.meterReadSlot(), 70 & 63) << "one slot per block, around the ring";
    EXPECT_EQ(effect.traceReadSlot(), 70 & 63) << "a trace taken every block";
    distances("after 70 blocks");

    testHostAnswers.outputLatency = 2048;
    testHostAnswers.blockSize = 256;
    // A value of 0 with effMainsChanged means suspend. The changed answers take effect at this
    // point, and 2048 / 256 gives 8.
    effect.dispatcher(effMainsChanged, 0, 0, nullptr, 0.0f);
    EXPECT_EQ(effect.latencyBlocks, 8) << "suspend asks the host again";
    EXPECT_EQ(effect.meterReadSlot(), 0);
    distances("after a suspend");
}

INSTANTIATE_TEST_SUITE_P(Table, LumaphaseDisplayDelay, testing::ValuesIn(delayCases));

TEST_F(LumaphaseMeters, ABlockWithoutFramesLeavesNoUndefinedMeans) {
    // The checks use meter 2 because its mean jumps at once, putting both of its bars at 0.5.
    // Meter 1's mean would only be half way up.
    block(0.5f, 0.25f);
    analyser.views.calls.clear();
    analyser.effect.processReplacing(nullptr, nullptr, 0);
    const BlockLevels means = analyser.effect.means();
    EXPECT_EQ(means.left, 0.0f);
    EXPECT_EQ(means.right, 0.0f);
    EXPECT_EQ(means.sum, 0.0f);
    EXPECT_EQ(means.difference, 0.0f);
    // It counts as silence: the bars fall from where they were.
    EXPECT_EQ(shown("meter2.setValue"), static_cast<float>(std::sqrt(0.25) - 0.0125f));
    EXPECT_EQ(shown("meter2.setPeak"), static_cast<float>(std::sqrt(0.25) - 0.0125f));
    // Side and mid take their levels from the sum and difference, so the empty block is tried in
    // this mode too, this time through process.
    analyser.effect.setParameter(kStereoMode, 1.0f);
    analyser.effect.process(nullptr, nullptr, 0);
    EXPECT_FALSE(std::isnan(analyser.effect.means().sum));
}

struct BadAudioCase {
    const char* name;
    float left, right;
};

void PrintTo(const BadAudioCase& c, std::ostream* out) {
    *out << c.name;
}

// Infinities of equal sign give NaN when subtracted, those of opposite sign when added, so side
// and mid can meet NaN even where neither channel holds one.
const BadAudioCase badAudioCases[] = {
    {"NaN", NAN, NAN},
    {"infinity", kInfinity, kInfinity},
    {"negative infinity", -kInfinity, 0.0f},
    {"infinite side", kInfinity, -kInfinity},
    {"NaN left, infinite right", NAN, kInfinity},
};

class LumaphaseMetersAfterBadAudio : public testing::TestWithParam<BadAudioCase> {};

TEST_P(LumaphaseMetersAfterBadAudio, RecoverOnceFiniteAudioReturns) {
    const BadAudioCase& c = GetParam();
    for (float mode : {0.0f, 1.0f}) {
        SCOPED_TRACE(mode ? "side and mid" : "left and right");
        OpenAnalyser analyser;
        analyser.effect.setParameter(kStereoMode, mode);
        analyser.feed(0.5f, 0.5f, 2);
        analyser.feed(c.left, c.right, 3);
        // Longer than the 62 blocks after which a held peak can be replaced. The number also
        // matters for the exact checks: a steady 0.25 makes meter 2 alternate between 0.5 and
        // 0.4875, and the last block has to be one that jumps up.
        analyser.feed(0.25f, 0.25f, 100);
        const RecordingViews& v = analyser.views;
        // Steady 0.25 on both channels: left, right and mid show it, side nothing.
        const float level = 0.25f;
        EXPECT_EQ(v.last("meter2.setPeak"), std::sqrt(level));
        EXPECT_EQ(v.last("meter2.setValue"), std::sqrt(level));
        EXPECT_EQ(v.last("readout2.setValue"), level);
        EXPECT_EQ(v.last("meter1.setPeak"), mode ? 0.0f : 0.5f);
        EXPECT_NEAR(v.last("meter1.setValue"), mode ? 0.0f : 0.5f, 1e-6);
        EXPECT_EQ(v.last("readout1.setValue"), mode ? 0.0f : 0.25f);
        const auto labels = v.callsTo("label1.setFontColor");
        ASSERT_FALSE(labels.empty());
        EXPECT_TRUE(sameColour(labels.back().colour, kLabelColour));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, LumaphaseMetersAfterBadAudio, testing::ValuesIn(badAudioCases),
                         [](const testing::TestParamInfo<BadAudioCase>& info) {
                             return testNameOf(info.param.name);
                         });

}  // namespace
