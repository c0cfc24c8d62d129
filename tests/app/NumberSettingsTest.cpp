// Tests of finding a number setting by its name.
#include <gtest/gtest.h>

#include "app/NumberSettings.h"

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
