// Tests of BtUtf8: which sequences are well-formed UTF-8 characters, and their code points.
#include "toolkit/BtUtf8.h"

#include <cstring>

#include <gtest/gtest.h>

TEST(BtUtf8Test, AWellFormedSequenceGivesItsLengthAndCodePointAndAnyOtherNone) {
    // Length 0 covers ASCII and C1 controls as well as malformed bytes, so it does not by itself
    // mean an error. The refused forms would otherwise decode to 0x2f, 0xd800 and 0x110000.
    const struct {
        const char* label;
        const char* text;
        int length;
        uint32_t code;
    } cases[] = {
        {"ASCII", "A", 0, 0},
        {"two bytes", "\xc3\xa9", 2, 0xe9},
        {"three bytes", "\xe2\x82\xac", 3, 0x20ac},
        {"four bytes", "\xf0\x9f\x98\x80", 4, 0x1f600},
        {"the last code point", "\xf4\x8f\xbf\xbf", 4, 0x10ffff},
        {"a C1 control", "\xc2\x85", 0, 0},
        {"an overlong form", "\xe0\x80\xaf", 0, 0},
        {"a surrogate", "\xed\xa0\x80", 0, 0},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", 0, 0},
        {"cut short", "\xe2\x82", 0, 0},
        {"a lone continuation byte", "\xa9", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(c.text);
        // The third argument is where the text ends: "\xe2\x82" announces three bytes but has two,
        // so it is refused.
        const int length = BtUtf8SequenceLength(bytes, 0, static_cast<int>(std::strlen(c.text)));
        EXPECT_EQ(c.length, length);
        // A code point is asked for only after a sequence was accepted.
        if (length > 0) {
            EXPECT_EQ(c.code, BtUtf8CodePoint(bytes, length));
        }
    }
}
