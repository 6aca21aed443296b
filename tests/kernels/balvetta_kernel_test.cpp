// The controller's vectorised matrix and bypass against its scalar reference: outputs bit
// for bit in every vector unit the processor has, for separate and in-place buffers, every
// switch combination; the meters' lane sums against the running sums.
#include "controller/balvetta_kernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "controller/balvetta_reference.h"
#include "tests/kernels/simd_levels.h"

namespace {

std::vector<float> noise(int frames, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    std::vector<float> samples(frames);
    for (float& s : samples) s = value(random);
    for (int i = 0; i < frames; i += 17) samples[i] = i % 2 ? 1e-40f : 1e30f;  // extremes
    return samples;
}

bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// The coefficients after the gains, as the parameters derive them: width, stability left and
// right, centre left and right, balance left and right.
struct Coefficients {
    const char* name;
    float values[7];
};
const Coefficients coefficientSets[] = {
    {"off the neutral ones", {1.28f, 0.6f, 1.4f, 0.85f, 1.15f, 1.3f, 0.7f}},
    // A host's -0.0 for balance and stability: the left output and its side term are -0
    // times their sums, whose zeros keep the signs the products give them.
    {"-0 balance and stability", {0.5f, -0.0f, 2.0f, 1.0f, 1.0f, -0.0f, 2.0f}},
};

TEST(BalvettaKernel, MatchesTheScalarLoopsBitForBit) {
    // Whole runs of 64 frames and cut ones, groups of four and frames left over.
    const int blockSizes[] = {1, 3, 5, 32, 64, 67, 100, 130, 512, 4096};
    const float gain = static_cast<float>(std::pow(10.0, (0.73 - 0.5) * 1.2));
    for (SimdLevel level : simdLevelsToTest()) {
        const UsingSimdLevel using_(level);
        for (const Coefficients& c : coefficientSets) {
            for (int variant = 0; variant < 32; ++variant) {
                const bool accumulate = variant & 1, inPlace = variant & 2, swap = variant & 4,
                           invert = variant & 8, bypass = variant & 16;
                const float* v = c.values;
                const BalvettaMatrix m{
                    invert ? -gain : gain, gain, swap, v[0], v[1], v[2], v[3], v[4], v[5], v[6]};
                for (int frames : blockSizes) {
                    SCOPED_TRACE(testing::Message()
                                 << simdLevelName(level) << ", " << c.name << ", variant "
                                 << variant << ", frames " << frames);
                    const std::vector<float> inL = noise(frames, 1), inR = noise(frames, 2);
                    std::vector<float> expectedL = noise(frames, 3), expectedR = noise(frames, 4);
                    if (inPlace) expectedL = inL, expectedR = inR;
                    std::vector<float> outL = expectedL, outR = expectedR;
                    std::vector<float> refInL = inL, refInR = inR;
                    const StereoBlock expected{inPlace ? expectedL.data() : refInL.data(),
                                               inPlace ? expectedR.data() : refInR.data(),
                                               expectedL.data(), expectedR.data()};
                    RunningSums<4> reference;
                    if (bypass)
                        balvettaReferenceBypass(expected, frames, accumulate, reference);
                    else
                        balvettaReference(expected, frames, accumulate, m, reference);
                    const StereoBlock io{inPlace ? outL.data() : inL.data(),
                                         inPlace ? outR.data() : inR.data(), outL.data(),
                                         outR.data()};
                    BalvettaSums sums;
                    if (bypass)
                        balvettaBypass(io, frames, accumulate, sums);
                    else
                        balvettaProcess(io, frames, accumulate, m, sums);
                    ASSERT_TRUE(sameBits(outL, expectedL));
                    ASSERT_TRUE(sameBits(outR, expectedR));
                    // The extremes make float running sums meaningless; the lanes keep the
                    // exact sum.
                    const double lanes[] = {sums.sum, sums.difference, sums.left, sums.right};
                    for (int s = 0; s < 4; ++s)
                        EXPECT_NEAR(lanes[s], reference.exact[s], 1e-12 * reference.exact[s]) << s;
                }
            }
        }
    }
}

}  // namespace
