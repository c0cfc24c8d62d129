// Tests of the random-number functions.
#include "toolkit/BtRandom.h"

#include <gtest/gtest.h>

#include <cmath>

// Checks how a raw draw maps to a range, then the bounds, repeatability and spread of drawn
// values. The generator keeps its state between calls, so the sampling tests seed it first and
// judge a fixed sequence.
TEST(BtRandomTest, RangeMappingIsLinearInTheDrawnNumber) {
    EXPECT_FLOAT_EQ(2.0f, BtRandomToRange(0, 2, 4));
    // This is about half of the largest draw: 2 + 2 * 0.5 = 3.
    EXPECT_FLOAT_EQ(3.0f, BtRandomToRange(1 << 30, 2, 4));
    // The largest draw rounds to the upper bound in single precision, which is why uniform
    // values are drawn again.
    EXPECT_FLOAT_EQ(1.0f, BtRandomToRange(2147483647, 0, 1));
}

TEST(BtRandomTest, UniformValuesStayBelowTheUpperBound) {
    BtSeedRandom(1);
    for (int i = 0; i < 100000; ++i) {
        const float v = BtRandomUniform(0, 1);
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
    }
}

TEST(BtRandomTest, IntegersCoverTheHalfOpenRange) {
    BtSeedRandom(2);
    int seen[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 6000; ++i) {
        const int v = BtRandomInt(0, 6);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 6);
        ++seen[v];
    }
    for (int count : seen) {
        // 6000 draws over six values average 1000 each, with a standard deviation near 29, so 800
        // leaves a wide margin.
        EXPECT_GT(count, 800);
    }
}

TEST(BtRandomTest, EqualBoundsReturnTheBound) {
    // A half-open range with equal bounds holds no value, so drawing again until the result is
    // below the upper bound would never end.
    EXPECT_FLOAT_EQ(2.5f, BtRandomUniform(2.5f, 2.5f));
    EXPECT_EQ(3, BtRandomInt(3, 3));
    EXPECT_EQ(-7, BtRandomInt(-7, -7));
}

TEST(BtRandomTest, SeedingRepeatsTheSequence) {
    BtSeedRandom(42);
    const float a = BtRandomUniform(0, 10);
    const int b = BtRandomInt(0, 1000);
    BtSeedRandom(42);
    EXPECT_FLOAT_EQ(a, BtRandomUniform(0, 10));
    EXPECT_EQ(b, BtRandomInt(0, 1000));
}

TEST(BtRandomTest, GaussianValuesHaveUnitSpread) {
    BtSeedRandom(3);
    const int n = 20000;
    double sum = 0;
    double squares = 0;
    for (int i = 0; i < n; ++i) {
        const float v = BtRandomGaussian();
        ASSERT_TRUE(std::isfinite(v));
        sum += v;
        squares += static_cast<double>(v) * v;
    }
    const double mean = sum / n;
    EXPECT_NEAR(0.0, mean, 0.05);
    // Variance is the mean of the squares less the square of the mean; its standard error for
    // 20000 values is about 0.01.
    EXPECT_NEAR(1.0, squares / n - mean * mean, 0.05);
}
