// The goniometer traces: which frames of a block become points, where each point lies,
// and that no sample or level can push a point outside the picture.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "analyser/random_numbers.h"
#include "analyser/trace_capture.h"
#include "tests/analyser/lumaphase_test_effect.h"
#include "tests/support/test_host.h"

namespace {

// Checks the goniometer traces by processing blocks and reading the points straight from the
// effect's trace buffer. The block tests use codedBlock(), whose frames each land on a point known
// in advance, so a point in the trace tells which frame it came from. The point tests feed one
// constant frame and compare the position, including the limits of the picture. No editor is
// attached, so the trace slot stays put and can be read after processing.
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// A frame whose point is known in advance: at level 0 (31 pixels per unit) frame code c
// lands on (c % 150 - 75, c / 150 % 150 - 75), a quarter pixel away from any rounding.
struct CodedPoint {
    int x, y;
};
// Codes below 150 * 150 = 22500 give distinct points. The tests use 0 to 8191 and 20000 to 20440,
// so points of the two blocks cannot be confused. Code 3 lies at (-72, -75).
CodedPoint codedPoint(int code) {
    return {code % 150 - 75, code / 150 % 150 - 75};
}
// Points are truncated toward zero, so a value meant to be exactly 3 could come out as 2 after
// float rounding. With 3.25 or -3.25 the result is 3 or -3.
double awayFromZero(int pixels) {
    return pixels < 0 ? pixels - 0.25 : pixels + 0.25;
}
StereoBuffer codedBlock(int frames, int firstCode) {
    StereoBuffer block(frames);
    for (int f = 0; f < frames; ++f) {
        const CodedPoint p = codedPoint(firstCode + f);
        const double side = awayFromZero(p.x) / 31.0;  // R - L
        const double mid = -awayFromZero(p.y) / 31.0;  // L + R
        // Solves side = R - L and mid = L + R for the two channels. Code 0, at (-75, -75), gives
        // about 2.43 on the left and 0 on the right, so samples may exceed full scale.
        block.left[f] = static_cast<float>((mid - side) / 2.0);
        block.right[f] = static_cast<float>((mid + side) / 2.0);
    }
    return block;
}

struct BlockCase {
    int frames;
    // The number of frames skipped before each one taken, so 0 takes every frame.
    int step;
    int points;
};

void PrintTo(const BlockCase& c, std::ostream* out) {
    *out << c.frames << " frames";
}

const BlockCase blockCases[] = {
    {100, 0, 100},  {441, 2, 128}, {8192, 62, 128}, {64, 0, 64}, {512, 3, 128},
    {1024, 7, 128}, {1, 0, 1},     {129, 0, 128},   {2, 0, 2},   {4096, 31, 128},
};

class LumaphaseTraceBlocks : public testing::TestWithParam<BlockCase> {};

TEST_P(LumaphaseTraceBlocks, TakeEvenlySpacedFramesFromTheLastIndexDown) {
    const BlockCase& c = GetParam();
    EXPECT_EQ(traceStep(c.frames), c.step);

    LumaphaseEffect effect(hostAnswering(100, 512));
    effect.setParameter(kLevel, 0.0f);
    // A first block fills every index with points of its own, coded from 20000 on.
    StereoBuffer earlier = codedBlock(441, 20000), out(8192);
    effect.processReplacing(earlier.channels(), out.channels(), 441);
    StereoBuffer block = codedBlock(c.frames, 0);
    effect.processReplacing(block.channels(), out.channels(), c.frames);

    // Without an editor the trace slots stand still: both blocks wrote the same buffer.
    const TracePoint* trace = effect.traces().buffer(effect.traceWriteSlot());
    for (int index = kTracePoints - 1, j = 0; index >= 0; --index, ++j) {
        const bool taken = j < c.points;
        // With 441 frames the step is 2, so index 127 gets frame 2, index 126 frame 5, and index 0
        // frame 383. With 100 frames the indices 27 to 0 are not written and keep the points of
        // the earlier block, whose own step was 2.
        const int frame = c.step + j * (c.step + 1);
        const CodedPoint want = taken ? codedPoint(frame) : codedPoint(20000 + 2 + j * 3);
        ASSERT_EQ(trace[index].x(), want.x) << "index " << index << (taken ? "" : " (earlier)");
        ASSERT_EQ(trace[index].y(), want.y) << "index " << index << (taken ? "" : " (earlier)");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, LumaphaseTraceBlocks, testing::ValuesIn(blockCases));

struct PointCase {
    const char* name;
    float left, right, level;
    // However large the input, x stays within -85 to 83 and y within -76 to 76. A NaN coordinate
    // becomes 0, which is why two equal infinities have no side but full mid.
    int x, y;
};

void PrintTo(const PointCase& c, std::ostream* out) {
    *out << c.name;
}

// x = (R - L) x 31 x gain and y = -(L + R) x 31 x gain, truncated, held to the picture.
const PointCase pointCases[] = {
    {"mono half scale at the default level", 0.5f, 0.5f, 0.12f, 0, -59},
    {"left only", 1.0f, 0.0f, 0.12f, -59, -59},
    {"right only", 0.0f, 1.0f, 0.12f, 59, -59},
    {"full scale mono at the top level is held at the top", 1.0f, 1.0f, 1.0f, 0, -76},
    {"inverted mono at the top level is held at the bottom", -1.0f, -1.0f, 1.0f, 0, 76},
    {"side to the right edge", -1.0f, 1.0f, 1.0f, 83, 0},
    {"side to the left edge", 1.0f, -1.0f, 1.0f, -85, 0},
    {"truncated toward zero", 0.0f, 0.5f, 0.0f, 15, -15},
    {"negative side truncated toward zero", 0.5f, 0.0f, 0.0f, -15, -15},
    {"silence", 0.0f, 0.0f, 1.0f, 0, 0},
    {"NaN lies at the centre", NAN, 0.0f, 0.12f, 0, 0},
    {"infinite left", kInfinity, 0.0f, 0.12f, -85, -76},
    {"infinite right, negative", 0.0f, -kInfinity, 0.12f, -85, 76},
    {"infinite on both sides: no side, full mid", kInfinity, kInfinity, 0.12f, 0, -76},
    {"largest floats", 3.4e38f, -3.4e38f, 1.0f, -85, 0},
    {"level NaN", 0.5f, 0.25f, NAN, 0, 0},
    {"level far beyond the range", 0.5f, 0.25f, 1e30f, -85, -76},
    {"level below the range acts as its square", 0.0f, 0.5f, -1.0f, 83, -76},
};

class LumaphaseTracePoints : public testing::TestWithParam<PointCase> {};

TEST_P(LumaphaseTracePoints, LieWhereSideAndMidPutThem) {
    const PointCase& c = GetParam();
    LumaphaseEffect effect(hostAnswering(100, 512));
    effect.setParameter(kLevel, c.level);
    StereoBuffer in(64), out(64);
    std::fill(in.left.begin(), in.left.end(), c.left);
    std::fill(in.right.begin(), in.right.end(), c.right);
    effect.processReplacing(in.channels(), out.channels(), 64);
    const TracePoint* trace = effect.traces().buffer(effect.traceWriteSlot());
    // The first and last points that 64 frames write; the index below them must still be
    // untouched.
    for (int index : {127, 64}) {
        EXPECT_EQ(trace[index].x(), c.x) << "index " << index;
        EXPECT_EQ(trace[index].y(), c.y) << "index " << index;
    }
    EXPECT_EQ(trace[63].x(), 0) << "64 frames give 64 points";
}

INSTANTIATE_TEST_SUITE_P(Table, LumaphaseTracePoints, testing::ValuesIn(pointCases),
                         [](const testing::TestParamInfo<PointCase>& info) {
                             return testNameOf(info.param.name);
                         });

TEST(LumaphaseTraceStep, HoldsForEveryBlockLength) {
    const std::pair<VstInt32, int32_t> cases[] = {
        {0, 0},
        {-5, 0},
        {-1000, -8},
        {193, 0},
        {194, 1},
        {INT32_MAX, 16519104},
        {INT32_MIN, -16519105},
    };
    // The expected steps agree with (frames - 64) / 130 truncated toward zero: 193 gives 0 and 194
    // gives 1. For INT32_MIN that subtraction does not fit in 32 bits, so the lowest case also
    // guards against wrapping.
    for (const auto& c : cases) EXPECT_EQ(traceStep(c.first), c.second) << c.first << " frames";
}

TEST(LumaphaseRandomNumbers, AreTheClassicFifteenBitSequence) {
    RandomNumbers random;
    for (int expected : {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358})
        EXPECT_EQ(random.rand(), expected);
    // Both ends of the range are allowed. The count is about three times the 32768 values that
    // fifteen bits can hold.
    for (int i = 0; i < 100000; ++i) {
        const float unit = random.unit();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LE(unit, 1.0f);
    }
}

}  // namespace
