// BhCameraSettings: the shown and the printable form of a camera or setting name.
#include <string>

#include <gtest/gtest.h>

#include "hostclient/BhCameraSettings.h"

using BhDovraProtocol::kMaxNameBytes;
using BhDovraProtocol::shownName;

// Checks how camera and setting names are prepared for display. shownName() cuts a name to at most
// kMaxNameBytes bytes without splitting a UTF-8 character, and printableName() escapes what is
// left after that cut. A null name stays null through both.
TEST(BhCameraSettingsTest, ShownNamesAreCutAtTheBoundNotInsideACharacter) {
    const auto n = [](size_t count) { return std::string(count, 'n'); };
    const std::string e = "\xc3\xa9";
    const std::string euro = "\xe2\x82\xac";
    const std::string face = "\xf0\x9f\x98\x80";
    struct Case {
        const char* label;
        std::string name;
        // The bound is 255 bytes. After 254 letters a two-byte character would end at byte 256, so
        // it is dropped whole and 254 bytes remain. Stray continuation bytes form no character, so
        // they are cut exactly at the bound, as 250 letters and 5 of the 10 bytes.
        std::string shown;
    } cases[] = {
        {"empty", "", ""},
        {"the longest name shown", n(kMaxNameBytes), n(kMaxNameBytes)},
        {"a byte longer", n(256), n(255)},
        {"a two-byte character across the bound", n(254) + e, n(254)},
        {"a three-byte character across the bound", n(253) + euro + "x", n(253)},
        {"a four-byte character across the bound", n(252) + face + "x", n(252)},
        {"a character just after the bound", n(255) + e, n(255)},
        {"bytes that are no UTF-8", n(250) + std::string(10, '\x80'), n(250) + std::string(5, '\x80')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.shown, shownName(c.name));
        EXPECT_EQ(BtStr(c.shown.c_str()), shownName(BtStr(c.name.c_str())));
    }
    EXPECT_TRUE(shownName(BtStr()).isNull());
}

// The bound applies before escaping: 300 bytes of value 1 are cut to 255, and each then becomes
// four characters, giving 1020 with no second cut.
TEST(BhCameraSettingsTest, PrintableNamesAreTheShownNamesEscapedAndNeverCutFurther) {
    const auto repeated = [](const std::string& text, size_t count) {
        std::string all;
        for (size_t i = 0; i < count; ++i)
            all += text;
        return all;
    };
    struct Case {
        const char* label;
        std::string name;
        std::string printable;
    } cases[] = {
        {"letters of UTF-8 stay", "l\xc3\xa9o", "l\xc3\xa9o"},
        {"controls and stray bytes are escaped", "a\tb\xe9", "a\\x09b\\xe9"},
        {"the longest shown name, every byte escaped", std::string(300, '\x01'), repeated("\\x01", 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.printable, BhDovraProtocol::printableName(c.name).cStr());
    }
    EXPECT_TRUE(BhDovraProtocol::printableName(BtStr()).isNull());
}
