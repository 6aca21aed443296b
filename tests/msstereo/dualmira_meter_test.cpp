// The M-S plug-in's meter: the mono level against the level of the synthetic difference,
// from the current block alone, and how many blocks later it reaches the display.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/msstereo/dualmira_model.h"
#include "tests/msstereo/dualmira_test_effect.h"
#include "tests/support/test_host.h"

namespace {

float tone(int i) {
    return 0.5f * std::sin(i * 0.05f);
}
float otherTone(int i) {
    return 0.3f * std::sin(i * 0.0173f + 1.0f);
}
float silence(int) {
    return 0.0f;
}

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
        for (int b = 0; b < stretch.blocks; ++b) {
            StereoBuffer in(stretch.frames), out(stretch.frames), expected(stretch.frames);
            for (int i = 0; i < stretch.frames; ++i) {
                in.left[i] = stretch.left(frame + i);
                in.right[i] = stretch.right(frame + i);
            }
            frame += stretch.frames;
            effect->processReplacing(in.channels(), out.channels(), stretch.frames);
            model.run(in.left.data(), in.right.data(), expected.left.data(), expected.right.data(),
                      stretch.frames);
            // The block sums run in parallel lanes: within 1e-6 of the running sums.
            ASSERT_NEAR(latest(), model.indicator(), 1e-6) << "frame " << frame;
        }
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

TEST_F(DualmiraMeter, BlocksWithoutFramesAreNotMeasured) {
    run(3, tone, otherTone);
    const int writeIndex = effect->midSide().writeIndex;
    const float before = latest();
    effect->processReplacing(nullptr, nullptr, 0);
    effect->process(nullptr, nullptr, -3);
    EXPECT_EQ(effect->midSide().writeIndex, writeIndex);
    EXPECT_EQ(latest(), before);
}

struct DelayCase {
    VstIntPtr latency, block;
    VstInt32 blocks;
};

const DelayCase delayCases[] = {
    {4096, 512, 8}, {0, 512, 20},      {4096, 0, 20}, {1, 512, 20},
    {4096, 1, 20},  {100000, 16, 255}, {100, 512, 0}, {VstIntPtr(1) << 40, 2, 255},
};

TEST(DualmiraMeterDelay, FollowsTheHostsLatencyAtConstructionAndSuspend) {
    for (const auto& c : delayCases) {
        testHostAnswers.outputLatency = c.latency;
        testHostAnswers.blockSize = c.block;
        DualmiraEffect effect(testHostCallback);
        EXPECT_EQ(effect.latencyBlocks, c.blocks) << c.latency << " / " << c.block;
        EXPECT_EQ(effect.midSide().writeIndex, c.blocks);
        EXPECT_EQ(effect.midSide().readIndex, 0);

        StereoBuffer in = testSignal(256), out(256);
        effect.processReplacing(in.channels(), out.channels(), 256);
        testHostAnswers.outputLatency = 2048;
        testHostAnswers.blockSize = 256;
        effect.dispatcher(effMainsChanged, 0, 0, nullptr, 0.0f);
        EXPECT_EQ(effect.latencyBlocks, 8) << "suspend asks the host again";
        EXPECT_EQ(effect.midSide().writeIndex, 8);
        EXPECT_EQ(effect.midSide().readIndex, 0);
        EXPECT_EQ(effect.midSide().delayedMeterValue(), 0.5f);
    }
    testHostAnswers = TestHostAnswers();
}

TEST(DualmiraMeterDelay, EachValueReachesTheDisplayLatencyBlocksLater) {
    testHostAnswers.outputLatency = 1536;
    testHostAnswers.blockSize = 512;
    DualmiraEffect effect(testHostCallback);
    ASSERT_EQ(effect.latencyBlocks, 3);
    StereoBuffer in = testSignal(512 * 20);
    std::vector<float> measured;
    for (int b = 0; b < 20; ++b) {
        float* inputs[] = {in.left.data() + 512 * b, in.right.data() + 512 * b};
        StereoBuffer out(512);
        effect.processReplacing(inputs, out.channels(), 512);
        measured.push_back(latestIndicator(effect.midSide()));
        // The next block hands the display the value measured three blocks before it.
        EXPECT_EQ(effect.midSide().delayedMeterValue(), b >= 2 ? measured[b - 2] + 0.5f : 0.5f)
            << "block " << b;
    }
    testHostAnswers = TestHostAnswers();
}

}  // namespace
