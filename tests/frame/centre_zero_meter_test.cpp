// The centre-zero meter indicator and its block-to-block level smoothing.
#include "frame/centre_zero_meter.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

const IndicatorThresholds thresholds = {0.001, 0.001, 0.00001, 0.0000001};

struct IndicatorCase {
    float numerator, denominator, indicator;
};

const IndicatorCase indicatorCases[] = {
    {0.4f, 0.1f, 0.5f},    // a ratio of 4 reaches the end
    {0.1f, 0.1f, 0.0f},    // equal levels sit at the centre
    {0.1f, 0.4f, -0.5f},   // a ratio of 1/4 reaches the other end
    {0.2f, 0.1f, 0.25f},   // a ratio of 2 is halfway
    {1.0f, 0.001f, 0.5f},  // beyond 4:1 is held
    {0.001f, 1.0f, -0.5f},
    {0.0005f, 0.5f, 0.5f},  // quiet numerator, but above its fall-back threshold
    {0.000001f, 0.5f, -0.5f},
    {0.000001f, 0.00000001f, 0.0f},
    {std::numeric_limits<float>::quiet_NaN(), 0.1f, -0.5f},
};

TEST(CentreZeroIndicator, IsTheBase16LogarithmOfTheRatioHeldToHalf) {
    for (const auto& c : indicatorCases)
        EXPECT_NEAR(centreZeroIndicator(c.numerator, c.denominator, thresholds), c.indicator, 1e-6)
            << c.numerator << " / " << c.denominator;
}

TEST(SmoothLevel, MovesATenthOfTheWayToTheBlockMean) {
    float level = 0.0f;
    smoothLevel(level, 64.0f, 64);
    EXPECT_FLOAT_EQ(level, 0.1f);
    smoothLevel(level, 0.0f, 64);
    EXPECT_FLOAT_EQ(level, 0.09f);
}

TEST(SmoothLevel, SkipsBlocksThatAreNotFinite) {
    float level = 0.5f;
    smoothLevel(level, std::numeric_limits<float>::quiet_NaN(), 64);
    smoothLevel(level, std::numeric_limits<float>::infinity(), 64);
    EXPECT_EQ(level, 0.5f);
}

TEST(IndicatorHistory, DelaysByTheDistanceOfItsIndices) {
    IndicatorHistory history;
    history.restart(3);
    history.clear();
    for (int block = 0; block < 10; ++block) {
        history.store(block * 0.01f);
        const float expected = block >= 3 ? (block - 3) * 0.01f + 0.5f : 0.5f;
        EXPECT_FLOAT_EQ(history.delayedMeterValue(), expected) << "block " << block;
        history.advance();
    }
    history.restart(256 + 7);
    EXPECT_EQ(history.writeIndex, 7);
    EXPECT_EQ(history.readIndex, 0);
}

}  // namespace
