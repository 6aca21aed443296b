// The M-S plug-in's meter: the mono level against the level of the synthetic difference,
// from the current block alone, and how many blocks later it reaches the display.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/msstereo/dualmira_model.h"
#include "tests/msstereo/dualmira_test_effect.h"
#include "tests/support/test_host.h"
#include "tests/support/test_signals.h"

namespace {

class DualmiraMeter : public DirectEffectTest<DualmiraEffect> {
  protected:
    float latest() const { return latestIndicator(effect->midSide()); }
};

TEST_F(DualmiraMeter, FollowsTheLevelsOfTheCurrentBlockBitForBit) {
    DualmiraModel model;
    struct Stretch {
        Signal left, right;
        int blocks, frames;
        float width, emphasis, phase;
    };
    const Stretch stretches[] = {
        {tone, otherTone, 30, 256, 0.75f, 0.25f, 0.0f},
        {tone, tone, 20, 100, 1.0f, 0.0f, 1.0f},
        {silence, silence, 12, 512, 1.0f, 0.5f, 0.0f},
        {tone, otherTone, 25, 64, 0.3f, 1.0f, 0.0f},
        {otherTone, tone, 20, 300, 0.0f, 0.5f, 0.0f},
        {silence, silence, 20, 256, 0.6f, 0.2f, 0.0f},
    };
    for (int i = 0; i < 5; ++i) model.set(i, effect->getParameter(i));
    for (const auto& stretch : stretches) {
        for (const auto& setting :
             {std::make_pair(kWidth, stretch.width), std::make_pair(kEmphasis, stretch.emphasis),
              std::make_pair(kPhase, stretch.phase)}) {
            effect->setParameter(setting.first, setting.second);
            model.set(setting.first, setting.second);
        }
        expectTheModelsIndicator(model, stretch.left, stretch.right, stretch.blocks,
                                 stretch.frames);
        if (HasFatalFailure()) return;
    }
}

TEST_F(DualmiraMeter, MonoProgramShowsMidForAnyInput) {
    effect->setProgram(0);  // "mono": width 0
    for (Signal right : {tone, otherTone, silence}) {
        run(3, tone, right);
        EXPECT_EQ(latest(), 0.5f);
    }
}

TEST_F(DualmiraMeter, SilenceIsTheCentre) {
    run(10, silence, silence);
    EXPECT_EQ(latest(), 0.0f);
    EXPECT_EQ(effect->midSide().delayedMeterValue(), 0.5f);
}

TEST_F(DualmiraMeter, ASingleLoudBlockMovesItFully) {
    effect->setProgram(0);
    run(20, silence, silence);
    run(1, tone, otherTone);
    EXPECT_EQ(latest(), 0.5f) << "at once, where a smoothed level would still be rising";
    run(1, silence, silence);
    EXPECT_EQ(latest(), 0.0f) << "and back at once";

    // A difference four times the mono level or more reaches the S end in one block: the
    // first difference of a signal alternating at half the rate doubles it.
    effect->setParameter(kWidth, 1.5f);
    effect->setParameter(kEmphasis, 1.0f);
    effect->setParameter(kBaseFreq, 1.0f);
    const Signal alternating = [](int i) { return (i & 1) ? 0.5f : -0.5f; };
    run(1, alternating, alternating);
    EXPECT_EQ(latest(), -0.5f);
}

}  // namespace
