// The analyser's vectorised loops against its scalar references, in every vector
// unit the processor has: the pass-through bit for bit (separate and in-place buffers,
// process and processReplacing), the peaks exactly, the lane sums within 1e-6 of the
// sequential sum and the same in every unit, and the goniometer trace point for point,
// over tables of block lengths, signals and levels.
#include "analyser/lumaphase_kernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "analyser/lumaphase_reference.h"
#include "analyser/trace_capture.h"
#include "tests/kernels/simd_levels.h"

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

const int blockLengths[] = {1,   3,   7,   8,    9,    31,   32,   33,   63,
                            64,  65,  100, 129,  130,  194,  195,  441,  454,
                            512, 513, 583, 1000, 1023, 4096, 4099, 8192, 16384};

struct Signal {
    const char* name;
    std::vector<float> left, right;
};

std::vector<float> noise(int frames, unsigned seed, float amplitude) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(-amplitude, amplitude);
    std::vector<float> samples(frames);
    for (float& s : samples) s = value(random);
    return samples;
}

// Signals whose sums and peaks a lane split could get wrong: noise, a constant (where a
// float running sum drifts most), tiny and huge values, and samples that are not finite.
std::vector<Signal> signals(int frames) {
    std::vector<Signal> all;
    all.push_back({"noise", noise(frames, 1, 1.0f), noise(frames, 2, 1.0f)});
    all.push_back(
        {"constant", std::vector<float>(frames, 0.1f), std::vector<float>(frames, -0.3f)});
    all.push_back({"silence", std::vector<float>(frames, 0.0f), std::vector<float>(frames, -0.0f)});
    Signal mixed{"loud and denormal", noise(frames, 3, 0.5f), noise(frames, 4, 0.5f)};
    for (int i = 0; i < frames; i += 5) mixed.left[i] = i % 2 ? 1e-42f : 3e30f;
    for (int i = 1; i < frames; i += 7) mixed.right[i] = -1e-40f;
    all.push_back(mixed);
    Signal huge{"sums beyond the float range", std::vector<float>(frames, 3.0e38f),
                std::vector<float>(frames, 3.0e38f)};
    huge.right[frames / 2] = -3.0e38f;
    all.push_back(huge);
    for (float odd : {kNaN, kInfinity, -kInfinity}) {
        Signal bad{odd != odd ? "a NaN"
                   : odd > 0  ? "infinity"
                              : "minus infinity",
                   noise(frames, 5, 1.0f), noise(frames, 6, 1.0f)};
        bad.left[frames - 1] = odd;
        bad.right[frames / 3] = odd;
        all.push_back(bad);
    }
    return all;
}

bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// A lane sum against the sequential sum rounded to float: the same where that is not
// finite, else within 1e-6 of it.
void expectSum(float lanes, double sequential, const char* which) {
    const float expected = lumaphaseToFloat(sequential);
    if (!std::isfinite(expected)) {
        EXPECT_TRUE(sameBits(lanes, expected)) << which << ": " << lanes << " for " << expected;
        return;
    }
    EXPECT_NEAR(lanes, expected, 1e-6 * expected) << which;
}

TEST(LumaphaseKernel, PassesTheInputAndMeasuresItAsTheFrameLoopDoes) {
    const char* const names[] = {"left", "right", "sum", "difference"};
    for (int frames : blockLengths)
        for (const Signal& signal : signals(frames))
            for (int variant = 0; variant < 4; ++variant) {
                const bool accumulate = variant & 1, inPlace = variant & 2;
                std::vector<float> firstSums;  // of the first vector unit
                for (SimdLevel level : simdLevelsToTest()) {
                    const UsingSimdLevel using_(level);
                    SCOPED_TRACE(testing::Message()
                                 << simdLevelName(level) << ", " << frames << " frames, "
                                 << signal.name << (accumulate ? ", process" : ", replacing")
                                 << (inPlace ? " in place" : ""));
                    std::vector<float> inL = signal.left, inR = signal.right;
                    std::vector<float> outL = noise(frames, 7, 1.0f), outR = noise(frames, 8, 1.0f);
                    if (inPlace) outL = inL, outR = inR;
                    std::vector<float> wantL = outL, wantR = outR;
                    std::vector<float> refInL = inL, refInR = inR;
                    const StereoBlock expected{inPlace ? wantL.data() : refInL.data(),
                                               inPlace ? wantR.data() : refInR.data(), wantL.data(),
                                               wantR.data()};
                    LumaphaseReferenceLevels reference;
                    lumaphaseReference(expected, frames, accumulate, reference);

                    const StereoBlock block{inPlace ? outL.data() : inL.data(),
                                            inPlace ? outR.data() : inR.data(), outL.data(),
                                            outR.data()};
                    BlockLevels sums, peaks;
                    lumaphasePass(block, frames, accumulate, sums, peaks);
                    ASSERT_TRUE(sameBits(outL, wantL));
                    ASSERT_TRUE(sameBits(outR, wantR));
                    const float gotPeaks[] = {peaks.left, peaks.right, peaks.sum, peaks.difference};
                    const std::vector<float> gotSums = {sums.left, sums.right, sums.sum,
                                                        sums.difference};
                    for (int s = 0; s < 4; ++s) {
                        EXPECT_TRUE(sameBits(gotPeaks[s], reference.peaks[s]))
                            << names[s] << " peak " << gotPeaks[s] << " for " << reference.peaks[s];
                        expectSum(gotSums[s], reference.sums.exact[s], names[s]);
                    }
                    // The same lanes in every unit: the platforms show the same.
                    if (firstSums.empty()) firstSums = gotSums;
                    EXPECT_TRUE(sameBits(gotSums, firstSums)) << "sums differ between units";
                }
            }
}

