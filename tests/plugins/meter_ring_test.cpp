// The centre-zero meter's ring in every plug-in that has one: the display gets each block's
// value as many blocks later as the host's latency says, which the effect asks for at
// construction (and, where it does, at every suspend), suspend clears the ring, and a block
// without frames is not measured.
#include <gtest/gtest.h>

#include <vector>

#include "tests/plugins/meter_plugins.h"
#include "tests/support/direct_host.h"
#include "tests/support/test_signals.h"

namespace {

class MeterRing : public testing::TestWithParam<const MeterPlugin*> {
  protected:
    void SetUp() override { testHostAnswers = TestHostAnswers(); }
    void TearDown() override { testHostAnswers = TestHostAnswers(); }

    const MeterPlugin& meter() const { return *GetParam(); }
    static void run(AudioEffect& effect, int blocks, int& frame) {
        for (int b = 0; b < blocks; ++b) {
            StereoBuffer in(256), out(256);
            for (int i = 0; i < 256; ++i) {
                in.left[i] = tone(frame + i);
                in.right[i] = otherTone(frame + i);
            }
            frame += 256;
            effect.processReplacing(in.channels(), out.channels(), 256);
        }
    }
};

TEST_P(MeterRing, BlocksWithoutFramesAreNotMeasured) {
    auto effect = meter().make(testHostCallback);
    auto twin = meter().make(testHostCallback);
    int frame = 0, twinFrame = 0;
    run(*effect, 3, frame);
    run(*twin, 3, twinFrame);
    const int writeIndex = meter().midSide(*effect).writeIndex;
    const float before = latestIndicator(meter().midSide(*effect));
    StereoBuffer in = testSignal(256), out(256);
    effect->processReplacing(in.channels(), out.channels(), 0);
    effect->process(nullptr, nullptr, 0);
    effect->processReplacing(nullptr, nullptr, -5);
    EXPECT_EQ(meter().midSide(*effect).writeIndex, writeIndex);
    EXPECT_EQ(latestIndicator(meter().midSide(*effect)), before);
    run(*effect, 1, frame);
    run(*twin, 1, twinFrame);
    EXPECT_EQ(latestIndicator(meter().midSide(*effect)), latestIndicator(meter().midSide(*twin)))
        << "the empty blocks left no trace";
}

struct DelayCase {
    VstIntPtr latency, block;
    VstInt32 blocks;
};

const DelayCase delayCases[] = {
    {4096, 512, 8}, {0, 512, 20},      {4096, 0, 20}, {1, 512, 20},
    {4096, 1, 20},  {100000, 16, 255}, {100, 512, 0}, {VstIntPtr(1) << 40, 2, 255},
};

TEST_P(MeterRing, TheDisplayDelayIsTheHostsLatencyInBlocks) {
    for (const auto& c : delayCases) {
        SCOPED_TRACE(testing::Message() << c.latency << " / " << c.block);
        testHostAnswers.outputLatency = c.latency;
        testHostAnswers.blockSize = c.block;
        auto effect = meter().make(testHostCallback);
        EXPECT_EQ(meter().latencyBlocks(*effect), c.blocks);
        EXPECT_EQ(meter().midSide(*effect).writeIndex, c.blocks & IndicatorHistory::kMask);
        EXPECT_EQ(meter().midSide(*effect).readIndex, 0);

        int frame = 0;
        run(*effect, 1, frame);
        testHostAnswers.outputLatency = 2048;
        testHostAnswers.blockSize = 256;
        effect->dispatcher(effMainsChanged, 0, 0, nullptr, 0.0f);
        const VstInt32 after = meter().latencyAtSuspend ? 8 : c.blocks;
        EXPECT_EQ(meter().latencyBlocks(*effect), after)
            << (meter().latencyAtSuspend ? "suspend asks the host again" : "suspend keeps it");
        // A delay asked for again starts the ring anew; one kept keeps its places, a block on.
        const IndicatorHistory& ring = meter().midSide(*effect);
        EXPECT_EQ(ring.writeIndex,
                  (meter().latencyAtSuspend ? after : after + 1) & IndicatorHistory::kMask);
        EXPECT_EQ(ring.readIndex, meter().latencyAtSuspend ? 0 : 1);
        EXPECT_EQ(ring.delayedMeterValue(), 0.5f) << "the ring is cleared";
    }
}

TEST_P(MeterRing, EachValueReachesTheDisplayLatencyBlocksLater) {
    testHostAnswers.outputLatency = 4096;
    testHostAnswers.blockSize = 512;
    auto effect = meter().make(testHostCallback);
    ASSERT_EQ(meter().latencyBlocks(*effect), 8);
    StereoBuffer in = testSignal(512 * 40);
    std::vector<float> measured;
    for (int b = 0; b < 40; ++b) {
        float* inputs[] = {in.left.data() + 512 * b, in.right.data() + 512 * b};
        StereoBuffer out(512);
        effect->processReplacing(inputs, out.channels(), 512);
        measured.push_back(latestIndicator(meter().midSide(*effect)));
        // What the display takes next: the value of the block 7 blocks back (8 counted
        // from the block that the next call measures).
        EXPECT_EQ(meter().midSide(*effect).delayedMeterValue(),
                  b >= 7 ? measured[b - 7] + 0.5f : 0.5f)
            << "block " << b;
    }
}

const MeterPlugin* const meterPlugins[] = {&spatioraMeter, &balvettaMeter, &dualmiraMeter};

INSTANTIATE_TEST_SUITE_P(Pack, MeterRing, testing::ValuesIn(meterPlugins),
                         [](const testing::TestParamInfo<const MeterPlugin*>& info) {
                             return std::string(info.param->library);
                         });

}  // namespace
