// Tests of timecode conversions: frame counts with and without drop frame, seconds, differences.
#include "toolkit/BtTimecodeConversion.h"

#include <gtest/gtest.h>

#include "tests/toolkit/TimecodeTestSupport.h"
#include "toolkit/BtTimecodeText.h"

// The first minute has 30 * 60 = 1800 frames, and each minute that skips two numbers has 1798. So
// the second minute starts at 1800 + 1798 = 3598, the tenth at 1800 + 9 * 1798 = 17982, and an
// hour has 6 * 17982 = 107892 frames.
TEST(BtTimecodeConversionTest, DropFrameSkipsTwoFrameNumbersAMinuteExceptEveryTenth) {
    struct Case {
        const char* label;
        int frames;
        BtTimecode timecode;
    };
    const Case cases[] = {
        {"start", 0, tc(0, 0, 0, 0, 30)},
        {"last frame of the first minute", 1799, tc(0, 0, 59, 29, 30)},
        {"first minute", 1800, tc(0, 1, 0, 2, 30)},
        {"second minute", 3598, tc(0, 2, 0, 2, 30)},
        {"ten minutes", 17982, tc(0, 10, 0, 0, 30)},
        {"eleven minutes", 17982 + 1800, tc(0, 11, 0, 2, 30)},
        {"one hour", 107892, tc(1, 0, 0, 0, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Every field starts with a wrong value, so one that the conversion fails to write, the
        // rate included, shows up.
        BtTimecode out = tc(9, 9, 9, 9, 9);
        BtFramesToTimecode(out, c.frames, 30, true);
        expectTimecode(c.timecode, out);
        EXPECT_EQ(c.frames, BtTimecodeToFrames(c.timecode, 30, true));
    }
}

// A day at 25 frames a second has 25 * 86400 = 2160000 frames. Frame -1 is therefore the last
// frame of the day, and 26 frames past its end is one second and one frame.
TEST(BtTimecodeConversionTest, FrameCountsWrapAroundOneDay) {
    BtTimecode out;
    BtFramesToTimecode(out, -1, 25, false);
    expectTimecode(tc(23, 59, 59, 24, 25), out);
    BtFramesToTimecode(out, 25 * 86400 + 26, 25, false);
    expectTimecode(tc(0, 0, 1, 1, 25), out);
    // 1:02:03 is 3723 seconds, and 3723 * 25 + 4 = 93079. The rate comes from the argument, as the
    // timecode is built without one.
    EXPECT_EQ(93079, BtTimecodeToFrames(tc(1, 2, 3, 4), 25, false));
    BtFramesToTimecode(out, 93079, 25, false);
    expectTimecode(tc(1, 2, 3, 4, 25), out);
}

TEST(BtTimecodeConversionTest, SecondsIncludeTheFrameFraction) {
    // 3723 seconds plus 5 / 25 of a second.
    EXPECT_DOUBLE_EQ(3723.2, BtTimecodeSeconds(tc(1, 2, 3, 5), 25));
    BtTimecode out;
    BtSecondsToTimecode(out, 30, 10.5);
    expectTimecode(tc(0, 0, 10, 15, 30), out);
    // 0.99 * 25 is 24.75: the frame is cut off, not rounded, as rounding would carry into second
    // 11.
    BtSecondsToTimecode(out, 25, 10.99);
    expectTimecode(tc(0, 0, 10, 24, 25), out);
}

// The packed value carries its rate, so the call needs no rate argument: 35 frames at 30 a second
// are one second and five frames. Stepping over midnight wraps in both directions.
TEST(BtTimecodeConversionTest, AddingFramesUsesTheTimecodesOwnRate) {
    EXPECT_EQ(BtPackTimecode(0, 0, 0, 0, 25),
              BtAddFramesToPacked(BtPackTimecode(23, 59, 59, 24, 25), 1));
    EXPECT_EQ(BtPackTimecode(23, 59, 59, 24, 25),
              BtAddFramesToPacked(BtPackTimecode(0, 0, 0, 0, 25), -1));
    EXPECT_EQ(BtPackTimecode(0, 0, 2, 5, 30),
              BtAddFramesToPacked(BtPackTimecode(0, 0, 1, 0, 30), 35));
}

// With no rate it is unknown how many frames fill a second, so nothing can be carried and the
// value comes back as it was.
TEST(BtTimecodeConversionTest, AddingFramesToATimecodeWithoutARateLeavesItUnchanged) {
    int packed = 0;
    // Stops the test when parsing fails, since comparing the initial 0 with itself would prove
    // nothing about a parsed timecode.
    ASSERT_TRUE(BtParseTimecodePacked("10:00:00:05", packed, false));
    EXPECT_EQ(packed, BtAddFramesToPacked(packed, 3));
    EXPECT_EQ(packed, BtAddFramesToPacked(packed, -3));
}

TEST(BtTimecodeConversionTest, FramesOfATimecodeWithoutARateHaveNoDuration) {
    int a = 0;
    int b = 0;
    ASSERT_TRUE(BtParseTimecodePacked("10:00:01:05", a, false));
    ASSERT_TRUE(BtParseTimecodePacked("10:00:00:00", b, false));
    // 10:00:01 is 36001 seconds; the five frames add nothing, and the rate of 0 must not be used
    // as a divisor.
    EXPECT_DOUBLE_EQ(36001.0, BtTimecodeSeconds(BtTimecode{10, 0, 1, 5, 0}, 0));
    EXPECT_DOUBLE_EQ(1.0, BtTimecodeDifferenceOwnRates(a, b));
    EXPECT_DOUBLE_EQ(-1.0, BtTimecodeDifferenceOwnRates(b, a));
    // Here the first timecode has a rate, so its frames count: 1 + 5 / 25 = 1.2. The tolerance
    // absorbs the rounding of subtracting two values near 36000.
    EXPECT_NEAR(1.2, BtTimecodeDifferenceOwnRates(BtPackTimecode(10, 0, 1, 5, 25), b), 1e-9);
}

// The plain difference of 00:00:01 and 23:59:59 is -86398 seconds; adding a day of 86400 gives the
// shorter 2. The result is positive when the first timecode is the later one.
TEST(BtTimecodeConversionTest, DifferencesTakeTheShorterWayAcrossMidnight) {
    const int a = BtPackTimecode(0, 0, 1, 0, 25);
    const int b = BtPackTimecode(23, 59, 59, 0, 25);
    EXPECT_DOUBLE_EQ(2.0, BtTimecodeDifference(a, b, 25));
    EXPECT_DOUBLE_EQ(-2.0, BtTimecodeDifference(b, a, 25));
    EXPECT_NEAR(
        -0.4,
        BtTimecodeDifference(BtPackTimecode(1, 0, 0, 0, 0), BtPackTimecode(1, 0, 0, 10, 0), 25),
        1e-9);
    // Each frame part is divided by its own rate: 1 - 15 / 30 = 0.5. Using 25 for both would give
    // 0.4.
    EXPECT_DOUBLE_EQ(0.5, BtTimecodeDifferenceOwnRates(BtPackTimecode(0, 0, 1, 0, 25),
                                                       BtPackTimecode(0, 0, 0, 15, 30)));
}

// The parts are compared from hour down to frame. The packed integers cannot be compared directly,
// because they contain the rate and so differ for equal times.
TEST(BtTimecodeConversionTest, ComparisonIgnoresTheRate) {
    EXPECT_EQ(0,
              BtCompareTimecodes(BtPackTimecode(1, 2, 3, 4, 25), BtPackTimecode(1, 2, 3, 4, 30)));
    EXPECT_EQ(-1,
              BtCompareTimecodes(BtPackTimecode(1, 2, 3, 4, 30), BtPackTimecode(1, 2, 3, 5, 25)));
    EXPECT_EQ(1,
              BtCompareTimecodes(BtPackTimecode(2, 0, 0, 0, 0), BtPackTimecode(1, 59, 59, 9, 0)));
    EXPECT_EQ(-1, BtCompareTimecodes(BtPackTimecode(1, 1, 0, 0, 0), BtPackTimecode(1, 2, 0, 0, 0)));
}

TEST(BtTimecodeConversionTest, InterpolationMovesToTheNextFrameAtOne) {
    const int a = BtPackTimecode(1, 0, 0, 0, 25);
    const int b = BtPackTimecode(1, 0, 0, 1, 25);
    int packed = 0;
    float fraction = 0;
    // The position is frame plus fraction: halfway from 0.2 to 0.6 within one frame is 0.4.
    BtInterpolateTimecode(packed, fraction, a, a, 0.2f, 0.6f, 0.5f);
    EXPECT_EQ(a, packed);
    EXPECT_FLOAT_EQ(0.4f, fraction);
    // From 0.8 to one frame plus 0.2 is a distance of 0.4. Half of it reaches exactly 1, which
    // must become the next frame with fraction 0; a quarter gives 0.9 and stays in the first
    // frame.
    BtInterpolateTimecode(packed, fraction, a, b, 0.8f, 0.2f, 0.5f);
    EXPECT_EQ(b, packed);
    EXPECT_NEAR(0.0f, fraction, 1e-6f);
    BtInterpolateTimecode(packed, fraction, a, b, 0.8f, 0.2f, 0.25f);
    EXPECT_EQ(a, packed);
    EXPECT_FLOAT_EQ(0.9f, fraction);
}
