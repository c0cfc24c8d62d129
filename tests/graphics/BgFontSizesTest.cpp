// Tests of choosing a font size index for a point size.
#include "graphics/BgFontSizes.h"

#include <gtest/gtest.h>

TEST(BgFontSizesTest, TheNearestSizeWinsAndTiesGoToTheSmaller) {
    struct Case {
        int points, size, index;
    };
    // 15 lies 3 from both 12 and 18, and 42 lies 6 from both 36 and 48, so these ties show the
    // smaller size winning.
    const Case cases[] = {
        {15, 12, 0}, {16, 18, 1}, {100, 64, 6}, {1, 12, 0}, {24, 24, 2}, {42, 36, 4}, {43, 48, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        EXPECT_EQ(c.size, nearestFontSize(c.points));
        EXPECT_EQ(c.index, nearestFontSizeIndex(c.points));
    }
    BtDArray<int> sizes;
    // The 99 must be gone afterwards, since listFontSizes replaces what the array held.
    sizes.append(99);
    listFontSizes(sizes);
    ASSERT_EQ(7, sizes.size);
    EXPECT_EQ(12, sizes[0]);
    EXPECT_EQ(64, sizes[6]);
}
