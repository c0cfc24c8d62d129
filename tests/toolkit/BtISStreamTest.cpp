// Tests of BtISStream: reading a caller's text in place up to end-of-file.
#include "toolkit/BtISStream.h"

#include <gtest/gtest.h>

#include <string>

// Reads a caller's text through the standard stream interface: single characters, formatted
// extraction and putting characters back. The end of the text must appear as end-of-file and not
// as a NUL character, and a null pointer reads like an empty text.
TEST(BtISStreamTest, EmptyTextIsEndOfFileAtOnce) {
    BtISStream in("");
    EXPECT_EQ(in.get(), std::char_traits<char>::eof());
    EXPECT_TRUE(in.eof());
}

TEST(BtISStreamTest, NullTextReadsAsEmpty) {
    BtISStream in(nullptr);
    EXPECT_EQ(in.get(), std::char_traits<char>::eof());
}

TEST(BtISStreamTest, ReadsCharacterByCharacterThenEndOfFile) {
    BtISStream in("ab\n");
    EXPECT_EQ(in.get(), 'a');
    EXPECT_EQ(in.get(), 'b');
    EXPECT_EQ(in.get(), '\n');
    EXPECT_EQ(in.get(), std::char_traits<char>::eof());
    EXPECT_TRUE(in.eof());
}

TEST(BtISStreamTest, ParsesNumbersAndWordsWithStandardFormatting) {
    BtISStream in("  12 -3.5 word 0x1f");
    int i = 0;
    double d = 0;
    std::string w;
    int h = 0;
    in >> i >> d >> w >> std::hex >> h;
    EXPECT_EQ(i, 12);
    EXPECT_DOUBLE_EQ(d, -3.5);
    EXPECT_EQ(w, "word");
    EXPECT_EQ(h, 0x1f);
    // The last number runs up to the end of the text, which alone is no failure; only the next
    // extraction finds nothing and fails.
    EXPECT_FALSE(in.fail());
    in >> i;
    EXPECT_TRUE(in.fail());
}

TEST(BtISStreamTest, PutBackAndUngetDoNotWriteTheText) {
    const char text[] = "xy";
    BtISStream in(text);
    EXPECT_EQ(in.get(), 'x');
    in.unget();
    EXPECT_EQ(in.get(), 'x');
    // Puts back the very character just read, which needs only a step back and no write into the
    // constant text.
    in.putback('x');
    EXPECT_EQ(in.peek(), 'x');
    EXPECT_STREQ(text, "xy");
}
