// Tests of the point-in-circles test of circular masks.
#include "hostclient/BhCircularMasksContain.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

BhCircularMask circle(float x, float y, float radius) {
    BhCircularMask c;
    c.x = x;
    c.y = y;
    c.radius = radius;
    return c;
}

TEST(BhCircularMasksContainTest, APointAtExactlyTheRadiusIsInside) {
    BtDArray<BhCircularMask> masks;
    masks.append(circle(100, 50, 5));
    // The circle has its centre at (100, 50) and radius 5, so a point is inside up to a squared
    // distance of 25. (103, 54) gives 9 + 16 = 25 and counts, while (104, 54) gives 16 + 16 = 32
    // and does not, although it lies within the square around the circle. An ordered comparison
    // with NaN is false, and the answer expected for it is outside.
    struct Case {
        const char* label;
        float x, y;
        bool inside;
    } cases[] = {
        {"centre", 100, 50, true},
        {"on the circle, right", 105, 50, true},
        {"on the circle, diagonal 3-4-5", 103, 54, true},
        {"just outside", 105.001f, 50, false},
        {"corner of the bounding square", 104, 54, false},
        {"NaN", NAN, 50, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.inside, BhCircularMasksContain(masks, c.x, c.y));
    }
}

TEST(BhCircularMasksContainTest, AnyCircleOfTheListCounts) {
    BtDArray<BhCircularMask> masks;
    EXPECT_FALSE(BhCircularMasksContain(masks, 0, 0));
    masks.append(circle(0, 0, 1));
    masks.append(circle(10, 10, 2));
    // (11, 11) is about 1.41 from (10, 10), so the second circle alone holds it.
    EXPECT_TRUE(BhCircularMasksContain(masks, 11, 11));
    EXPECT_TRUE(BhCircularMasksContain(masks, 0, -1));
    // (5, 5) is about 7.07 from both centres, so neither circle reaches it.
    EXPECT_FALSE(BhCircularMasksContain(masks, 5, 5));
    // A circle of radius 0 holds its centre only.
    masks.append(circle(5, 5, 0));
    EXPECT_TRUE(BhCircularMasksContain(masks, 5, 5));
}

}  // namespace
