// Tests of BtStr::wrap: breaking at blanks within the width, tab stops, kept line feeds.
#include "toolkit/BtStr.h"

#include <gtest/gtest.h>

#include <string>

// Runs wrap() on a table of texts at width 10 with tab stops 8 columns apart, then on the exact
// edge at width 70, a null string and a source that must not change.
TEST(BtStrWrapTest, BreaksAtTheLastBlankWithinTheWidth) {
    const std::string word15(15, 'w');
    struct Case {
        const char* label;
        std::string text;
        int width;
        std::string wrapped;
    };
    const Case cases[] = {
        {"three words in ten columns", "aaaa bbbb cccc", 10, "aaaa bbbb\ncccc"},
        {"fits", "short text", 10, "short text"},
        {"a long word stays whole on its own line", "aaa " + word15 + " bb", 10,
         "aaa\n" + word15 + "\nbb"},
        {"a long first word", word15 + " x", 10, word15 + "\nx"},
        {"line feeds are kept", "ab\ncd", 10, "ab\ncd"},
        {"an empty line stays", "ab\n\ncd", 10, "ab\n\ncd"},
        {"blanks up to the break stay, those after it go", "aaaa bbbb   cccc", 10,
         "aaaa bbbb \ncccc"},
        {"blanks at the start stay", "   x", 10, "   x"},
        {"a tab advances to the next tab stop", "\tab cd ef", 10, "\tab\ncd ef"},
        {"empty", "", 10, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(std::string(BtStr(c.text.c_str()).wrap(c.width, 8).cStr()), c.wrapped);
    }
}

TEST(BtStrWrapTest, StatusMessageWidthHoldsSeventyColumns) {
    std::string eightWords;
    for (int i = 0; i < 8; ++i)
        eightWords += "abcdefghi ";
    // Blanks stand at indices 9, 19 and so on up to 79. The one at 69 is the last within reach, so
    // 69 characters stay and the line feed takes its place.
    EXPECT_EQ(std::string(BtStr(eightWords.c_str()).wrap(70, 8).cStr()),
              eightWords.substr(0, 69) + "\nabcdefghi ");
    // Here the blank is character 71, just past the width, yet it still serves as the break, so a
    // word of exactly 70 columns fills its line.
    const std::string seventy(70, 's');
    EXPECT_EQ(std::string(BtStr((seventy + " t").c_str()).wrap(70, 8).cStr()), seventy + "\nt");
}

TEST(BtStrWrapTest, NullStaysNullAndTheSourceIsUnchanged) {
    EXPECT_TRUE(BtStr().wrap(10, 8).isNull());
    const BtStr source("aaaa bbbb cccc");
    // Width 4 would break this text twice, so a change made in place would show in the next check.
    source.wrap(4, 8);
    EXPECT_EQ(source, "aaaa bbbb cccc");
    EXPECT_EQ(BtStr("a\tb c").wrap(3, 0), "a\tb\nc");
}
