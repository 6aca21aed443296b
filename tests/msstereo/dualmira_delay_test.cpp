// The M-S plug-in's delay beyond what both wideners share (tests/plugins): a line and a
// distance that follow the host's sample rate, whatever order the host calls in.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/msstereo/dualmira_model.h"
#include "tests/msstereo/dualmira_test_effect.h"
#include "tests/support/test_host.h"

namespace {

const float inf = std::numeric_limits<float>::infinity();
const float nan = std::numeric_limits<float>::quiet_NaN();

// A host announces the rate while the effect runs; the effect takes it up at the next
// suspend.
void changeRate(DualmiraEffect& effect, float rate) {
    effect.dispatcher(effMainsChanged, 0, 0, nullptr, 0.0f);
    effect.dispatcher(effSetSampleRate, 0, 0, nullptr, rate);
    effect.dispatcher(effMainsChanged, 0, 0, nullptr, 0.0f);
    effect.dispatcher(effMainsChanged, 0, 1, nullptr, 0.0f);
}

struct RateCase {
    float rate;
    VstInt32 length;
    VstInt32 atTwentyHertz;  // the distance that baseFreq 0 gives at that rate
};

const RateCase rateCases[] = {
    {44100.0f, 2048, 2047},  {48000.0f, 2048, 2047}, {32000.0f, 1024, 1023}, {22050.0f, 1024, 1023},
    {16000.0f, 1024, 800},   {8000.0f, 1024, 400},   {88200.0f, 4096, 4095}, {96000.0f, 4096, 4095},
    {192000.0f, 8192, 8191}, {1.0f, 1024, 0},        {0.0f, 1024, 0},        {-44100.0f, 1024, 0},
    {nan, 1024, 0},          {inf, 1024, 0},         {-inf, 1024, 0},
};

// Whatever the rate, the line holds delayLength samples and the positions stay on it.
TEST(DualmiraDelay, TheLineFollowsTheRateAtSuspend) {
    for (const auto& c : rateCases) {
        DualmiraEffect effect(testHostCallback);
        changeRate(effect, c.rate);
        const auto state = effect.delayState();
        EXPECT_EQ(state.length, c.length) << c.rate << " Hz";
        EXPECT_EQ(state.mask, c.length - 1) << c.rate << " Hz";
        EXPECT_GE(effect.delayLineCapacity(), state.length) << c.rate << " Hz";
        effect.setParameter(kBaseFreq, 0.0f);
        EXPECT_EQ(effect.delayState().write, c.atTwentyHertz) << c.rate << " Hz";
        StereoBuffer in = testSignal(3000), out(3000);
        for (int b = 0; b < 4; ++b) effect.processReplacing(in.channels(), out.channels(), 3000);
        EXPECT_LE(effect.delayState().write, state.mask);
        EXPECT_LE(effect.delayState().read, state.mask);
    }
}

// The delay of an impulse on the output, as a listener hears it.
TEST(DualmiraDelay, TheDistanceFollowsTheRateOnceTheBaseFrequencyIsSet) {
    const std::pair<float, size_t> cases[] = {
        {96000.0f, 4095}, {192000.0f, 8191}, {8000.0f, 400}, {48000.0f, 2047}};
    for (const auto& c : cases) {
        auto host = loadPlugin("Kiv_Dualmira");
        ASSERT_TRUE(host);
        host->suspend();
        host->start(c.first, 512);
        host->suspend();
        host->resume();
        host->setParameter(kBaseFreq, 0.0f);
        EXPECT_EQ(echoFrame(*host, {{kWidth, 1.0f}, {kEmphasis, 0.0f}}, 10000), c.second)
            << c.first << " Hz";
    }
}

// A suspend that finds a new rate gives the base frequency set earlier its distance at
// that rate; one that finds the same rate leaves the distance alone.
TEST(DualmiraDelay, ARateChangeAtSuspendGivesTheBaseFrequencyItsDistanceAtTheNewRate) {
    struct Case {
        float baseFreq;
        float rate;
        VstInt32 mask;
        VstInt32 distance;
    };
    const Case cases[] = {
        {0.5f, 96000.0f, 4095, 362},   // 96000 / 265
        {0.5f, 32000.0f, 1023, 120},   // 32000 / 265
        {0.0f, 32000.0f, 1023, 1023},  // 1600 does not fit the shorter line
        {0.0f, 88200.0f, 4095, 4095},  // 4410 does not fit either
        {0.25f, 48000.0f, 2047, 590},  // 48000 / 81.25
        {0.5f, 44100.0f, 2047, 166},   // the same rate
    };
    for (const auto& c : cases) {
        DualmiraEffect effect(testHostCallback);
        effect.setParameter(kBaseFreq, c.baseFreq);
        StereoBuffer in = testSignal(700), out(700);
        effect.processReplacing(in.channels(), out.channels(), 700);  // moves the positions on
        changeRate(effect, c.rate);
        const auto state = effect.delayState();
        EXPECT_EQ(state.mask, c.mask) << c.rate << " Hz";
        EXPECT_EQ(state.read, c.rate == 44100.0f ? 700 : 0) << c.rate << " Hz";
        EXPECT_EQ((state.write - state.read) & state.mask, c.distance) << c.rate << " Hz";
        effect.setParameter(kBaseFreq, c.baseFreq);
        EXPECT_EQ(effect.delayState().write, c.distance) << "set again at " << c.rate << " Hz";
    }
}

// How hosts bring a saved project to the session's rate before they play it: "mix 1",
// with its parameters restored before or after the rate is announced.
void rateAfterTheProgram(PluginHost& host, float rate) {
    // A render start: the project loaded at 44.1 kHz, then suspend, the rate, resume.
    host.dispatch(effSetBlockSize, 0, 512);
    host.dispatch(effSetSampleRate, 0, 0, nullptr, 44100.0f);
    host.resume();
    host.dispatch(effSetProgram, 0, 1);
    host.suspend();
    host.dispatch(effSetSampleRate, 0, 0, nullptr, rate);
    host.resume();
}

void rateBeforeTheProgram(PluginHost& host, float rate) {
    host.dispatch(effSetSampleRate, 0, 0, nullptr, rate);
    host.dispatch(effSetBlockSize, 0, 512);
    host.suspend();
    host.dispatch(effSetProgram, 0, 1);
    host.resume();
}

void rateAnnouncedWithoutASuspend(PluginHost& host, float rate) {
    host.dispatch(effSetProgram, 0, 1);
    host.dispatch(effSetSampleRate, 0, 0, nullptr, rate);
    host.dispatch(effSetBlockSize, 0, 512);
    host.resume();
}

void parametersAfterARateChangeAtSuspend(PluginHost& host, float rate) {
    host.start(44100.0f, 512);
    host.dispatch(effSetProgram, 0, 1);
    host.dispatch(effSetSampleRate, 0, 0, nullptr, rate);  // announced while running
    host.suspend();
    host.resume();
}

// What the host then hears: six blocks of 512 frames.
StereoBuffer playedAfter(void (*calls)(PluginHost&, float), float rate) {
    StereoBuffer in = testSignal(3072, 5), out(3072);
    auto host = loadPlugin("Kiv_Dualmira");
    if (!host) return out;
    calls(*host, rate);
    for (size_t start = 0; start < 3072; start += 512) {
        float* inputs[] = {in.left.data() + start, in.right.data() + start};
        float* outputs[] = {out.left.data() + start, out.right.data() + start};
        host->processReplacing(inputs, outputs, 512);
    }
    return out;
}

// The same project at the same rate sounds the same whatever order the host calls in: the
// delay is one period of the base frequency at the rate the host plays at.
TEST(DualmiraDelay, TheCallOrderOfAHostDoesNotChangeTheSound) {
    const std::pair<const char*, void (*)(PluginHost&, float)> orders[] = {
        {"rate after the program", rateAfterTheProgram},
        {"rate announced without a suspend", rateAnnouncedWithoutASuspend},
        {"rate changed while running, taken at suspend", parametersAfterARateChangeAtSuspend},
    };
    for (float rate : {48000.0f, 96000.0f}) {
        // The rate first, as kivhost and Ardour call: the program's distance at that rate,
        // as the loop written out plays it.
        const StereoBuffer reference = playedAfter(rateBeforeTheProgram, rate);
        DualmiraModel model(static_cast<int>(rate));
        const float mix1[5] = {0.75f, 0.25f, 0.25f, 1.0f, 0.0f};
        for (int i = 0; i < 5; ++i) model.set(i, mix1[i]);
        StereoBuffer in = testSignal(3072, 5), expected(3072);
        for (int start = 0; start < 3072; start += 512)
            model.run(in.left.data() + start, in.right.data() + start, expected.left.data() + start,
                      expected.right.data() + start, 512);
        ASSERT_EQ(reference.left, expected.left) << rate << " Hz";
        ASSERT_EQ(reference.right, expected.right) << rate << " Hz";
        for (const auto& order : orders) {
            const StereoBuffer heard = playedAfter(order.second, rate);
            EXPECT_EQ(heard.left, reference.left) << order.first << ", " << rate << " Hz";
            EXPECT_EQ(heard.right, reference.right) << order.first << ", " << rate << " Hz";
        }
    }
}

// Bit for bit at another rate: the line's length and the distance follow it.
TEST(DualmiraDelay, MatchesTheLoopAt96000) {
    DualmiraEffect effect(testHostCallback);
    changeRate(effect, 96000.0f);
    DualmiraModel model(96000);
    const float settings[5] = {0.8f, 0.05f, 0.3f, 1.0f, 0.0f};
    for (int i = 0; i < 5; ++i) {
        effect.setParameter(i, settings[i]);
        model.set(i, settings[i]);
    }
    ASSERT_EQ(model.delay.write, effect.delayState().write);
    StereoBuffer in = testSignal(9000, 4), out(9000), expected(9000);
    effect.processReplacing(in.channels(), out.channels(), 9000);
    model.run(in.left.data(), in.right.data(), expected.left.data(), expected.right.data(), 9000);
    EXPECT_EQ(out.left, expected.left);
    EXPECT_EQ(out.right, expected.right);
}

}  // namespace
