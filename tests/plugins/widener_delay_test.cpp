// The delay both wideners share: one period of the base frequency, held to the line for any
// value, each program's distance, and a suspend that starts the delayed part from silence.
// How each follows the host's sample rate is tested beside it.
#include <gtest/gtest.h>

#include <limits>

#include "tests/plugins/widener_plugins.h"
#include "tests/support/direct_host.h"

namespace {

// Runs each case once for each widener, with the expected numbers taken from its WidenerPlugin
// description. Three cases make the effect directly and read its line positions through the
// adapter; the other two load the library and judge only the audio that comes out. Since a new
// base frequency puts the read position at 0, the write position right after it is the delay in
// samples.
class WidenerDelayTest : public testing::TestWithParam<const WidenerPlugin*> {
  protected:
    const WidenerPlugin& widener() const { return *GetParam(); }
};

TEST_P(WidenerDelayTest, IsOnePeriodOfTheBaseFrequencyUpToTheLine) {
    auto effect = widener().make(testHostCallback);
    EXPECT_EQ(widener().delay(*effect).length, widener().lineLength);
    // The mask can wrap a position only because the length is a power of two: 2048 gives 2047, all
    // low bits set.
    EXPECT_EQ(widener().delay(*effect).mask, widener().lineLength - 1);
    for (const auto& c : widener().distances) {
        effect->setParameter(kWidenerBaseFreq, c.first);
        EXPECT_EQ(widener().delay(*effect).read, 0) << "baseFreq " << c.first;
        // At 0.5 the frequency is 980 * 0.25 + 20 = 265 Hz, and 44100 / 265 = 166.4 gives the 166
        // samples of both tables.
        EXPECT_EQ(widener().delay(*effect).write, c.second) << "baseFreq " << c.first;
    }
}

TEST_P(WidenerDelayTest, EachProgramHasItsDistance) {
    auto effect = widener().make(testHostCallback);
    // Fatal, because the loop indexes the table up to 31.
    ASSERT_EQ(widener().programDistances.size(), 32u);
    for (VstInt32 program = 0; program < 32; ++program) {
        effect->setProgram(program);
        EXPECT_EQ(widener().delay(*effect).read, 0) << "program " << program;
        EXPECT_EQ(widener().delay(*effect).write, widener().programDistances[program])
            << "program " << program;
    }
}

TEST_P(WidenerDelayTest, AnyParameterValueKeepsThePositionsOnTheLine) {
    const float inf = std::numeric_limits<float>::infinity();
    // NaN fails every ordered comparison and the square of 1e30 overflows a float, so the limit on
    // the delay has to hold for these too.
    const float values[] = {
        std::numeric_limits<float>::quiet_NaN(), inf, -inf, -1.0f, -0.0f, 1e30f, -1e30f, 3.4e38f,
        std::numeric_limits<float>::denorm_min()};
    auto effect = widener().make(testHostCallback);
    StereoBuffer in = testSignal(512), out(512);
    for (float value : values) {
        effect->setParameter(kWidenerBaseFreq, value);
        const WidenerDelay delay = widener().delay(*effect);
        EXPECT_GE(delay.write, 0) << value;
        EXPECT_LE(delay.write, delay.mask) << value;
        EXPECT_EQ(delay.read, 0) << value;
        for (float loop : widener().loops.second) {
            effect->setParameter(widener().loops.first, loop);
            effect->processReplacing(in.channels(), out.channels(), 512);
            // Processing moves the positions, and a write position that starts at 2047 on a line
            // of 2048 has to wrap at its first step.
            EXPECT_LE(widener().delay(*effect).write, delay.mask) << value;
            EXPECT_LE(widener().delay(*effect).read, delay.mask) << value;
        }
    }
}

TEST_P(WidenerDelayTest, AnImpulseComesBackOnePeriodLater) {
    auto host = loadPlugin(widener().library);
    ASSERT_TRUE(host);
    host->start(44100.0f, 4096);
    for (const auto& c : widener().distances) {
        // Values outside 0 to 1 and those with no delay have their distance checked on the effect
        // alone.
        if (c.first < 0.0f || c.first > 1.0f || c.second == 0) continue;
        host->suspend();  // the line forgets the impulse before
        host->resume();
        host->setParameter(kWidenerBaseFreq, c.first);
        EXPECT_EQ(echoFrame(*host, widener().plainEcho, 4096), static_cast<size_t>(c.second))
            << "baseFreq " << c.first;
    }
}

TEST_P(WidenerDelayTest, SuspendThenResumeStartsTheDelayedPartFromSilence) {
    // Longer than the longest delay in use here, 2205 samples, so at least 795 frames of the
    // delayed part fall inside the block.
    const size_t frames = 3000;
    StereoBuffer in = testSignal(frames, 2);
    auto used = loadPlugin(widener().library);
    auto fresh = loadPlugin(widener().library);
    ASSERT_TRUE(used && fresh);
    for (auto* host : {used.get(), fresh.get()}) {
        host->start(44100.0f, static_cast<VstInt32>(frames));
        host->dispatch(effSetProgram, 0, widener().soundingProgram);
    }
    StereoBuffer scratch(frames);
    used->processReplacing(in.channels(), scratch.channels(), static_cast<VstInt32>(frames));
    used->suspend();
    used->resume();
    // The positions went on, but the lines and the pre-emphasis memory start from zero.
    StereoBuffer afterSuspend(frames), fromNew(frames);
    used->processReplacing(in.channels(), afterSuspend.channels(), static_cast<VstInt32>(frames));
    fresh->processReplacing(in.channels(), fromNew.channels(), static_cast<VstInt32>(frames));
    EXPECT_EQ(afterSuspend.left, fromNew.left);
    EXPECT_EQ(afterSuspend.right, fromNew.right);
    // Guards the two comparisons above: if the program passed its input through unchanged, they
    // would hold without any delayed part.
    EXPECT_NE(afterSuspend.left, in.left) << "the program's delayed part sounds";
}

const WidenerPlugin* const wideners[] = {&spatioraWidener, &dualmiraWidener};

INSTANTIATE_TEST_SUITE_P(Pack, WidenerDelayTest, testing::ValuesIn(wideners),
                         [](const testing::TestParamInfo<const WidenerPlugin*>& info) {
                             return std::string(info.param->library);
                         });

}  // namespace
