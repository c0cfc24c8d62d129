// Tests of the glob image region: mapping between glob and pixel coordinates, and comparisons.
#include "toolkit/BtGlobImageRegion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// Checks the linear mapping between glob units and pixels in both directions, then the region's
// comparisons and the range test. The bounds of a region lie on the outer edges of the image, half
// a pixel beyond the outermost pixel centres, so xMin maps to pixel -0.5 and xMax to width - 0.5.
// toImage and fromImage undo each other and deliver their results through the last two reference
// arguments. A region without width or height is mapped through the default region instead.
TEST(BtGlobImageRegionTest, TheDefaultRegionPutsPixelCentresOnGlobUnits) {
    const BtGlobImageRegion region = BtDefaultGlobImageRegion(512, 440);
    EXPECT_FLOAT_EQ(-0.5f, region.xMin);
    EXPECT_FLOAT_EQ(511.5f, region.xMax);
    EXPECT_FLOAT_EQ(-0.5f, region.yMin);
    EXPECT_FLOAT_EQ(439.5f, region.yMax);

    float x = 0;
    float y = 0;
    region.fromImage(10, 20, 512, 440, x, y);
    EXPECT_FLOAT_EQ(10.0f, x);
    EXPECT_FLOAT_EQ(20.0f, y);
    float px = 0;
    float py = 0;
    region.toImage(10, 20, 512, 440, px, py);
    EXPECT_FLOAT_EQ(10.0f, px);
    EXPECT_FLOAT_EQ(20.0f, py);

    // With 1024 pixels across 512 units a pixel is half a unit wide, so pixel 10 belongs on unit
    // 5. Bounds kept at -0.5 would give -0.5 + 10.5 / 2 = 4.75, so they have to depend on the
    // image size.
    const BtGlobImageRegion large = BtDefaultGlobImageRegion(1024, 880);
    large.fromImage(10, 20, 1024, 880, x, y);
    EXPECT_FLOAT_EQ(5.0f, x);
    EXPECT_FLOAT_EQ(10.0f, y);
    large.toImage(5, 10, 1024, 880, px, py);
    EXPECT_NEAR(10.0f, px, 1e-3f);
    EXPECT_NEAR(20.0f, py, 1e-3f);
}

TEST(BtGlobImageRegionTest, AnyRegionMapsLinearlyAcrossTheImage) {
    const BtGlobImageRegion region(100, 300, 50, 250);
    float px = 0;
    float py = 0;
    region.toImage(100, 250, 400, 100, px, py);
    EXPECT_FLOAT_EQ(-0.5f, px);
    EXPECT_FLOAT_EQ(99.5f, py);
    // The region is 200 units wide and high, so x is (200 - 100) / 200 * 400 - 0.5 = 199.5 and y
    // is (150 - 50) / 200 * 100 - 0.5 = 49.5.
    region.toImage(200, 150, 400, 100, px, py);
    EXPECT_FLOAT_EQ(199.5f, px);
    EXPECT_FLOAT_EQ(49.5f, py);

    float x = 0;
    float y = 0;
    region.fromImage(199.5f, 49.5f, 400, 100, x, y);
    EXPECT_FLOAT_EQ(200.0f, x);
    EXPECT_FLOAT_EQ(150.0f, y);
}

// A region with an empty side would divide by zero in toImage. The default replaces the whole
// region, so the axis that is still usable follows the default as well.
TEST(BtGlobImageRegionTest, ADegenerateRegionMapsThroughTheDefaultRegion) {
    struct Case {
        const char* label;
        BtGlobImageRegion region;
    };
    const Case cases[] = {
        {"unset", BtGlobImageRegion()},
        {"no width", BtGlobImageRegion(10, 10, 0, 440)},
        {"no height", BtGlobImageRegion(0, 512, 7, 7)},
    };
    const BtGlobImageRegion fallback = BtDefaultGlobImageRegion(640, 480);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        float px = 0;
        float py = 0;
        c.region.toImage(100, 200, 640, 480, px, py);
        float expectedX = 0;
        float expectedY = 0;
        fallback.toImage(100, 200, 640, 480, expectedX, expectedY);
        EXPECT_TRUE(std::isfinite(px) && std::isfinite(py));
        EXPECT_FLOAT_EQ(expectedX, px);
        EXPECT_FLOAT_EQ(expectedY, py);

        // The way back has to use the same substitute, or the round trip would not return to 100
        // and 200.
        float x = 0;
        float y = 0;
        c.region.fromImage(px, py, 640, 480, x, y);
        EXPECT_NEAR(100.0f, x, 1e-3f);
        EXPECT_NEAR(200.0f, y, 1e-3f);
    }
}

TEST(BtGlobImageRegionTest, ZeroMeansUnset) {
    BtGlobImageRegion region;
    EXPECT_TRUE(region.isZero());
    float* bounds[4] = {&region.xMin, &region.xMax, &region.yMin, &region.yMax};
    // Sets one bound at a time and clears it again, so each bound is shown to count on its own.
    for (float* bound : bounds) {
        *bound = 1;
        EXPECT_FALSE(region.isZero());
        region.clear();
        EXPECT_TRUE(region.isZero());
    }
}

TEST(BtGlobImageRegionTest, ComparisonsGoBoundByBound) {
    const BtGlobImageRegion a(1, 2, 3, 4);
    EXPECT_TRUE(a == BtGlobImageRegion(1, 2, 3, 4));
    EXPECT_FALSE(a != BtGlobImageRegion(1, 2, 3, 4));
    EXPECT_TRUE(a != BtGlobImageRegion(1, 2, 3, 5));
    // The order is lexicographic over xMin, xMax, yMin and yMax: the first bound that differs
    // decides, so (2, 0, 0, 0) comes after a and (1, 2, 2, 9) before it.
    EXPECT_FALSE(a < a);
    EXPECT_TRUE(a < BtGlobImageRegion(1, 2, 3, 5));
    EXPECT_TRUE(a < BtGlobImageRegion(2, 0, 0, 0));
    EXPECT_FALSE(BtGlobImageRegion(1, 3, 0, 0) < a);
    EXPECT_TRUE(BtGlobImageRegion(1, 2, 2, 9) < a);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const BtGlobImageRegion withNaN(nan, 2, 3, 4);
    // Bounds compare as floats, where NaN equals nothing, so such a region differs even from
    // itself. A bytewise comparison would break this.
    EXPECT_TRUE(withNaN != withNaN);
}

TEST(BtGlobImageRegionTest, FullRegionAndCoordinateRange) {
    EXPECT_TRUE(BtFullGlobImageRegion() == BtGlobImageRegion(0, 512, 0, 512));
    // The limits themselves are inside. They leave a margin of 256 units on each side of the full
    // region from 0 to 512.
    EXPECT_TRUE(BtGlobCoordInRange(-256, 768));
    EXPECT_TRUE(BtGlobCoordInRange(0, 0));
    EXPECT_FALSE(BtGlobCoordInRange(-256.5f, 0));
    EXPECT_FALSE(BtGlobCoordInRange(0, 768.5f));
    // Comparisons with NaN are false, so the check has to ask whether a coordinate is inside and
    // not whether it is outside.
    EXPECT_FALSE(BtGlobCoordInRange(std::numeric_limits<float>::quiet_NaN(), 0));
    EXPECT_FALSE(BtGlobCoordInRange(0, std::numeric_limits<float>::infinity()));
}
