// Tests of the table of standard frame rates.
#include "toolkit/BtFrameRate.h"

#include <gtest/gtest.h>

// Pins the table of rates in both directions, by name and by index, and then the two searches
// built on it. An index from 0 to 9 stands for a rate, and BtFrameRateNone is the answer when
// nothing matches. Entries 3 and 4 share one value and differ only in the drop-frame flag, which
// is why both searches take that flag. BtFindFrameRate returns an index and BtSnapFrameRate a
// rate.
TEST(BtFrameRateTest, NamesAndValuesOfTheTable) {
    const char* const names[] = {"23.976", "24",     "25", "29.97", "29.97df",
                                 "30",     "47.952", "48", "59.94", "60"};
    for (BtFrameRate i = 0; i < BtFrameRateCount; ++i) {
        EXPECT_STREQ(names[i], BtFrameRateName(i).cStr());
        EXPECT_EQ(i, BtFrameRateFromName(names[i]));
    }
    // The names are rounded, the values are not: 24000/1001 is 23.976024, 30000/1001 is 29.97003
    // and 60000/1001 is 59.94006.
    EXPECT_FLOAT_EQ(23.976023f, BtFrameRateValue(0));
    EXPECT_FLOAT_EQ(29.970028f, BtFrameRateValue(3));
    EXPECT_FLOAT_EQ(BtFrameRateValue(3), BtFrameRateValue(4));
    EXPECT_FLOAT_EQ(59.940056f, BtFrameRateValue(8));
    EXPECT_FLOAT_EQ(60.0f, BtFrameRateValue(9));

    EXPECT_TRUE(BtFrameRateName(BtFrameRateNone).isNull());
    EXPECT_TRUE(BtFrameRateName(-1).isNull());
    EXPECT_FLOAT_EQ(0.0f, BtFrameRateValue(12));
    EXPECT_FLOAT_EQ(0.0f, BtFrameRateValue(-3));
    // Names are matched as text and not as numbers, so "30.0" is unknown although "30" is entry 5.
    EXPECT_EQ(BtFrameRateNone, BtFrameRateFromName("30.0"));
    EXPECT_EQ(BtFrameRateNone, BtFrameRateFromName(nullptr));

    float value = 0;
    bool dropFrame = false;
    BtFrameRateInfo(&value, &dropFrame, 4);
    EXPECT_TRUE(dropFrame);
    EXPECT_FLOAT_EQ(29.970028f, value);
    BtFrameRateInfo(&value, &dropFrame, 5);
    EXPECT_FALSE(dropFrame);
    EXPECT_FLOAT_EQ(30.0f, value);
}

TEST(BtFrameRateTest, TheCountIsNoIndex) {
    // The count itself ends the process, while indices further out, such as 12 above, quietly give
    // 0.
    EXPECT_DEATH(BtFrameRateName(BtFrameRateCount), "");
    EXPECT_DEATH(BtFrameRateValue(BtFrameRateCount), "");
}

// With the second argument true the rate must match within a small tolerance. With false the
// highest listed rate not above it is taken, so 47 gives entry 5 (30) although 47.952 is nearer.
TEST(BtFrameRateTest, FindingRates) {
    EXPECT_EQ(3, BtFindFrameRate(false, true, 29.97f));
    EXPECT_EQ(4, BtFindFrameRate(true, true, 29.97f));
    EXPECT_EQ(2, BtFindFrameRate(false, true, 25.00005f));
    EXPECT_EQ(BtFrameRateNone, BtFindFrameRate(false, true, 26));
    EXPECT_EQ(2, BtFindFrameRate(false, false, 26));
    EXPECT_EQ(5, BtFindFrameRate(false, false, 47));
    EXPECT_EQ(BtFrameRateNone, BtFindFrameRate(false, false, 10));
    EXPECT_EQ(4, BtFindFrameRate(true, false, 31));
    EXPECT_EQ(BtFrameRateNone, BtFindFrameRate(true, false, 29));
    EXPECT_EQ(BtFrameRateNone, BtFindFrameRate(true, true, 30));
}

// Snapping goes upwards, so 26 becomes 29.97, but 61 lies above the table and falls back to 60. A
// rate already within tolerance of an entry comes back unchanged, as 25.00005 does.
TEST(BtFrameRateTest, SnappingGoesToTheNextListedRate) {
    struct Case {
        bool dropFrame;
        float rate;
        float snapped;
    };
    const Case cases[] = {
        {false, 26, BtFrameRateValue(3)},
        {false, 29.99f, 30},
        {false, 61, 60},
        {false, 20, BtFrameRateValue(0)},
        {false, 48.5f, BtFrameRateValue(8)},
        {false, 25.00005f, 25.00005f},
        {true, 25, BtFrameRateValue(4)},
        {true, 29.97f, 29.97f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dropFrame << " " << c.rate);
        EXPECT_FLOAT_EQ(c.snapped, BtSnapFrameRate(c.dropFrame, c.rate));
    }
}
