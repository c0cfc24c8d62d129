// Tests of the timecode record: parts, packing, stepping and normalising.
#include "toolkit/BtTimecode.h"

#include <gtest/gtest.h>

#include "tests/toolkit/TimecodeTestSupport.h"

TEST(BtTimecodeTest, PartsMapToIndexesAndBack) {
    // Listed in index order, 0 to 3, which the loop relies on in both directions.
    const BtTimecodePart parts[] = {BtTimecodeHour, BtTimecodeMinute, BtTimecodeSecond,
                                    BtTimecodeFrame};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(i, BtTimecodePartIndex(parts[i]));
        EXPECT_EQ(parts[i], BtTimecodePartFromIndex(i));
    }
    EXPECT_STREQ("hour", BtTimecodePartName(BtTimecodeHour));
    EXPECT_STREQ("minute", BtTimecodePartName(BtTimecodeMinute));
    EXPECT_STREQ("second", BtTimecodePartName(BtTimecodeSecond));
    EXPECT_STREQ("frame", BtTimecodePartName(BtTimecodeFrame));
}

// Addresses are compared, not values, so writing through the returned pointer changes the record
// itself. An unknown part gives null here, so callers have to check before using the result.
TEST(BtTimecodeTest, PartFieldsAreTheRecordsMembers) {
    BtTimecode parts = tc(1, 2, 3, 4, 25);
    EXPECT_EQ(&parts.hour, BtTimecodePartField(parts, BtTimecodeHour));
    EXPECT_EQ(&parts.minute, BtTimecodePartField(parts, BtTimecodeMinute));
    EXPECT_EQ(&parts.second, BtTimecodePartField(parts, BtTimecodeSecond));
    EXPECT_EQ(&parts.frame, BtTimecodePartField(parts, BtTimecodeFrame));
    EXPECT_EQ(nullptr, BtTimecodePartField(parts, BtTimecodePartNone));
    // The const reference selects the overload for records that may not be changed.
    const BtTimecode& readOnly = parts;
    EXPECT_EQ(&parts.frame, BtTimecodePartField(readOnly, BtTimecodeFrame));
    EXPECT_EQ(nullptr, BtTimecodePartField(readOnly, static_cast<BtTimecodePart>(5)));
}

TEST(BtTimecodeTest, PartMaximaAndValidity) {
    EXPECT_EQ(23, BtTimecodePartMax(BtTimecodeHour, 25));
    EXPECT_EQ(59, BtTimecodePartMax(BtTimecodeMinute, 25));
    EXPECT_EQ(59, BtTimecodePartMax(BtTimecodeSecond, 25));
    EXPECT_EQ(24, BtTimecodePartMax(BtTimecodeFrame, 25));
    // The frame maximum is the rate minus one, but with rate 0 it is 156 and not -1, so a timecode
    // without a rate can still be valid.
    EXPECT_EQ(156, BtTimecodePartMax(BtTimecodeFrame, 0));
    // A value outside the enumeration gives 0, whereas BtTimecodePartNone ends the process, as the
    // death test below shows.
    EXPECT_EQ(0, BtTimecodePartMax(static_cast<BtTimecodePart>(5), 25));

    EXPECT_TRUE(BtTimecodeValid(tc(23, 59, 59, 24, 25)));
    EXPECT_TRUE(BtTimecodeValid(tc(0, 0, 0, 156)));
    EXPECT_FALSE(BtTimecodeValid(tc(0, 0, 0, 25, 25)));
    EXPECT_FALSE(BtTimecodeValid(tc(24, 0, 0, 0, 25)));
    EXPECT_FALSE(BtTimecodeValid(tc(0, -1, 0, 0, 25)));
    // Only the named part is examined: second 60 is out of range, yet the minute of the same
    // record is valid.
    EXPECT_FALSE(BtTimecodePartValid(tc(0, 0, 60, 0), BtTimecodeSecond));
    EXPECT_TRUE(BtTimecodePartValid(tc(0, 0, 60, 0), BtTimecodeMinute));
}

