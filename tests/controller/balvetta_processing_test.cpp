// The controller's audio, bit for bit against its matrix written out step by step, through
// the built library as a host drives it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "tests/support/test_host.h"

namespace {

enum { width, gain, balance, stability, centerPos, process, phase, invertLeft, invertRight };

struct Settings {
    const char* name;
    float value[9];
};

void PrintTo(const Settings& settings, std::ostream* out) {
    *out << settings.name;
}

// A model of the controller: its coefficients from the settings and its matrix frame by
// frame, every named value a float, each step computed in double and rounded once.
void reference(const Settings& s, const float* inL, const float* inR, float* outL, float* outR,
               size_t frames) {
    const double a[9] = {s.value[0], s.value[1], s.value[2], s.value[3], s.value[4],
                         s.value[5], s.value[6], s.value[7], s.value[8]};
    const float widthFactor = static_cast<float>((2 * a[width]) * (2 * a[width]) * 0.5);
    const float gainFactor = static_cast<float>(std::pow(10.0, (a[gain] - 0.5) * 1.2));
    const float balanceLeft = static_cast<float>(2 * a[balance]);
    const float balanceRight = static_cast<float>(2 * (1 - a[balance]));
    const float stabilityLeft = static_cast<float>(2 * a[stability]);
    const float stabilityRight = static_cast<float>(2 * (1 - a[stability]));
    const float t = static_cast<float>(0.5 * a[centerPos] + 0.25);
    const float centerLeft = static_cast<float>(2.0 * t);
    const float centerRight = static_cast<float>(2.0 * (1.0 - t));
    const float gL = s.value[invertLeft] >= 0.5f ? -gainFactor : gainFactor;
    const float gR = s.value[invertRight] >= 0.5f ? -gainFactor : gainFactor;
    for (size_t i = 0; i < frames; ++i) {
        if (!(s.value[process] >= 0.5f)) {
            outL[i] = inL[i];
            outR[i] = inR[i];
            continue;
        }
        float A, B;
        if (s.value[phase] > 0.5f) {
            A = static_cast<float>(static_cast<double>(gR) * inR[i]);
            B = static_cast<float>(static_cast<double>(gL) * inL[i]);
        } else {
            A = static_cast<float>(static_cast<double>(gL) * inL[i]);
            B = static_cast<float>(static_cast<double>(gR) * inR[i]);
        }
        const float mid = static_cast<float>((static_cast<double>(A) + B) * 0.5);
        const float side = static_cast<float>((static_cast<double>(A) - B) * widthFactor);
        outL[i] = static_cast<float>(
            (static_cast<double>(mid) + static_cast<double>(side) * stabilityLeft * centerRight) *
            balanceLeft * centerLeft);
        outR[i] = static_cast<float>(
            (static_cast<double>(mid) - static_cast<double>(side) * stabilityRight * centerLeft) *
            balanceRight * centerRight);
    }
}

const Settings settingsTable[] = {
    {"neutral", {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f, 0.0f, 0.0f, 0.0f}},
    {"mono", {0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f, 0.0f, 0.0f, 0.0f}},
    {"widest", {1.0f, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f, 0.0f, 0.0f, 0.0f}},
    {"width quarter", {0.25f, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f, 0.0f, 0.0f, 0.0f}},
    {"gain low", {0.5f, 0.0f, 0.5f, 0.5f, 0.5f, 1.0f, 0.0f, 0.0f, 0.0f}},
    {"gain high", {0.5f, 1.0f, 0.5f, 0.5f, 0.5f, 1.0f, 0.0f, 0.0f, 0.0f}},
    {"gain 6 dB", {0.5f, 0.75f, 0.5f, 0.5f, 0.5f, 1.0f, 0.0f, 0.0f, 0.0f}},
    {"balance left", {0.5f, 0.5f, 1.0f, 0.5f, 0.5f, 1.0f, 0.0f, 0.0f, 0.0f}},
    {"balance right", {0.5f, 0.5f, 0.0f, 0.5f, 0.5f, 1.0f, 0.0f, 0.0f, 0.0f}},
    {"balance 0.3", {0.5f, 0.5f, 0.3f, 0.5f, 0.5f, 1.0f, 0.0f, 0.0f, 0.0f}},
    {"stability left", {0.5f, 0.5f, 0.5f, 1.0f, 0.5f, 1.0f, 0.0f, 0.0f, 0.0f}},
    {"stability right", {0.7f, 0.5f, 0.5f, 0.0f, 0.5f, 1.0f, 0.0f, 0.0f, 0.0f}},
    {"centre left", {0.5f, 0.5f, 0.5f, 0.5f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f}},
    {"centre 0.8", {0.6f, 0.4f, 0.5f, 0.2f, 0.8f, 1.0f, 0.0f, 0.0f, 0.0f}},
    {"process at exactly 0.5", {0.3f, 0.6f, 0.5f, 0.5f, 0.5f, 0.5f, 0.0f, 0.0f, 0.0f}},
    {"bypass ignores every setting", {0.1f, 0.9f, 0.2f, 0.3f, 0.4f, 0.49f, 1.0f, 1.0f, 1.0f}},
    {"phase at exactly 0.5 keeps the channels",
     {0.6f, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f, 0.5f, 0.0f, 0.0f}},
    {"phase above 0.5 swaps", {0.6f, 0.5f, 0.4f, 0.5f, 0.5f, 1.0f, 0.51f, 0.0f, 0.0f}},
    {"-L at exactly 0.5 inverts", {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f, 0.0f, 0.5f, 0.0f}},
    {"-R inverts", {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f, 0.0f, 0.0f, 1.0f}},
    {"everything at once", {0.83f, 0.17f, 0.61f, 0.29f, 0.07f, 1.0f, 1.0f, 1.0f, 0.6f}},
    {"beyond the range", {1.5f, -0.5f, 1.2f, -0.3f, 2.0f, 7.0f, 0.0f, 0.0f, 0.0f}},
};

class BalvettaProcessing : public testing::TestWithParam<Settings> {};

TEST_P(BalvettaProcessing, MatchesTheMatrixBitForBit) {
    const Settings& s = GetParam();
    const size_t frames = 3000;
    StereoBuffer in = testSignal(frames, 7);
    StereoBuffer expected(frames);
    reference(s, in.left.data(), in.right.data(), expected.left.data(), expected.right.data(),
              frames);

    for (bool accumulate : {false, true}) {
        auto host = loadPlugin("Kiv_Balvetta");
        ASSERT_TRUE(host);
        for (int i = 0; i < 9; ++i) host->setParameter(i, s.value[i]);
        host->start(48000.0f, 1024);
        StereoBuffer out(frames);
        // What process adds to: a constant already in the buffers.
        const float offset = accumulate ? 0.25f : 0.0f;
        std::fill(out.left.begin(), out.left.end(), offset);
        std::fill(out.right.begin(), out.right.end(), offset);
        // Blocks of varying length, as hosts split periods.
        size_t start = 0;
        for (size_t length : {1000, 24, 1, 975, 1000}) {
            float* inputs[] = {in.left.data() + start, in.right.data() + start};
            float* outputs[] = {out.left.data() + start, out.right.data() + start};
            if (accumulate)
                host->process(inputs, outputs, static_cast<VstInt32>(length));
            else
                host->processReplacing(inputs, outputs, static_cast<VstInt32>(length));
            start += length;
        }
        ASSERT_EQ(start, frames);
        for (size_t i = 0; i < frames; ++i) {
            const float wantL = accumulate ? offset + expected.left[i] : expected.left[i];
            const float wantR = accumulate ? offset + expected.right[i] : expected.right[i];
            ASSERT_EQ(out.left[i], wantL)
                << (accumulate ? "process" : "processReplacing") << " left, frame " << i;
            ASSERT_EQ(out.right[i], wantR)
                << (accumulate ? "process" : "processReplacing") << " right, frame " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, BalvettaProcessing, testing::ValuesIn(settingsTable),
                         [](const testing::TestParamInfo<Settings>& info) {
                             return testNameOf(info.param.name);
                         });

// What the settings mean to a listener, beyond bit-exactness.
class BalvettaSound : public testing::Test {
  protected:
    StereoBuffer run(std::initializer_list<std::pair<int, float>> settings, StereoBuffer& in) {
        auto host = loadPlugin("Kiv_Balvetta");
        StereoBuffer out(in.left.size());
        if (!host) return out;
        for (const auto& setting : settings) host->setParameter(setting.first, setting.second);
        host->start(44100.0f, 4096);
        host->processReplacing(in.channels(), out.channels(),
                               static_cast<VstInt32>(in.left.size()));
        return out;
    }
    StereoBuffer in = testSignal(2048, 3);
};

TEST_F(BalvettaSound, NeutralSettingsPassTheInput) {
    StereoBuffer out = run({}, in);
    for (size_t i = 0; i < in.left.size(); ++i) {
        EXPECT_NEAR(out.left[i], in.left[i], 1e-6f);
        EXPECT_NEAR(out.right[i], in.right[i], 1e-6f);
    }
}

TEST_F(BalvettaSound, WidthZeroIsMono) {
    StereoBuffer out = run({{width, 0.0f}}, in);
    for (size_t i = 0; i < in.left.size(); ++i) {
        EXPECT_EQ(out.left[i], out.right[i]);
        EXPECT_NEAR(out.left[i], 0.5f * (in.left[i] + in.right[i]), 1e-6f);
    }
}

TEST_F(BalvettaSound, BalanceOneSilencesTheRightAndDoublesTheLeft) {
    StereoBuffer out = run({{balance, 1.0f}}, in);
    for (size_t i = 0; i < in.left.size(); ++i) {
        EXPECT_EQ(out.right[i], 0.0f);
        EXPECT_NEAR(out.left[i], 2.0f * in.left[i], 2e-6f);
    }
}

TEST_F(BalvettaSound, StabilityOneMovesTheSideToTheLeft) {
    StereoBuffer out = run({{stability, 1.0f}}, in);
    for (size_t i = 0; i < in.left.size(); ++i) {
        EXPECT_NEAR(out.left[i], 1.5f * in.left[i] - 0.5f * in.right[i], 2e-6f);
        EXPECT_NEAR(out.right[i], 0.5f * (in.left[i] + in.right[i]), 1e-6f);
    }
}

TEST_F(BalvettaSound, PhaseSwapsAndInversionsFlip) {
    StereoBuffer swapped = run({{phase, 1.0f}}, in);
    StereoBuffer inverted = run({{invertLeft, 1.0f}, {invertRight, 1.0f}}, in);
    for (size_t i = 0; i < in.left.size(); ++i) {
        EXPECT_NEAR(swapped.left[i], in.right[i], 1e-6f);
        EXPECT_NEAR(swapped.right[i], in.left[i], 1e-6f);
        EXPECT_NEAR(inverted.left[i], -in.left[i], 1e-6f);
        EXPECT_NEAR(inverted.right[i], -in.right[i], 1e-6f);
    }
}

}  // namespace
