// Tests of BtStr's whole-text conversions to numbers and truth values, range limits included.
#include "toolkit/BtStr.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

// Converts whole texts to int, long, hexadecimal int, double, float and bool, and checks the
// returned success together with the value left in the output. Blanks before a number are skipped,
// but anything after it makes the conversion fail. The integer conversions still store a value on
// failure, namely the part read so far or the nearest limit of the range. The bool conversion
// instead leaves its output alone when it does not know the word.
TEST(BtStrNumbersTest, IntConversionTakesTheWholeTextWithinTheIntRange) {
    struct Case {
        const char* label;
        const char* text;
        bool ok;
        int out;
    };
    // 2147483648 still fits a 64-bit long, so the int range needs a check of its own, while the
    // text of twenty nines overflows long as well. Both end at INT_MAX. In 0x10 the decimal
    // reading stops at the x, which leaves 0 and a failure.
    const Case cases[] = {
        {"leading blank", " 42", true, 42},
        {"trailing blank", "42 ", false, 42},
        {"empty", "", false, 0},
        {"sign", "-7", true, -7},
        {"plus sign", "+5", true, 5},
        {"largest int", "2147483647", true, INT_MAX},
        {"smallest int", "-2147483648", true, INT_MIN},
        {"one above the int range", "2147483648", false, INT_MAX},
        {"one below the int range", "-2147483649", false, INT_MIN},
        {"beyond the long range", "99999999999999999999", false, INT_MAX},
        {"hex prefix is not decimal", "0x10", false, 0},
        {"letters", "abc", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // No case expects 12345, so the comparison below also proves that the output is written
        // when the conversion fails.
        int out = 12345;
        EXPECT_EQ(BtStr(c.text).toInt(&out), c.ok);
        EXPECT_EQ(out, c.out);
    }
}

TEST(BtStrNumbersTest, LongConversionDetectsOverflow) {
    long out = 0;
    // This is 2 to the power 63 minus 1, the largest value of a 64-bit long, so the next number up
    // has to fail.
    EXPECT_TRUE(BtStr("9223372036854775807").toLong(&out));
    EXPECT_EQ(out, LONG_MAX);
    EXPECT_FALSE(BtStr("9223372036854775808").toLong(&out));
    EXPECT_EQ(out, LONG_MAX);
    EXPECT_FALSE(BtStr("-9223372036854775809").toLong(&out));
    EXPECT_EQ(out, LONG_MIN);
    EXPECT_TRUE(BtStr("-12").toLong(&out));
    EXPECT_EQ(out, -12);
}

TEST(BtStrNumbersTest, HexConversionAcceptsAnOptionalPrefixWithinTheIntRange) {
    struct Case {
        const char* label;
        const char* text;
        bool ok;
        int out;
    };
    // The digits are a signed value and not a bit pattern: 80000000 is 2147483648, one too many
    // for int, and 0xFFFFFFFF does not become -1. With a minus sign, 80000000 is exactly INT_MIN
    // and is accepted.
    const Case cases[] = {
        {"lower case", "ff", true, 255},
        {"prefix", "0x1F", true, 31},
        {"largest int", "7fffffff", true, INT_MAX},
        {"beyond the int range", "80000000", false, INT_MAX},
        {"all bits set", "0xFFFFFFFF", false, INT_MAX},
        {"negative", "-80000000", true, INT_MIN},
        {"not hex", "g", false, 0},
        {"empty", "", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        int out = 12345;
        EXPECT_EQ(BtStr(c.text).toHexInt(&out), c.ok);
        EXPECT_EQ(out, c.out);
    }
}

TEST(BtStrNumbersTest, DoubleConversionRefusesNonFiniteAndOutOfRangeTexts) {
    struct Case {
        const char* label;
        const char* text;
        // Admits infinity and nan only where the text spells them out. A number such as -1e999,
        // which overflows to infinity, fails even when this is true.
        bool allowNonFinite;
        bool ok;
    };
    const Case cases[] = {
        {"plain", "1.5", false, true},
        {"leading blank", " 1.5", false, true},
        {"trailing blank", "1.5 ", false, false},
        {"empty", "", false, false},
        {"infinity refused", "inf", false, false},
        {"infinity allowed", "inf", true, true},
        {"nan refused", "nan", false, false},
        {"nan allowed", "nan", true, true},
        {"beyond the double range", "1e999", false, false},
        {"beyond the double range with non-finite allowed", "-1e999", true, false},
        {"underflow is a tiny value", "1e-400", false, true},
    };
    // strtod() may report a range error for underflow as well as for overflow, yet 1e-400 has to
    // succeed, so that error alone cannot decide the result.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        double out = 0;
        EXPECT_EQ(BtStr(c.text).toDouble(&out, c.allowNonFinite), c.ok);
    }
    double out = 0;
    EXPECT_FALSE(BtStr("2.5x").toDouble(&out));
    // Reading stops at the x, and the 2.5 found before it is stored although the call fails.
    EXPECT_EQ(out, 2.5);
}

TEST(BtStrNumbersTest, FloatConversionRefusesTextsBeyondTheFloatRange) {
    float out = 0;
    EXPECT_TRUE(BtStr("0.5").toFloat(&out));
    EXPECT_EQ(out, 0.5f);
    // Just below the largest float, about 3.4028e38.
    EXPECT_TRUE(BtStr("3.4e38").toFloat(&out));
    // 1e39 is an ordinary double, so the range has to be checked again for float; the output then
    // holds infinity.
    EXPECT_FALSE(BtStr("1e39").toFloat(&out));
    EXPECT_EQ(out, std::numeric_limits<float>::infinity());
    EXPECT_FALSE(BtStr("-1e39").toFloat(&out, true));
    EXPECT_EQ(out, -std::numeric_limits<float>::infinity());
    EXPECT_FALSE(BtStr("inf").toFloat(&out));
    EXPECT_TRUE(BtStr("inf").toFloat(&out, true));
    EXPECT_TRUE(std::isinf(out));
}

TEST(BtStrNumbersTest, BoolWordsInAnyCase) {
    struct Case {
        const char* text;
        bool ok;
        bool out;
    };
    const Case cases[] = {
        {"1", true, true},     {"TRUE", true, true},  {"yes", true, true},  {"On", true, true},
        {"0", true, false},    {"false", true, false}, {"NO", true, false}, {"oFf", true, false},
        {"2", false, true},    {"", false, true},      {"yess", false, true}, {" 1", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts as true, so the refused words, which expect true, show that the output was not
        // touched. Words must match in full and without blanks, so yess and a 1 after a blank are
        // refused.
        bool out = true;
        EXPECT_EQ(BtStr(c.text).toBool(&out), c.ok);
        EXPECT_EQ(out, c.out);
    }
    // The same check from the other side: an output that starts as false stays false.
    bool untouched = false;
    EXPECT_FALSE(BtStr("maybe").toBool(&untouched));
    EXPECT_FALSE(untouched);
}
