// Tests of BtTextValidator's range checks and messages, and of the float field formatting.
#include "toolkit/BtTextValidator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// lowest() is the most negative float, whereas min() would be the smallest positive normal one. A
// bound at either extreme counts as open and changes the wording of the refusal.
constexpr float kLowest = std::numeric_limits<float>::lowest();
constexpr float kLargest = std::numeric_limits<float>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();

// Records the messages a check shows.
class RecordingValidator : public BtTextValidator {
public:
    explicit RecordingValidator(const char* fieldName) : BtTextValidator(fieldName) {}
    // Keeps the text in place of showing it, so a test can check both the wording and the number
    // of messages.
    void showMessage(const BtStr& message) override { shown.push_back(message.cStr()); }
    std::vector<std::string> shown;
};

}  // namespace

// An empty text, an unreadable one and a value outside the bounds each have their own message, and
// a refusal must leave the output untouched.
TEST(BtTextValidatorTest, FloatChecksShowOneMessagePerRefusal) {
    struct Case {
        const char* label;
        const char* text;
        float min;
        float max;
        const char* message;
    };
    // Two real bounds give the "valid range" wording, and one open bound gives a one-sided
    // message. "1e39" is a readable number above the largest float, about 3.4e38, so it is refused
    // by the bound, while "inf" and "nan" are refused as input even with both bounds open.
    const Case cases[] = {
        {"empty", "", 0, 2, "No value entered for Gain."},
        {"trailing garbage", "1.5x", 0, 2, "Invalid input for Gain."},
        {"infinite", "inf", kLowest, kLargest, "Invalid input for Gain."},
        {"not a number", "nan", kLowest, kLargest, "Invalid input for Gain."},
        {"trailing blank", "1 ", 0, 2, "Invalid input for Gain."},
        {"closed range", "5", 0, 2, "The valid range for Gain is 0.000 - 2.000."},
        {"below a closed range", "-0.5", 0.25f, 2, "The valid range for Gain is 0.250 - 2.000."},
        // 0.1 read as a double lies just below the float 0.1f: the bounds are compared in double.
        {"bound compared in double", "0.1", 0.1f, 1,
         "The valid range for Gain is 0.100 - 1.000."},
        {"beyond the float range", "1e39", kLowest, kLargest,
         "The value of Gain must be less than or equal to "
         "340282346638528859811704183484516925440.000."},
        {"open maximum", "-1", 0, kLargest,
         "The value of Gain must be greater than or equal to 0.000."},
        {"open minimum", "5", kLowest, 2,
         "The value of Gain must be less than or equal to 2.000."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RecordingValidator v("Gain");
        // A marker value: finding 99 afterwards shows that the refused check did not write its
        // output.
        float out = 99;
        EXPECT_FALSE(v.checkFloat(c.text, &out, c.min, c.max));
        EXPECT_EQ(out, 99);
        // Comparing the whole vector also fails when a second message follows the expected one.
        EXPECT_EQ(v.shown, std::vector<std::string>{c.message});
    }
}

// Both bounds are inclusive, so 0 and 2 pass for the range 0 to 2. A leading blank is skipped,
// although a trailing one is refused in the test above.
TEST(BtTextValidatorTest, FloatChecksAcceptValuesWithinTheBounds) {
    struct Case {
        const char* label;
        const char* text;
        float min;
        float max;
        float expected;
    };
    const Case cases[] = {
        {"inside", "1.5", 0, 2, 1.5f},
        {"leading blank", " 1", 0, 2, 1.0f},
        {"at the minimum", "0", 0, 2, 0.0f},
        {"at the maximum", "2", 0, 2, 2.0f},
        {"exponent", "1e3", kLowest, kLargest, 1000.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RecordingValidator v("Gain");
        float out = 99;
        EXPECT_TRUE(v.checkFloat(c.text, &out, c.min, c.max));
        EXPECT_EQ(out, c.expected);
        EXPECT_TRUE(v.shown.empty());
    }
}

// Unlike a float beyond its range, an integer text that does not fit in an int is refused as
// invalid input, not by a bound. 2147483648 is just one above the largest int.
TEST(BtTextValidatorTest, IntChecksShowOneMessagePerRefusal) {
    struct Case {
        const char* label;
        const char* text;
        int min;
        int max;
        const char* message;
    };
    const Case cases[] = {
        {"empty", "", 0, 255, "No value entered for Threshold."},
        {"decimal point", "1.5", 0, 255, "Invalid input for Threshold."},
        {"beyond the int range", "2147483648", kIntMin, kIntMax, "Invalid input for Threshold."},
        {"far beyond the int range", "99999999999", kIntMin, kIntMax,
         "Invalid input for Threshold."},
        {"closed range", "300", 0, 255, "The valid range for Threshold is 0 - 255."},
        {"open minimum", "300", kIntMin, 255,
         "The value of Threshold must be less than or equal to 255."},
        {"open maximum", "-3", 0, kIntMax,
         "The value of Threshold must be greater than or equal to 0."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RecordingValidator v("Threshold");
        int out = 99;
        EXPECT_FALSE(v.checkInt(c.text, &out, c.min, c.max));
        EXPECT_EQ(out, 99);
        EXPECT_EQ(v.shown, std::vector<std::string>{c.message});
    }
}

// Takes the exact bounds. The smallest int has no positive counterpart, so reading the digits as a
// positive int and negating them afterwards would overflow on "-2147483648".
TEST(BtTextValidatorTest, IntChecksAcceptValuesWithinTheBounds) {
    RecordingValidator v("Threshold");
    int out = 0;
    EXPECT_TRUE(v.checkInt(" 255", &out, 0, 255));
    EXPECT_EQ(out, 255);
    EXPECT_TRUE(v.checkInt("-2147483648", &out, kIntMin, kIntMax));
    EXPECT_EQ(out, kIntMin);
    EXPECT_TRUE(v.shown.empty());
}

// Input is read in base sixteen with or without the 0x prefix: "0x1F" gives 31, and "100" is 256,
// which exceeds 255. "80000000" must be refused and not wrap to a negative int. Bounds are told in
// hex without a prefix, so a minimum of 16 appears as 10.
TEST(BtTextValidatorTest, HexChecksReadBaseSixteenAndTellTheBoundsInHex) {
    struct Case {
        const char* label;
        const char* text;
        int min;
        int max;
        bool accepted;
        // The value expected after the call; for refused texts it is the marker 99 that the output
        // starts with.
        int out;
        const char* message;
    };
    const Case cases[] = {
        {"lower case", "ff", 0, 255, true, 255, nullptr},
        {"prefix and upper case", "0x1F", 0, 255, true, 31, nullptr},
        {"empty", "", 0, 255, false, 99, "No value entered for Mask."},
        {"no hex digit", "fg", 0, 255, false, 99, "Invalid input for Mask."},
        {"beyond the int range", "80000000", kIntMin, kIntMax, false, 99, "Invalid input for Mask."},
        {"closed range", "100", 0, 255, false, 99, "The valid range for Mask is 0 - ff."},
        {"open minimum", "100", kIntMin, 255, false, 99, "The value of Mask must be less than or equal to ff."},
        {"open maximum", "a", 16, kIntMax, false, 99, "The value of Mask must be greater than or equal to 10."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RecordingValidator v("Mask");
        int out = 99;
        EXPECT_EQ(v.checkHex(c.text, &out, c.min, c.max), c.accepted);
        EXPECT_EQ(out, c.out);
        // A null message means that nothing may be shown; it needs its own branch because a
        // std::string cannot be built from null.
        EXPECT_EQ(v.shown, c.message != nullptr ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    }
}

// A null field name silences the messages but not the checks: empty, unreadable and out of range
// texts still return false, and so does a null BtStr.
TEST(BtTextValidatorTest, WithoutAFieldNameNothingIsShown) {
    RecordingValidator v(nullptr);
    float f = 0;
    int i = 0;
    EXPECT_FALSE(v.checkFloat("", &f, 0, 1));
    EXPECT_FALSE(v.checkFloat("x", &f, 0, 1));
    EXPECT_FALSE(v.checkFloat("7", &f, 0, 1));
    EXPECT_FALSE(v.checkInt("7", &i, 0, 1));
    EXPECT_FALSE(v.checkInt(BtStr(), &i, 0, 1));
    EXPECT_FALSE(v.checkHex("zz", &i, 0, 1));
    EXPECT_TRUE(v.shown.empty());
}

TEST(BtTextValidatorTest, SilentValidatorReadsWithoutMessages) {
    TextValidator v("Dummy Name");
    float f = 0;
    // Both bounds are open here, so a refusal can only come from the text itself.
    EXPECT_TRUE(v.checkFloat("2.5", &f, kLowest, kLargest));
    EXPECT_EQ(f, 2.5f);
    EXPECT_FALSE(v.checkFloat("bad", &f, kLowest, kLargest));
}

// The sign is dropped only when the text shows zero: -0.001 with "%.2f" would print as -0.00 and
// becomes 0.00, while -2.25 keeps its sign. The latter gives -2.2, not -2.3, because -2.25 is
// exact in binary and the tie goes to the even digit. Text after the number, such as a unit, must
// not make the value count as zero.
TEST(BtTextValidatorTest, FormatFloatNeverShowsNegativeZero) {
    struct Case {
        const char* label;
        const char* format;
        float value;
        const char* expected;
    };
    const Case cases[] = {
        {"negative zero", "%g", -0.0f, "0"},
        {"null format means %g", nullptr, -0.0f, "0"},
        {"one half", "%g", 0.5f, "0.5"},
        {"one million", "%g", 1e6f, "1e+06"},
        {"rounds to negative zero", "%.2f", -0.001f, "0.00"},
        {"negative value", "%.1f", -2.25f, "-2.2"},
        {"format with a unit keeps the value", "%.1f dB", 5.0f, "5.0 dB"},
        {"infinity is shown, not 0", "%g", std::numeric_limits<float>::infinity(), "inf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(BtFormatFloat(c.format, c.value), c.expected);
    }
}

// Only the last argument goes through the format; the other value is compared as it stands.
TEST(BtTextValidatorTest, FloatDifferenceFollowsTheDisplayedText) {
    EXPECT_FALSE(BtFloatTextDiffers("%.2f", 1.0f, 1.001f));
    // Equal values still differ here: the last one is displayed as 1.00, and 1.001 is not 1.00. In
    // the line above, 1.0 matches the displayed 1.00.
    EXPECT_TRUE(BtFloatTextDiffers("%.2f", 1.001f, 1.001f));
    EXPECT_TRUE(BtFloatTextDiffers("%g", std::nanf(""), 1.0f));
    EXPECT_FALSE(BtFloatTextDiffers("%g", 0.0f, -0.0f));

    EXPECT_FALSE(BtFloatFieldDiffers("1.00", "%.2f", 1.0f));
    // 1.004 is displayed as 1.00, which is what the field holds. With the roles swapped, the
    // field's 1.004 is not rounded and differs from 1.00.
    EXPECT_FALSE(BtFloatFieldDiffers("1.00", "%.2f", 1.004f));
    EXPECT_TRUE(BtFloatFieldDiffers("1.01", "%.2f", 1.0f));
    EXPECT_TRUE(BtFloatFieldDiffers("1.004", "%.2f", 1.0f));
    // A field that holds no number counts as 0, so it matches 0.0 and differs from 3.0.
    EXPECT_FALSE(BtFloatFieldDiffers("junk", "%.2f", 0.0f));
    EXPECT_TRUE(BtFloatFieldDiffers("junk", "%.2f", 3.0f));
}
