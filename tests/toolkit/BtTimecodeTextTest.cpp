// Tests of timecode text: formatting and parsing with every message.
#include "toolkit/BtTimecodeText.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/StatusText.h"
#include "toolkit/BtExceptionHandler.h"

// The arguments after the timecode are the drop-frame mark, whether to write the rate, and the
// fraction. Drop frame changes just the separator before the frame from ':' to ';'.
TEST(BtTimecodeTextTest, FormattingWithSeparatorFractionAndRate) {
    const BtTimecode t = {1, 2, 3, 4, 25};
    EXPECT_STREQ("01:02:03;04.2500/25", BtFormatTimecode(t, true, true, 0.25f).cStr());
    // A negative fraction means none is written. Zero is a real fraction and comes out as ".0000",
    // as the last check of this group shows.
    EXPECT_STREQ("01:02:03;04", BtFormatTimecode(t, true, false, -1.0f).cStr());
    EXPECT_STREQ("01:02:03:04/25", BtFormatTimecodeRate(t, true).cStr());
    EXPECT_STREQ("01:02:03:04", BtFormatTimecodeRate(t, false).cStr());
    EXPECT_STREQ("01:02:03:04.0000", BtFormatTimecode(t, false, false, 0.0f).cStr());

    // A rate of 0 stands for no rate, so nothing follows the frame even though the rate is asked
    // for. Two digits are a minimum width: frame 120 keeps all three.
    const BtTimecode noRate = {10, 0, 0, 120, 0};
    EXPECT_STREQ("10:00:00:120", BtFormatTimecode(noRate, false, true, -1.0f).cStr());

    const int packed = BtPackTimecode(23, 59, 59, 29, 30);
    EXPECT_STREQ("23:59:59;29.5000/30", BtFormatPackedTimecode(packed, true, true, 0.5f).cStr());
    EXPECT_STREQ("23:59:59:29/30", BtFormatPackedTimecodeRate(packed, true).cStr());
}

TEST(BtTimecodeTextTest, ParsingFillsPartsFractionMarkAndRate) {
    // Every part starts at 9, so a part the parser failed to write would show up in the checks
    // below.
    BtTimecode t = {9, 9, 9, 9, 9};
    float fraction = 0;
    bool dropFrame = false;
    ASSERT_TRUE(BtParseTimecode("10:00:00;00/30", t, &fraction, &dropFrame, true));
    EXPECT_EQ(10, t.hour);
    EXPECT_EQ(0, t.minute + t.second + t.frame);
    EXPECT_EQ(30, t.rate);
    EXPECT_TRUE(dropFrame);
    // Text without a fraction gives -1, the same value that makes the formatter leave the fraction
    // out.
    EXPECT_FLOAT_EQ(-1.0f, fraction);

    // The outputs still hold the first parse's results. This text has neither ';' nor a rate, so
    // the mark must go back to false and the rate to 0.
    ASSERT_TRUE(BtParseTimecode("10:00:00:00.5", t, &fraction, &dropFrame, true));
    EXPECT_FLOAT_EQ(0.5f, fraction);
    EXPECT_FALSE(dropFrame);
    EXPECT_EQ(0, t.rate);

    // Single digits are accepted, and 156 is the highest frame allowed when no rate is given.
    ASSERT_TRUE(BtParseTimecodeParts("1:2:3:156", t, true));
    EXPECT_EQ(156, t.frame);

    int packed = 0;
    ASSERT_TRUE(BtParseTimecodePacked("01:02:03:04/25", packed, true));
    // The value equals (((1 * 60 + 2) * 60 + 3) * 157 + 4) * 158 + 25. A change to the packing
    // breaks this check even if packing and unpacking still agree with each other.
    EXPECT_EQ(92353395, packed);
    // The fraction and the drop-frame mark have no place in the packed value: they come back
    // through their own pointers, and the number is the same as without them.
    ASSERT_TRUE(BtParseTimecodeFull("01:02:03;04.25/25", packed, &fraction, &dropFrame, true));
    EXPECT_EQ(92353395, packed);
    EXPECT_FLOAT_EQ(0.25f, fraction);
    EXPECT_TRUE(dropFrame);
    EXPECT_EQ("", takeGlobalMessage());
}

