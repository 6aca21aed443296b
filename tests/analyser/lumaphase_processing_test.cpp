// The analyser's audio, through the built library as a host drives it: whatever the
// settings, processReplacing writes the input unchanged and process adds it to what the
// output buffers held, also in place and for samples that are not finite.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "tests/support/test_host.h"

namespace {

struct Settings {
    const char* name;
    float level, autoLevel, hold, stereoMode;
};

void PrintTo(const Settings& settings, std::ostream* out) {
    *out << settings.name;
}

const Settings settingsTable[] = {
    {"as loaded", 0.12f, 0.0f, 0.0f, 0.0f},         {"automatic level", 0.12f, 1.0f, 0.0f, 0.0f},
    {"hold and side mid", 1.0f, 0.0f, 1.0f, 1.0f},  {"not a number", NAN, NAN, NAN, NAN},
    {"beyond the range", 7.0f, -3.0f, 2.0f, -2.0f},
};

// The test signal with samples a host may hand over by mistake.
StereoBuffer inputSignal(size_t frames) {
    StereoBuffer in = testSignal(frames, 11);
    const float odd[] = {std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::denorm_min(),
                         -0.0f,
                         3.4e38f,
                         -3.4e38f};
    for (size_t i = 0; i < sizeof odd / sizeof odd[0]; ++i) {
        in.left[100 + 37 * i] = odd[i];
        in.right[1500 + 41 * i] = odd[i];
    }
    return in;
}

bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

enum class Call { replacing, adding };

class LumaphasePassThrough : public testing::TestWithParam<Settings> {};

TEST_P(LumaphasePassThrough, OutputIsTheInputBitForBit) {
    const Settings& s = GetParam();
    const size_t frames = 3000;
    const StereoBuffer in = inputSignal(frames);
    // What process adds to: the buffers' earlier contents.
    const StereoBuffer before = testSignal(frames, 12);

    for (Call call : {Call::replacing, Call::adding}) {
        for (bool inPlace : {false, true}) {
            SCOPED_TRACE(std::string(call == Call::adding ? "process" : "processReplacing") +
                         (inPlace ? " in place" : ""));
            auto host = loadPlugin("Kiv_Lumaphase");
            ASSERT_TRUE(host);
            const float values[] = {s.level, s.autoLevel, s.hold, s.stereoMode};
            for (VstInt32 i = 0; i < 4; ++i) host->setParameter(i, values[i]);
            host->start(44100.0f, 1024);

            // In place the output buffers are the input's, so process doubles the input.
            StereoBuffer input = in;
            StereoBuffer output = before;
            StereoBuffer& target = inPlace ? input : output;
            const StereoBuffer& base = inPlace ? in : before;
            size_t start = 0;
            // Blocks of varying length, an empty one among them, as hosts split periods.
            for (size_t length : {1000, 24, 1, 0, 975, 1000}) {
                float* inputs[] = {input.left.data() + start, input.right.data() + start};
                float* outputs[] = {target.left.data() + start, target.right.data() + start};
                if (call == Call::adding)
                    host->process(inputs, outputs, static_cast<VstInt32>(length));
                else
                    host->processReplacing(inputs, outputs, static_cast<VstInt32>(length));
                start += length;
            }
            ASSERT_EQ(start, frames);

            for (size_t i = 0; i < frames; ++i) {
                const float wantLeft =
                    call == Call::adding ? base.left[i] + in.left[i] : in.left[i];
                const float wantRight =
                    call == Call::adding ? base.right[i] + in.right[i] : in.right[i];
                ASSERT_TRUE(sameBits(target.left[i], wantLeft))
                    << "left, frame " << i << ": " << target.left[i] << " for " << wantLeft;
                ASSERT_TRUE(sameBits(target.right[i], wantRight))
                    << "right, frame " << i << ": " << target.right[i] << " for " << wantRight;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, LumaphasePassThrough, testing::ValuesIn(settingsTable),
                         [](const testing::TestParamInfo<Settings>& info) {
                             return testNameOf(info.param.name);
                         });

// Blocks of zero frames, with or without buffers, pass nothing and harm nothing.
TEST(LumaphaseEmptyBlocks, TouchNoBuffer) {
    auto host = loadPlugin("Kiv_Lumaphase");
    ASSERT_TRUE(host);
    host->start(44100.0f, 512);
    host->processReplacing(nullptr, nullptr, 0);
    host->process(nullptr, nullptr, 0);
    host->processReplacing(nullptr, nullptr, -3);
    StereoBuffer in = testSignal(64), out(64);
    host->processReplacing(in.channels(), out.channels(), 64);
    EXPECT_EQ(out.left, in.left);
    EXPECT_EQ(out.right, in.right);
}

}  // namespace
