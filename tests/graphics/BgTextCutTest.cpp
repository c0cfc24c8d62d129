// Tests of cutting a line of outside text to a width: visibly, and between characters only.
#include "graphics/BgTextCut.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "graphics/BgText.h"
#include "graphics/BgWindowFont.h"

namespace {

class BgTextCutTest : public ::testing::Test {
protected:
    void TearDown() override { BgSetTextHooks(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr); }

    // 6 pixels a byte: a cut inside a character would fit as well as one before it.
    static void measureBytes() {
        BgSetTextHooks(nullptr, [] { return 10; },
                       [](const char* text) { return 6 * static_cast<int>(std::strlen(text)); }, nullptr,
                       nullptr, nullptr);
    }
};

TEST_F(BgTextCutTest, ALineTooWideEndsInTheMarkAfterItsWholeCharacters) {
    struct Case {
        const char* label;
        const char* line;
        int width;
        const char* cut;
    };
    const Case cases[] = {
        {"fits exactly", "abcdef", 36, "abcdef"},
        {"ASCII", "abcdefgh", 36, "abc..."},
        {"a two-byte character not split", "ab\xc3\xa9"
                                            "cdef",
         36, "ab..."},
        {"a three-byte character not split", "a\xe2\x82\xac"
                                             "bcdef",
         36, "a..."},
        {"a four-byte character kept whole", "a\xf0\x9f\x98\x80"
                                             "bcdef",
         48, "a\xf0\x9f\x98\x80..."},
        {"an escape not split", "ab\\x0acdef", 36, "ab..."},
        {"an escape kept whole", "ab\\x0acdef", 54, "ab\\x0a..."},
        {"a backslash that starts no escape", "ab\\xyzdef", 36, "ab\\..."},
        {"a byte that is no UTF-8 counts alone", "ab\xff"
                                                 "cdef",
         36, "ab\xff..."},
        {"room for the mark alone", "abcdefgh", 18, "..."},
        {"not even room for the mark", "abcdefgh", 10, "..."},
    };
    measureBytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_STREQ(c.cut, BgCutTextToWidth(c.line, c.width).cStr());
    }
    EXPECT_TRUE(BgCutTextToWidth(BtStr(), 10).isNull());
}

TEST_F(BgTextCutTest, TheWindowFontCutsALongNameOfManyBytesBetweenCharacters) {
    BgInstallWindowTextHooks();
    // A name of 300 bytes as a host may send it, two-byte characters among plain ones.
    std::string name;
    while (name.size() < 300)
        name += "kam\xc3\xa9ra_";
    const int advance = BgTextWidth("M");
    ASSERT_GT(advance, 0);
    const BtStr cut = BgCutTextToWidth(name.c_str(), 20 * advance);
    // The window font's characters all have the same advance: 17 characters and the mark.
    EXPECT_STREQ("kam\xc3\xa9ra_kam\xc3\xa9ra_kam...", cut.cStr());
    EXPECT_EQ(20 * advance, BgTextWidth(cut.cStr()));
}

}  // namespace