TEST(BtTimecodeTextTest, EveryFaultHasItsMessage) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The rate narrows the frame range: 30 is refused at rate 30, while without a rate the limit
    // is 156. Of the oversized numbers, 4294967296 is 2^32 and would wrap to hour 0 in a 32-bit
    // int, and 4294967321 would wrap to rate 25, both acceptable values. The 23-digit hour is
    // reported as the largest 64-bit value.
    const Case cases[] = {
        {"10:00", "No value given for second."},
        {"", "No value given for hour."},
        {"10:00:00:", "No value given for frame."},
        {"10::00:00", "No value given for minute."},
        {"25:00:00:00", "Invalid value (25) for hour.  Valid range of value is 0-23."},
        {"10:00:00:30/30", "Invalid value (30) for frame.  Valid range of value is 0-29."},
        {"10:00:00:157", "Invalid value (157) for frame.  Valid range of value is 0-156."},
        {"10:-1:00:00", "Invalid value (-1) for minute.  Valid range of value is 0-59."},
        {"1:2:3:4/200", "The timecode frame rate cannot be greater than 157."},
        {"1:2:3:4/", "No value given for timecode frame rate."},
        {"1:2:3:4/0", "Invalid value \"0\" given for timecode frame rate."},
        {"1:2:3:4/2x", "Invalid value \"2x\" given for timecode frame rate."},
        {"10:00:00:00x", "Unexpected extra characters \"x\" in timecode."},
        {"10:00:00:00.5x", "Invalid value \".5x\" for timecode fraction."},
        {"10:ab:00:00", "Invalid value (ab) for minute."},
        {"10:00: 00:00", "Invalid character ' ' in timecode."},
        {"10;00:00:00", "Expecting separator character ';' after hour."},
        {"10:00-00:00", "Expecting separator character '-' after minute."},
        {"10:00:00.00", "Expecting separator character '.' after second."},
        // Numbers beyond an int are out of range, not wrapped into it.
        {"4294967296:00:00:00",
         "Invalid value (4294967296) for hour.  Valid range of value is 0-23."},
        {"10:00:00:00/4294967321", "The timecode frame rate cannot be greater than 157."},
        {"99999999999999999999999:00:00:00",
         "Invalid value (9223372036854775807) for hour.  Valid range of value is 0-23."},
        {"10:00:00:00.5e300", "Invalid value \".5e300\" for timecode fraction."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        BtTimecode t = {0, 0, 0, 0, 0};
        float fraction = 0;
        bool dropFrame = false;
        // The last argument decides whether a failure is reported. The quiet call comes first, so
        // that a message it left behind would be seen before the reporting call adds its own.
        EXPECT_FALSE(BtParseTimecode(c.text, t, &fraction, &dropFrame, false));
        EXPECT_EQ("", takeGlobalMessage());
        EXPECT_FALSE(BtParseTimecode(c.text, t, &fraction, &dropFrame, true));
        EXPECT_EQ(c.message, takeGlobalMessage());
        // Nothing may remain after the message is taken, or it would turn up in the next case.
        EXPECT_FALSE(BtGlobalExceptionHandler.hasMessages());
    }
}

// The caller's value is written on success only, so a default put there beforehand survives bad
// text.
TEST(BtTimecodeTextTest, AFailedParseLeavesThePackedValue) {
    int packed = 77;
    EXPECT_FALSE(BtParseTimecodePacked("10:00", packed, false));
    EXPECT_EQ(77, packed);
}

TEST(BtTimecodeTextTest, FormattedTimecodesParseBack) {
    // The cases take the lowest time, the last frame of a day at rate 30, and the highest rate,
    // 157.
    const BtTimecode cases[] = {{0, 0, 0, 0, 25}, {23, 59, 59, 29, 30}, {12, 34, 56, 7, 157}};
    for (const BtTimecode& t : cases) {
        // 0.125 is exact in binary and fits the four decimals written, so no rounding gets in the
        // way; the last case reads "12:34:56;07.1250/157".
        const BtStr text = BtFormatTimecode(t, true, true, 0.125f);
        SCOPED_TRACE(text.cStr());
        BtTimecode back = {0, 0, 0, 0, 0};
        float fraction = 0;
        bool dropFrame = false;
        ASSERT_TRUE(BtParseTimecode(text.cStr(), back, &fraction, &dropFrame, true));
        EXPECT_EQ(t.pack(), back.pack());
        EXPECT_FLOAT_EQ(0.125f, fraction);
        EXPECT_TRUE(dropFrame);
    }
}