// Levels from the lowest zoom to the highest, and one beyond it.
const float levelGains[] = {1.0f, 1.9072f, 23.5f, 64.0f, 1e30f};

TEST(LumaphaseKernel, TakesTheTraceAsTheFrameLoopDoes) {
    for (SimdLevel level : simdLevelsToTest()) {
        const UsingSimdLevel using_(level);
        for (int frames : blockLengths)
            for (const Signal& signal : signals(frames))
                for (float gain : levelGains) {
                    SCOPED_TRACE(testing::Message()
                                 << simdLevelName(level) << ", " << frames << " frames, "
                                 << signal.name << ", gain " << gain);
                    // Points a short block does not reach keep what they held.
                    TracePoint want[kTracePoints], got[kTracePoints];
                    for (int i = 0; i < kTracePoints; ++i) {
                        want[i].set(1000 + i, -1000 - i);
                        got[i].set(1000 + i, -1000 - i);
                    }
                    lumaphaseReferenceTrace(want, signal.left.data(), signal.right.data(), frames,
                                            gain);
                    const TraceLayout layout = traceLayoutFor(frames);
                    EXPECT_EQ(layout.frames, frames);
                    captureTrace(got, signal.left.data(), signal.right.data(), layout, gain);
                    for (int i = 0; i < kTracePoints; ++i) {
                        ASSERT_EQ(got[i].x(), want[i].x()) << "point " << i;
                        ASSERT_EQ(got[i].y(), want[i].y()) << "point " << i;
                    }
                }
    }
}

// Samples that put points just either side of a pixel and of the picture's edges, where
// a coordinate computed in float instead of double, or held after truncating, goes wrong.
TEST(LumaphaseKernel, TracePointsOnPixelAndPictureEdges) {
    const int frames = 512;
    std::vector<float> left(frames), right(frames);
    std::mt19937 random(9);
    const double edges[] = {-85, 83, -76, 76, -84, 82, 0, 1, -1, 17, -33};
    for (int i = 0; i < frames; ++i) {
        const double x = edges[random() % 11] + (static_cast<int>(random() % 5) - 2) * 1e-7;
        const double y = edges[random() % 11] + (static_cast<int>(random() % 5) - 2) * 1e-7;
        // x = (R - L) x 31, y = -(L + R) x 31 at the lowest zoom.
        left[i] = static_cast<float>((-y - x) / 62.0);
        right[i] = static_cast<float>((x - y) / 62.0);
    }
    for (SimdLevel level : simdLevelsToTest()) {
        const UsingSimdLevel using_(level);
        TracePoint want[kTracePoints], got[kTracePoints];
        lumaphaseReferenceTrace(want, left.data(), right.data(), frames, 1.0f);
        captureTrace(got, left.data(), right.data(), traceLayoutFor(frames), 1.0f);
        for (int i = 0; i < kTracePoints; ++i) {
            ASSERT_EQ(got[i].x(), want[i].x()) << simdLevelName(level) << ", point " << i;
            ASSERT_EQ(got[i].y(), want[i].y()) << simdLevelName(level) << ", point " << i;
        }
    }
}

}  // namespace
