// Tests of the geometry of rectangular masks.
#include "hostclient/BhRectangularMask.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks a rectangular mask through small fixed examples of four of its operations: containment,
// clipping to an image region, and emptiness. The helper fills the two corners one coordinate at a
// time and does no sorting, so a test can build a mask whose start lies beyond its end. Swapped
// masks matter throughout: they contain nothing, stay swapped when clipped and still do not count
// as empty.
BhRectangularMask mask(float x1, float y1, float x2, float y2) {
    BhRectangularMask m;
    m.x1 = x1;
    m.y1 = y1;
    m.x2 = x2;
    m.y2 = y2;
    return m;
}

TEST(BhRectangularMaskTest, ContainsIsInclusiveOfTheBorder) {
    const BhRectangularMask m = mask(10, 20, 30, 40);
    struct Case {
        const char* label;
        float x, y;
        bool inside;
    } cases[] = {
        {"start corner", 10, 20, true},
        {"end corner", 30, 40, true},
        {"left edge", 10, 30, true},
        {"bottom edge", 20, 40, true},
        {"interior", 15.5f, 25.5f, true},
        {"just left", 9.999f, 30, false},
        {"just below end", 20, 40.001f, false},
        {"NaN x", NAN, 30, false},
        {"NaN y", 20, NAN, false},
    };
    // NAN compares false with everything, so a point with one NaN coordinate has to come out as
    // outside, even when its other coordinate lies within the mask.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.inside, m.contains(c.x, c.y));
    }
}

TEST(BhRectangularMaskTest, AMaskWithItsCornersSwappedContainsNothing) {
    EXPECT_FALSE(mask(30, 20, 10, 40).contains(20, 30));
    EXPECT_FALSE(mask(10, 40, 30, 20).contains(20, 30));
    // The point is the mask's own start corner, yet it is outside: x = 30 passes the start but
    // exceeds the end at 10.
    EXPECT_FALSE(mask(30, 40, 10, 20).contains(30, 40));
}

TEST(BhRectangularMaskTest, ClippingLimitsEachCoordinateToTheRegion) {
    const BtGlobImageRegion region(0, 512, 0, 440);
    const BhRectangularMask clipped = mask(-10, 100, 600, 500).clippedTo(region);
    EXPECT_EQ(0, clipped.x1);
    EXPECT_EQ(100, clipped.y1);
    EXPECT_EQ(512, clipped.x2);
    EXPECT_EQ(440, clipped.y2);

    // Swapped corners stay swapped; each coordinate is limited on its own.
    const BhRectangularMask swapped = mask(700, 450, -5, -1).clippedTo(region);
    EXPECT_EQ(512, swapped.x1);
    EXPECT_EQ(440, swapped.y1);
    EXPECT_EQ(0, swapped.x2);
    EXPECT_EQ(0, swapped.y2);
}

TEST(BhRectangularMaskTest, ClippingToAnInvertedRegionEndsAtItsMaximum) {
    // Raised to the minimum first, then lowered to the maximum.
    const BhRectangularMask clipped = mask(5, 5, 5, 5).clippedTo(BtGlobImageRegion(10, 0, 10, 0));
    // For x, 5 is raised to the minimum 10 and then lowered to the maximum 0; the opposite order
    // would end at 10.
    EXPECT_EQ(0, clipped.x1);
    EXPECT_EQ(0, clipped.y2);
}

TEST(BhRectangularMaskTest, EmptyWhenEitherExtentIsZero) {
    EXPECT_TRUE(mask(1, 2, 1, 5).isEmpty());
    EXPECT_TRUE(mask(1, 2, 7, 2).isEmpty());
    EXPECT_FALSE(mask(1, 2, 3, 4).isEmpty());
    // Both extents are -2 here. Emptiness asks for an extent of exactly zero, so a negative one
    // does not make a mask empty.
    EXPECT_FALSE(mask(3, 4, 1, 2).isEmpty());
}

}  // namespace