// Each statement runs in a child process that has to die. The empty pattern accepts whatever the
// child prints, and index 4 is the first one past the frame.
TEST(BtTimecodeTest, InvalidPartsAreFatal) {
    EXPECT_DEATH(BtTimecodePartIndex(BtTimecodePartNone), "");
    EXPECT_DEATH(BtTimecodePartFromIndex(4), "");
    EXPECT_DEATH(BtTimecodePartMax(BtTimecodePartNone, 25), "Invalid timecode part\\.");
    EXPECT_DEATH(BtTimecodePartName(BtTimecodePartNone), "Invalid timecode part\\.");
}

TEST(BtTimecodeTest, PackingRoundTrips) {
    // The literals fix the packed layout itself; packing and unpacking alone would also agree if
    // both changed in the same way.
    EXPECT_EQ(92353395, BtPackTimecode(1, 2, 3, 4, 25));
    EXPECT_EQ(92353395, tc(1, 2, 3, 4, 25).pack());
    // With every part at its maximum the value is still below 2147483647, so it stays a positive
    // int.
    EXPECT_EQ(2143238399, BtPackTimecode(23, 59, 59, 156, 157));

    BtTimecode out = tc(9, 9, 9, 9, 9);
    BtUnpackTimecode(92353395, out);
    expectTimecode(tc(1, 2, 3, 4, 25), out);
    BtUnpackTimecode(2143238399, out);
    expectTimecode(tc(23, 59, 59, 156, 157), out);

    int packed = 92353395;
    EXPECT_EQ(25, BtPackedTimecodeRate(packed));
    // Replaces the rate in place: the result equals the same time packed with 30, so the other
    // parts are untouched.
    BtSetPackedTimecodeRate(packed, 30);
    EXPECT_EQ(BtPackTimecode(1, 2, 3, 4, 30), packed);
}

// A step carries from frame to second, minute and hour, and hour 23 wraps to 0. Decrementing takes
// the same way back.
TEST(BtTimecodeTest, SteppingCarriesAcrossEveryPartAndMidnight) {
    BtTimecode t = tc(23, 59, 59, 24, 25);
    BtTimecodeIncrement(t, 25);
    expectTimecode(tc(0, 0, 0, 0, 25), t);
    BtTimecodeDecrement(t, 25);
    expectTimecode(tc(23, 59, 59, 24, 25), t);

    t = tc(1, 2, 59, 29);
    BtTimecodeIncrement(t, 30);
    expectTimecode(tc(1, 3, 0, 0), t);
    BtTimecodeDecrement(t, 30);
    expectTimecode(tc(1, 2, 59, 29), t);
    // The argument decides where a second ends: at 60 frames a second, frame 29 is followed by 30,
    // while at 30 it carried into the next second.
    BtTimecodeIncrement(t, 60);
    expectTimecode(tc(1, 2, 59, 30), t);
}

// A part above its maximum loses its range once and adds one to the next larger part; the hour
// wraps to 0.
TEST(BtTimecodeTest, NormalisingCarriesOncePerPart) {
    BtTimecode t = tc(1, 59, 59, 25);
    BtNormaliseTimecode(t, 25);
    expectTimecode(tc(2, 0, 0, 0), t);

    t = tc(23, 59, 59, 24);
    BtNormaliseTimecode(t, 25);
    expectTimecode(tc(23, 59, 59, 24), t);
    // One frame too many is enough to carry through every part and past midnight.
    t.frame = 25;
    BtNormaliseTimecode(t, 25);
    expectTimecode(tc(0, 0, 0, 0), t);

    // Each part loses its range only once.
    t = tc(0, 0, 130, 60);
    // 60 - 25 leaves 35 frames and carries one second; 131 - 60 leaves 71 seconds and carries one
    // minute. The result can still be out of range, so callers should pass parts that are less
    // than two ranges in size.
    BtNormaliseTimecode(t, 25);
    expectTimecode(tc(0, 1, 71, 35), t);

    // At rate 0 every frame is beyond the maximum of -1.
    t = tc(0, 0, 0, 3);
    // Taking off a range of 0 leaves frame 3 as it was, but the carry still adds a second.
    BtNormaliseTimecode(t, 0);
    expectTimecode(tc(0, 0, 1, 3), t);
}
