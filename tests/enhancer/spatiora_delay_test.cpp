// The enhancer's delay beyond what both wideners share (tests/plugins): its distance stays
// that of the construction-time rate whatever the host's rate, and suspend clears the meter
// but keeps the positions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/enhancer/spatiora_test_effect.h"
#include "tests/support/test_host.h"

namespace {

// Measures the enhancer's echo in frames at several host rates, then checks what a suspend leaves
// alone. The first test loads the built plug-in anew for each rate and locates the echo from
// outside; the second creates the effect in process so that it can compare its positions, indices
// and meter history before and after.
TEST(SpatioraDelay, HostRatesDoNotChangeTheDistance) {
    for (float rate : {44100.0f, 48000.0f, 96000.0f, 192000.0f, 22050.0f}) {
        HostSettings settings;
        settings.sampleRate = rate;
        auto host = loadPlugin("Kiv_Spatiora", settings);
        ASSERT_TRUE(host);
        host->start(rate, 4096);
        host->suspend();
        host->resume();
        const std::vector<std::pair<int, float>> plain = {
            {kWidth, 1.0f}, {kEmphasis, 0.0f}, {kMode, 1.0f}};
        host->setParameter(kBaseFreq, 0.0f);
        // 20 Hz gives 44100 / 20 = 2205 frames, and 1000 Hz below gives 44.1, cut to 44. A delay
        // that followed a host rate of 48000 would give 2400 here.
        EXPECT_EQ(echoFrame(*host, plain, 4096), 2205u) << rate << " Hz";
        host->setParameter(kBaseFreq, 1.0f);
        EXPECT_EQ(echoFrame(*host, plain, 4096), 44u) << rate << " Hz";
    }
}

TEST(SpatioraDelay, SuspendClearsTheMeterButKeepsPositionsAndIndices) {
    testHostAnswers = TestHostAnswers();
    SpatioraEffect effect(testHostCallback);
    StereoBuffer in = testSignal(256), out(256);
    // Audio has to run first, or positions still at their start would also match after a reset.
    for (int b = 0; b < 30; ++b) effect.processReplacing(in.channels(), out.channels(), 256);
    const auto delay = effect.delayState();
    const int writeIndex = effect.midSide().writeIndex;
    const int readIndex = effect.midSide().readIndex;
    // Value 0 suspends the effect and value 1 resumes it.
    effect.dispatcher(effMainsChanged, 0, 0, nullptr, 0.0f);
    effect.dispatcher(effMainsChanged, 0, 1, nullptr, 0.0f);
    EXPECT_EQ(effect.delayState().write, delay.write);
    EXPECT_EQ(effect.delayState().read, delay.read);
    EXPECT_EQ(effect.midSide().writeIndex, writeIndex);
    EXPECT_EQ(effect.midSide().readIndex, readIndex);
    for (int slot = 0; slot < IndicatorHistory::kSize; ++slot)
        ASSERT_EQ(effect.midSide().history[slot], 0.0f);
    EXPECT_EQ(effect.midSide().delayedMeterValue(), 0.5f) << "the meter shows the centre";
}

}  // namespace
