// The controller's two meter indicators: what they measure and how late they show it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/controller/balvetta_test_effect.h"
#include "tests/support/test_host.h"
#include "tests/support/test_signals.h"

namespace {

// These tests feed blocks of generated audio straight to the effect, without an editor, and read
// the newest entry of its two indicator rings. An indicator runs from -0.5 to 0.5: side to mid in
// one ring, left to right in the other, with 0 for the centre and for silence. Levels are smoothed
// over blocks, so most tests run many blocks before reading, and what was played earlier still
// counts for a while.
class BalvettaMeters : public DirectEffectTest<BalvettaEffect> {
  protected:
    float midSide() const { return latestIndicator(effect->midSide()); }
    float leftRight() const { return latestIndicator(effect->leftRight()); }
};

float notANumber(int) {
    return std::numeric_limits<float>::quiet_NaN();
}

TEST_F(BalvettaMeters, MonoInputShowsMidAndTheCentre) {
    run(50, tone, tone);
    EXPECT_EQ(midSide(), 0.5f);
    EXPECT_NEAR(leftRight(), 0.0f, 1e-7f);
}

TEST_F(BalvettaMeters, AntiPhaseInputShowsSide) {
    run(50, tone, invertedTone);
    EXPECT_EQ(midSide(), -0.5f);
}

TEST_F(BalvettaMeters, WidthZeroShowsMid) {
    effect->setParameter(kWidth, 0.0f);
    run(50, tone, otherTone);
    EXPECT_EQ(midSide(), 0.5f);
}

TEST_F(BalvettaMeters, BalanceOneShowsLeftOnly) {
    effect->setParameter(kBalance, 1.0f);
    run(50, tone, otherTone);
    EXPECT_EQ(leftRight(), -0.5f);
    // The effect is not reset here: the 50 blocks that follow must also let the left level of the
    // first half fade.
    effect->setParameter(kBalance, 0.0f);
    run(50, tone, otherTone);
    EXPECT_EQ(leftRight(), 0.5f);
}

TEST_F(BalvettaMeters, SilenceFromTheStartIsTheCentre) {
    run(5, silence, silence);
    EXPECT_EQ(midSide(), 0.0f);
    EXPECT_EQ(leftRight(), 0.0f);
}

TEST_F(BalvettaMeters, LevelRatiosFollowTheBase16Logarithm) {
    // Left twice the right, in phase: sum 3, difference 1, right/left 1/2.
    run(
        200, [](int i) { return 0.4f * std::sin(i * 0.05f); },
        [](int i) { return 0.2f * std::sin(i * 0.05f); });
    // The indicator is the base 16 logarithm of the level ratio: log16(3) = 0.396 for mid over
    // side, log16(1/2) = -0.25 for right over left. A ratio of 4 gives 0.5, the end of the scale.
    EXPECT_NEAR(midSide(), std::log(3.0) / std::log(16.0), 1e-4);
    EXPECT_NEAR(leftRight(), -0.25f, 1e-4);
}

TEST_F(BalvettaMeters, SilenceAfterASignalFallsThroughSideToTheCentre) {
    run(100, tone, otherTone);
    std::vector<float> seen;
    for (int b = 0; b < 400; ++b) {
        run(1, silence, silence);
        // Only changes are recorded, so the long runs of equal readings collapse and the last two
        // entries are the last two states of the fall.
        if (seen.empty() || seen.back() != midSide()) seen.push_back(midSide());
    }
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[seen.size() - 2], -0.5f) << "mid gone below its threshold before side";
    EXPECT_EQ(seen.back(), 0.0f);
    EXPECT_EQ(leftRight(), 0.0f);
}

TEST_F(BalvettaMeters, RecoverWhenFiniteAudioReturns) {
    run(20, notANumber, tone);
    run(1, tone, tone);
    // A smoothed level that took in a NaN would stay NaN, since each new level is built on the old
    // one; a single finite block must be enough to clear it.
    EXPECT_FALSE(std::isnan(midSide()));
    run(100, tone, tone);
    EXPECT_EQ(midSide(), 0.5f);
    EXPECT_NEAR(leftRight(), 0.0f, 1e-6f);
}

TEST_F(BalvettaMeters, BypassMeasuresTheInput) {
    effect->setParameter(kProcess, 0.0f);
    effect->setParameter(kWidth, 0.0f);  // would make the output mono
    // Width 0 removes the side and anti-phase input has no mid, so the processed output could not
    // read -0.5; only the input can.
    run(50, tone, invertedTone);
    EXPECT_EQ(midSide(), -0.5f);
}

// The mid/side ring's delay is tested with every plug-in's meter; the left/right ring is the
// controller's own and keeps the same delay.
TEST(BalvettaMeterDelay, TheLeftRightRingLagsAsTheMidSideRing) {
    testHostAnswers.outputLatency = 4096;
    testHostAnswers.blockSize = 512;
    BalvettaEffect effect(testHostCallback);
    // The lead of the write index is the latency in blocks: 4096 / 512 = 8.
    EXPECT_EQ(effect.leftRight().writeIndex, 8);
    EXPECT_EQ(effect.leftRight().readIndex, 0);
    testHostAnswers.outputLatency = 2048;
    testHostAnswers.blockSize = 256;
    effect.dispatcher(effMainsChanged, 0, 0, nullptr, 0.0f);
    EXPECT_EQ(effect.leftRight().writeIndex, 8) << "suspend asks the host again";
    EXPECT_EQ(effect.leftRight().readIndex, 0);
    // The answers are shared by the tests, so the defaults go back for whichever runs next.
    testHostAnswers = TestHostAnswers();
}

TEST(BalvettaMeterDelay, SuspendClearsTheHistory) {
    testHostAnswers = TestHostAnswers();
    BalvettaEffect effect(testHostCallback);
    StereoBuffer in = testSignal(256), out(256);
    for (int b = 0; b < 30; ++b) effect.processReplacing(in.channels(), out.channels(), 256);
    effect.suspend();
    for (int slot = 0; slot < IndicatorHistory::kSize; ++slot) {
        ASSERT_EQ(effect.midSide().history[slot], 0.0f);
        ASSERT_EQ(effect.leftRight().history[slot], 0.0f);
    }
    // Levels start again from zero: one block of a tone gives a tenth of its mean level.
    effect.processReplacing(in.channels(), out.channels(), 256);
    // The write index names the next slot to fill, so the newest entry is one behind it; the mask
    // turns -1 into 255 when the index has just wrapped to 0.
    EXPECT_NE(effect.midSide().history[(effect.midSide().writeIndex - 1) & 255], 0.0f);
}

}  // namespace
