// The enhancer's delay: its distance from the base frequency at the construction-time rate,
// its limits for any parameter value, and how suspend and resume restart it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "dsp/delay_positions.h"
#include "tests/enhancer/spatiora_test_effect.h"
#include "tests/support/test_host.h"

namespace {

TEST(SpatioraDelay, IsOnePeriodOfTheBaseFrequencyAt44100) {
    const std::pair<float, VstInt32> cases[] = {
        {0.0f, 2205}, {0.5f, 166}, {1.0f, 44}, {0.25f, 542}, {0.0125f, 2188}};
    SpatioraEffect effect(testHostCallback);
    EXPECT_EQ(effect.delayState().length, 4096);
    EXPECT_EQ(effect.delayState().mask, 4095);
    for (const auto& c : cases) {
        effect.setParameter(kBaseFreq, c.first);
        EXPECT_EQ(effect.delayState().read, 0);
        EXPECT_EQ(effect.delayState().write, c.second) << "baseFreq " << c.first;
    }
}

TEST(SpatioraDelay, EachFactoryProgramHasItsDistance) {
    const VstInt32 distances[32] = {542, 77,  166, 2205, 542, 249,  2188, 542,  542,  166, 542,
                                    166, 77,  77,  77,   77,  2205, 2205, 2205, 2205, 576, 1048,
                                    68,  613, 166, 852,  273, 166,  407,  166,  166,  166};
    SpatioraEffect effect(testHostCallback);
    for (VstInt32 program = 0; program < 32; ++program) {
        effect.setProgram(program);
        EXPECT_EQ(effect.delayState().read, 0) << "program " << program;
        EXPECT_EQ(effect.delayState().write, distances[program]) << "program " << program;
    }
}

TEST(SpatioraDelay, AnyParameterValueKeepsThePositionsOnTheLine) {
    const float inf = std::numeric_limits<float>::infinity();
    const float values[] = {
        std::numeric_limits<float>::quiet_NaN(), inf, -inf, -1.0f, -0.0f, 1e30f, -1e30f, 3.4e38f,
        std::numeric_limits<float>::denorm_min()};
    SpatioraEffect effect(testHostCallback);
    StereoBuffer in = testSignal(512), out(512);
    for (float value : values) {
        effect.setParameter(kBaseFreq, value);
        const auto state = effect.delayState();
        EXPECT_GE(state.write, 0) << value;
        EXPECT_LE(state.write, state.mask) << value;
        EXPECT_EQ(state.read, 0) << value;
        for (float m : {0.0f, 1.0f, 2.0f}) {
            effect.setParameter(kMode, m);
            effect.processReplacing(in.channels(), out.channels(), 512);
        }
    }
    // The ends: 980 v^2 + 20 overflows to infinity (no delay), the smallest value gives 20 Hz.
    effect.setParameter(kBaseFreq, 1e30f);
    EXPECT_EQ(effect.delayState().write, 0);
    effect.setParameter(kBaseFreq, -1.0f);
    EXPECT_EQ(effect.delayState().write, 44);
    effect.setParameter(kBaseFreq, std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(effect.delayState().write, 2205);
}

// Finds where an impulse on the left input comes back in mode 1 (the delayed mono sum).
size_t echoFrame(PluginHost& host, size_t frames) {
    host.setParameter(kWidth, 1.0f);
    host.setParameter(kEmphasis, 0.0f);
    host.setParameter(kMode, 1.0f);
    StereoBuffer in(frames), out(frames);
    in.left[0] = 1.0f;
    host.processReplacing(in.channels(), out.channels(), static_cast<VstInt32>(frames));
    for (size_t i = 1; i < frames; ++i)
        if (out.left[i] != 0.0f) return i;
    return 0;
}

TEST(SpatioraDelay, HostRatesDoNotChangeTheDistance) {
    for (float rate : {44100.0f, 48000.0f, 96000.0f, 192000.0f, 22050.0f}) {
        HostSettings settings;
        settings.sampleRate = rate;
        auto host = loadPlugin("Kiv_Spatiora", settings);
        ASSERT_TRUE(host);
        host->start(rate, 4096);
        host->suspend();
        host->resume();
        host->setParameter(kBaseFreq, 0.0f);
        EXPECT_EQ(echoFrame(*host, 4096), 2205u) << rate << " Hz";
        host->setParameter(kBaseFreq, 1.0f);
        EXPECT_EQ(echoFrame(*host, 4096), 44u) << rate << " Hz";
    }
}

TEST(SpatioraDelay, SuspendThenResumeStartsTheDelayedPartFromSilence) {
    const size_t frames = 3000;
    StereoBuffer in = testSignal(frames, 2);
    auto used = loadPlugin("Kiv_Spatiora");
    auto fresh = loadPlugin("Kiv_Spatiora");
    ASSERT_TRUE(used && fresh);
    for (auto* host : {used.get(), fresh.get()}) {
        host->start(44100.0f, 3000);
        host->dispatch(effSetProgram, 0, 18);  // "delayed 3": mode 1, 2205 samples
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
}

TEST(SpatioraDelay, SuspendClearsTheMeterButKeepsPositionsAndIndices) {
    testHostAnswers = TestHostAnswers();
    SpatioraEffect effect(testHostCallback);
    StereoBuffer in = testSignal(256), out(256);
    for (int b = 0; b < 30; ++b) effect.processReplacing(in.channels(), out.channels(), 256);
    const auto delay = effect.delayState();
    const int writeIndex = effect.midSide().writeIndex;
    const int readIndex = effect.midSide().readIndex;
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

// A base frequency set while a block runs stands; the block's own advance is dropped.
TEST(DelayPositions, AChangeDuringABlockIsNotOverwritten) {
    DelayPositions positions;
    positions.set({166, 0});
    DelayCursor untouched(positions, 4095);
    for (int i = 0; i < 10; ++i) untouched.next();
    untouched.finish();
    EXPECT_EQ(positions.get().write, 176);
    EXPECT_EQ(positions.get().read, 10);

    DelayCursor interrupted(positions, 4095);
    for (int i = 0; i < 10; ++i) interrupted.next();
    positions.set({44, 0});  // setParameter on another thread
    interrupted.finish();
    EXPECT_EQ(positions.get().write, 44);
    EXPECT_EQ(positions.get().read, 0);
}

TEST(DelayPositions, ABlockWrapsPositionsWithItsMask) {
    DelayPositions positions;
    positions.set({4095 + 4096, 4094});
    DelayCursor cursor(positions, 4095);
    EXPECT_EQ(cursor.write, 4095);
    cursor.next();
    cursor.next();
    EXPECT_EQ(cursor.write, 1);
    EXPECT_EQ(cursor.read, 0);
}

}  // namespace
