// Tests of finding a number setting by its name, and of the values a setting may be sent.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "app/NumberSettings.h"
#include "hostclient/BhDovraStreamMessages.h"

// Checks the lookup of a setting by name and the fitting of a value into a setting's range. The
// lookup compares whole names including case, returns the first of two equal names, and is null
// without a match, which the table writes as -1. The range test sends each value through the same
// text form the host gets and reads it back as a double, so rounding on the way is covered too.
TEST(NumberSettingsTest, SettingsAreFoundByTheirExactName) {
    BtVec<BhDovraProtocol::NumberSetting> settings(3);
    settings[0].name = "gain";
    settings[1].name = "black_level";
    settings[2].name = "gain";
    struct Case {
        const char* name;
        int expected;
    } cases[] = {{"gain", 0}, {"black_level", 1}, {"Gain", -1}, {"gai", -1}, {"gain ", -1}, {"", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BtNullable<int> found = findSettingByName(settings, c.name);
        EXPECT_EQ(c.expected, found.isNull ? -1 : found.value);
    }
    EXPECT_TRUE(findSettingByName(BtVec<BhDovraProtocol::NumberSetting>(), "gain").isNull);
}

// Above 2^24 floats are two apart. A maximum of 16777219 rounds to 16777220, which is too high, so
// 16777218 must be sent; a minimum of 16777217 rounds down to 16777216 and must also give
// 16777218. If no float lies in the range, nothing is sent.
TEST(NumberSettingsTest, TheValueSentLiesInsideTheSettingsRangeAsTheHostReadsIt) {
    struct Case {
        const char* label;
        double minimum;
        double maximum;
        float value;
        float sent;  // NaN: nothing may be sent
    } cases[] = {
        {"inside", 0, 10, 3.25f, 3.25f},
        {"above", 0, 10, 3.4e38f, 10},
        {"below", 0, 10, -0.5f, 0},
        {"the highest float with no maximum", 0, DBL_MAX, FLT_MAX, FLT_MAX},
        {"the lowest float with no minimum", -DBL_MAX, 0, -FLT_MAX, -FLT_MAX},
        {"a maximum with seven digits", 0, 1234567, 1234567, 1234567},
        {"a tenth, read back as a double", 0.1, 1, 0, 0.1f},
        {"a maximum between two floats, the nearer above it", 0, 16777219, 2e7f, 16777218},
        {"a minimum between two floats, the nearer below it", 16777217, 2e7, 0, 16777218},
        {"one value", 3, 3, 7, 3},
        {"one value no float sends", 0.123456789012, 0.123456789012, 0.123456789012f, NAN},
        {"a minimum above the maximum", 5, 1, 3, NAN},
        {"not a number", 0, 10, NAN, NAN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BhDovraProtocol::NumberSetting setting;
        setting.minimum = c.minimum;
        setting.maximum = c.maximum;
        const BtNullable<float> sent = sendableSettingValue(setting, c.value);
        // NaN equals nothing, itself included, so this case needs its own test and cannot go
        // through EXPECT_EQ.
        if (std::isnan(c.sent)) {
            EXPECT_TRUE(sent.isNull) << sent.value;
            continue;
        }
        ASSERT_FALSE(sent.isNull);
        EXPECT_EQ(c.sent, sent.value);
        const double read = std::strtod(BhDovraProtocol::settingValueText(sent.value).cStr(), nullptr);
        EXPECT_GE(read, c.minimum);
        EXPECT_LE(read, c.maximum);
    }
}
