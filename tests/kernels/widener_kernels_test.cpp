// The enhancer's and the M-S plug-in's vectorised loops against their scalar references:
// outputs, delay lines, positions and pre-emphasis memory bit for bit, in every vector
// unit the processor has, for separate and in-place buffers, across line wraps and for
// delay distances that force each order of writing and reading the line.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "dsp/simd_dispatch.h"
#include "enhancer/spatiora_kernel.h"
#include "enhancer/spatiora_reference.h"
#include "msstereo/dualmira_kernel.h"
#include "msstereo/dualmira_reference.h"
#include "tests/kernels/simd_levels.h"

namespace {

std::vector<float> noise(int frames, unsigned seed, bool special) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    std::vector<float> samples(frames);
    for (float& s : samples) s = value(random);
    if (special) {
        // Extremes whose rounding differs most between float and double steps.
        const float extremes[] = {1e-40f, -0.0f, 3.4e38f, -1e30f, 1.0000001f, 1e-7f};
        for (int i = 0; i < frames; i += 13) samples[i] = extremes[(i / 13) % 6];
    }
    return samples;
}

struct LineCase {
    int mask, distance, write;  // write position at the start; read = write - distance
};

const LineCase lineCases[] = {
    {4095, 166, 166},
    {4095, 2205, 2205},
    {4095, 44, 4090},  // wraps inside the block
    {4095, 3, 10},
    {4095, 0, 100},  // shorter than the lanes
    {2047, 2047, 2047},
    {2047, 2045, 5},  // within the lanes of the length
    {1023, 5, 1020},
    {4095, 8, 4093},
    // the length minus the distance is the lanes, or just above
    {2047, 2044, 2044},
    {4095, 4091, 100},
    {4095, 4090, 7},
};

const int blockSizes[] = {1, 7, 32, 100, 512, 4096};

enum class WidenerLoop { kBypass, kWidenedMidSide, kDelayedMono, kDelayedSide, kMonoToStereo };

struct WidenerSettings {
    float k = 1.0f, w = 0.0f;
    bool inverted = false;
    double e = 0.0, sign = 1.0, monoGain = 0.0;
};

const WidenerLoop loops[] = {WidenerLoop::kBypass, WidenerLoop::kWidenedMidSide,
                             WidenerLoop::kDelayedMono, WidenerLoop::kDelayedSide,
                             WidenerLoop::kMonoToStereo};

WidenerSettings settingsFor(WidenerLoop loop) {
    WidenerSettings s;
    s.k = 2.5f;
    s.w = loop == WidenerLoop::kWidenedMidSide ? 1.125f : 0.64f;
    s.inverted = true;
    s.e = static_cast<double>(0.37f);
    s.sign = -1.0;
    s.monoGain = static_cast<double>(1.28f);
    return s;
}

void runKernel(WidenerLoop loop, const WidenerSettings& s, const StereoBlock& block, int frames,
               bool accumulate, DelayBlock& delay, MagnitudeSums& sums) {
    switch (loop) {
        case WidenerLoop::kBypass:
            return spatioraBypass(block, frames, accumulate, sums);
        case WidenerLoop::kWidenedMidSide:
            return spatioraWidenedMidSide(block, frames, accumulate, delay, s.k, s.w, s.inverted,
                                          sums);
        case WidenerLoop::kDelayedMono:
            return spatioraDelayedMono(block, frames, accumulate, delay, s.e, s.sign, s.w, sums);
        case WidenerLoop::kDelayedSide:
            return spatioraDelayedSide(block, frames, accumulate, delay, s.e, s.sign, s.w, sums);
        case WidenerLoop::kMonoToStereo:
            return dualmiraMonoToStereo(block, frames, accumulate, delay, s.e, s.monoGain, sums);
    }
}

void runReference(WidenerLoop loop, const WidenerSettings& s, const StereoBlock& block, int frames,
                  bool accumulate, DelayBlock& delay, RunningSums<2>& sums) {
    switch (loop) {
        case WidenerLoop::kBypass:
            return spatioraReferenceBypass(block, frames, accumulate, sums);
        case WidenerLoop::kWidenedMidSide:
            return spatioraReferenceWidenedMidSide(block, frames, accumulate, delay, s.k, s.w,
                                                   s.inverted, sums);
        case WidenerLoop::kDelayedMono:
            return spatioraReferenceDelayedMono(block, frames, accumulate, delay, s.e, s.sign, s.w,
                                                sums);
        case WidenerLoop::kDelayedSide:
            return spatioraReferenceDelayedSide(block, frames, accumulate, delay, s.e, s.sign, s.w,
                                                sums);
        case WidenerLoop::kMonoToStereo:
            return dualmiraReference(block, frames, accumulate, delay, s.e, s.monoGain, sums);
    }
}

bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// The lane sums against the running sums: within 1e-6 of the float running sum for blocks
// of up to 512 frames; beyond that the float running sum itself drifts from the exact sum
// by about that much, so longer blocks are held to the running sum taken in double.
void checkSums(const MagnitudeSums& sums, const RunningSums<2>& reference, int frames) {
    EXPECT_NEAR(sums.sum, reference.exact[0], 1e-12 * reference.exact[0]);
    EXPECT_NEAR(sums.difference, reference.exact[1], 1e-12 * reference.exact[1]);
    if (frames > 512) return;
    EXPECT_NEAR(sums.sum, reference.running[0], 1e-6 * reference.running[0]);
    EXPECT_NEAR(sums.difference, reference.running[1], 1e-6 * reference.running[1]);
}

// Three blocks in a row, so that positions and memory carry from block to block.
void checkCase(WidenerLoop loop, const LineCase& c, int frames, bool accumulate, bool inPlace,
               bool special) {
    const WidenerSettings s = settingsFor(loop);
    const int length = c.mask + 1;
    std::vector<float> referenceLeft = noise(length, 3, false);
    std::vector<float> referenceRight = noise(length, 4, false);
    std::vector<float> lineLeft = referenceLeft, lineRight = referenceRight;
    const int read = (c.write - c.distance) & c.mask;
    DelayBlock reference{referenceLeft.data(), referenceRight.data(), c.write, read, c.mask, 0.25f};
    DelayBlock delay{lineLeft.data(), lineRight.data(), c.write, read, c.mask, 0.25f};
    for (int block = 0; block < 3; ++block) {
        const std::vector<float> inL = noise(frames, 10 + block, special);
        const std::vector<float> inR = noise(frames, 20 + block, special);
        // The accumulating call adds to what the output held.
        std::vector<float> expectedL = noise(frames, 30 + block, false);
        std::vector<float> expectedR = noise(frames, 40 + block, false);
        std::vector<float> outL = inPlace ? inL : expectedL, outR = inPlace ? inR : expectedR;
        if (inPlace) expectedL = inL, expectedR = inR;
        std::vector<float> refInL = inL, refInR = inR;
        RunningSums<2> referenceSums;
        const StereoBlock expected{inPlace ? expectedL.data() : refInL.data(),
                                   inPlace ? expectedR.data() : refInR.data(), expectedL.data(),
                                   expectedR.data()};
        runReference(loop, s, expected, frames, accumulate, reference, referenceSums);

        const StereoBlock io{inPlace ? outL.data() : inL.data(), inPlace ? outR.data() : inR.data(),
                             outL.data(), outR.data()};
        MagnitudeSums sums;
        runKernel(loop, s, io, frames, accumulate, delay, sums);

        ASSERT_TRUE(sameBits(outL, expectedL)) << "left, block " << block;
        ASSERT_TRUE(sameBits(outR, expectedR)) << "right, block " << block;
        ASSERT_TRUE(sameBits(lineLeft, referenceLeft)) << "line, block " << block;
        if (loop == WidenerLoop::kWidenedMidSide) {
            ASSERT_TRUE(sameBits(lineRight, referenceRight)) << "second line, block " << block;
        }
        if (loop != WidenerLoop::kBypass) {
            ASSERT_EQ(delay.write, reference.write);
            ASSERT_EQ(delay.read, reference.read);
            ASSERT_EQ(std::memcmp(&delay.lastDelayed, &reference.lastDelayed, sizeof(float)), 0);
        }
        if (!special) checkSums(sums, referenceSums, frames);
    }
}

TEST(WidenerKernels, MatchTheScalarLoopsBitForBit) {
    for (SimdLevel level : simdLevelsToTest()) {
        const UsingSimdLevel using_(level);
        for (WidenerLoop loop : loops)
            for (const LineCase& c : lineCases)
                for (int frames : blockSizes)
                    for (int variant = 0; variant < 8; ++variant) {
                        const bool accumulate = variant & 1, inPlace = variant & 2,
                                   special = variant & 4;
                        SCOPED_TRACE(testing::Message()
                                     << simdLevelName(level) << " loop " << static_cast<int>(loop)
                                     << " mask " << c.mask << " distance " << c.distance
                                     << " write " << c.write << " frames " << frames
                                     << (accumulate ? " process" : " processReplacing")
                                     << (inPlace ? " in place" : "")
                                     << (special ? " extremes" : ""));
                        checkCase(loop, c, frames, accumulate, inPlace, special);
                        if (HasFatalFailure()) return;
                    }
    }
}

}  // namespace
