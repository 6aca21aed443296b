// The enhancer's mid/side meter: what it measures, how it follows the levels from block to
// block, and how many blocks later each value reaches the display.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/enhancer/spatiora_model.h"
#include "tests/enhancer/spatiora_test_effect.h"
#include "tests/support/test_host.h"
#include "tests/support/test_signals.h"

namespace {

// Drives the effect directly with chosen signals and reads its mid/side meter at two points: the
// indicator of the newest block, and the delayed value meant for the display. One test keeps a
// model in step with the effect; the others check single situations with known results. The
// indicator is 0.5 for mid alone, -0.5 for side alone and 0 for neither, and the display value is
// 0.5 higher.
class SpatioraMeter : public DirectEffectTest<SpatioraEffect> {
  protected:
    float latest() const { return latestIndicator(effect->midSide()); }
};

TEST_F(SpatioraMeter, FollowsTheSmoothedLevelsOfTheOutputBitForBit) {
    SpatioraModel model;
    // The model starts from defaults of its own, so it must take over the effect's parameters
    // before the first block.
    for (int i = 0; i < 6; ++i) model.set(i, effect->getParameter(i));
    struct Stretch {
        Signal left, right;
        int blocks, frames;
        int mode;
    };
    // The smoothed levels carry over from one stretch to the next, so the order matters: each
    // starts from what the one before left behind.
    const Stretch stretches[] = {
        {tone, otherTone, 30, 256, 0},    {tone, tone, 20, 100, 0},
        {silence, silence, 60, 512, 1},   {tone, otherTone, 25, 64, 2},
        {tone, invertedTone, 20, 300, 1}, {silence, silence, 140, 256, 2},
    };
    for (const auto& stretch : stretches) {
        effect->setParameter(kMode, static_cast<float>(stretch.mode));
        model.set(SpatioraModel::mode, static_cast<float>(stretch.mode));
        expectTheModelsIndicator(model, stretch.left, stretch.right, stretch.blocks,
                                 stretch.frames);
        // A fatal assertion in the helper leaves only the helper. Without this return the
        // remaining stretches would run on after the mismatch.
        if (HasFatalFailure()) return;
    }
}

TEST_F(SpatioraMeter, MonoInputShowsMid) {
    effect->setParameter(kEmphasis, 0.0f);
    run(50, tone, tone);
    EXPECT_EQ(latest(), 0.5f);
    EXPECT_EQ(effect->midSide().delayedMeterValue(), 1.0f) << "bar to the M end";
}

TEST_F(SpatioraMeter, AntiPhaseInputAfterSilenceShowsSideWithProcessOff) {
    effect->setParameter(kProcess, 0.0f);
    run(10, silence, silence);
    run(50, tone, invertedTone);
    EXPECT_EQ(latest(), -0.5f);
    EXPECT_EQ(effect->midSide().delayedMeterValue(), 0.0f) << "bar to the S end";
}

TEST_F(SpatioraMeter, SilenceFromTheStartIsTheCentre) {
    run(30, silence, silence);
    EXPECT_EQ(latest(), 0.0f);
    EXPECT_EQ(effect->midSide().delayedMeterValue(), 0.5f);
}

TEST_F(SpatioraMeter, SilenceAfterASignalFallsThroughMidAndSideToTheCentre) {
    run(100, tone, otherTone);
    std::vector<float> seen;
    // One block at a time, keeping only changes, so that a state lasting a few blocks is not
    // missed.
    for (int b = 0; b < 400; ++b) {
        run(1, silence, silence);
        if (seen.empty() || seen.back() != latest()) seen.push_back(latest());
    }
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[seen.size() - 3], 0.5f) << "quiet mid alone";
    EXPECT_EQ(seen[seen.size() - 2], -0.5f) << "mid gone below its threshold before side";
    EXPECT_EQ(seen.back(), 0.0f);
}

TEST_F(SpatioraMeter, ASingleLoudBlockMovesItATenthOfTheWay) {
    run(20, silence, silence);
    run(1, tone, tone);  // mono: the difference stays 0
    EXPECT_EQ(latest(), 0.5f);
    // The sum level is a tenth of the loud block's mean after that block and 0.09 of it after this
    // silent one, still enough for mid.
    run(1, silence, silence);
    EXPECT_EQ(latest(), 0.5f) << "the sum level decays by 0.9 per block, not at once";
}

}  // namespace
