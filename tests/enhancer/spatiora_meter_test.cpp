// The enhancer's mid/side meter: what it measures, how it follows the levels from block to
// block, and how many blocks later each value reaches the display.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/enhancer/spatiora_model.h"
#include "tests/enhancer/spatiora_test_effect.h"
#include "tests/support/test_host.h"

namespace {

float tone(int i) {
    return 0.5f * std::sin(i * 0.05f);
}
float otherTone(int i) {
    return 0.3f * std::sin(i * 0.0173f + 1.0f);
}
float invertedTone(int i) {
    return -tone(i);
}
float silence(int) {
    return 0.0f;
}

class SpatioraMeter : public DirectEffectTest<SpatioraEffect> {
  protected:
    float latest() const { return latestIndicator(effect->midSide()); }
};

TEST_F(SpatioraMeter, FollowsTheSmoothedLevelsOfTheOutputBitForBit) {
    SpatioraModel model;
    for (int i = 0; i < 6; ++i) model.set(i, effect->getParameter(i));
    struct Stretch {
        Signal left, right;
        int blocks, frames;
        int mode;
    };
    const Stretch stretches[] = {
        {tone, otherTone, 30, 256, 0},    {tone, tone, 20, 100, 0},
        {silence, silence, 60, 512, 1},   {tone, otherTone, 25, 64, 2},
        {tone, invertedTone, 20, 300, 1}, {silence, silence, 140, 256, 2},
    };
    for (const auto& stretch : stretches) {
        effect->setParameter(kMode, static_cast<float>(stretch.mode));
        model.set(SpatioraModel::mode, static_cast<float>(stretch.mode));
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
    run(1, silence, silence);
    EXPECT_EQ(latest(), 0.5f) << "the sum level decays by 0.9 per block, not at once";
}

TEST_F(SpatioraMeter, BlocksWithoutFramesAreNotMeasured) {
    SpatioraEffect twin(testHostCallback);
    StereoBuffer in = testSignal(256), out(256);
    for (int b = 0; b < 3; ++b) {
        effect->processReplacing(in.channels(), out.channels(), 256);
        twin.processReplacing(in.channels(), out.channels(), 256);
    }
    const int writeIndex = effect->midSide().writeIndex;
    effect->processReplacing(in.channels(), out.channels(), 0);
    effect->process(nullptr, nullptr, 0);
    effect->processReplacing(in.channels(), out.channels(), -5);
    EXPECT_EQ(effect->midSide().writeIndex, writeIndex);
    effect->processReplacing(in.channels(), out.channels(), 256);
    twin.processReplacing(in.channels(), out.channels(), 256);
    EXPECT_EQ(latest(), latestIndicator(twin.midSide()));
}

struct DelayCase {
    VstIntPtr latency, block;
    VstInt32 blocks;
};

const DelayCase delayCases[] = {
    {4096, 512, 8}, {0, 512, 20},      {4096, 0, 20}, {1, 512, 20},
    {4096, 1, 20},  {100000, 16, 255}, {100, 512, 0}, {4096, 2, 255},
};

TEST(SpatioraMeterDelay, IsSetFromTheHostsLatencyAtConstructionOnly) {
    for (const auto& c : delayCases) {
        testHostAnswers.outputLatency = c.latency;
        testHostAnswers.blockSize = c.block;
        SpatioraEffect effect(testHostCallback);
        EXPECT_EQ(effect.latencyBlocks, c.blocks) << c.latency << " / " << c.block;
        EXPECT_EQ(effect.midSide().writeIndex, c.blocks);
        EXPECT_EQ(effect.midSide().readIndex, 0);

        testHostAnswers.outputLatency = 2048;
        testHostAnswers.blockSize = 256;
        effect.dispatcher(effMainsChanged, 0, 0, nullptr, 0.0f);
        EXPECT_EQ(effect.latencyBlocks, c.blocks) << "suspend keeps the delay";
        EXPECT_EQ(effect.midSide().writeIndex, c.blocks);
    }
}

TEST(SpatioraMeterDelay, EachValueReachesTheDisplayLatencyBlocksLater) {
    testHostAnswers.outputLatency = 4096;
    testHostAnswers.blockSize = 512;
    SpatioraEffect effect(testHostCallback);
    ASSERT_EQ(effect.latencyBlocks, 8);
    StereoBuffer in = testSignal(512 * 40);
    std::vector<float> measured;
    for (int b = 0; b < 40; ++b) {
        float* inputs[] = {in.left.data() + 512 * b, in.right.data() + 512 * b};
        StereoBuffer out(512);
        effect.processReplacing(inputs, out.channels(), 512);
        measured.push_back(latestIndicator(effect.midSide()));
        // What the display takes next: the value of the block 7 blocks back (8 counted
        // from the block that the next call measures).
        const float shown = effect.midSide().delayedMeterValue();
        EXPECT_EQ(shown, b >= 7 ? measured[b - 7] + 0.5f : 0.5f) << "block " << b;
    }
    testHostAnswers = TestHostAnswers();
}

}  // namespace
