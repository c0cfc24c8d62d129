// Tests of BtStr::printable: outside bytes escaped and cut for quoting in a message.
#include "toolkit/BtStr.h"

#include <gtest/gtest.h>

#include <string>

// Runs byte sequences through printable and compares the results byte for byte. Control characters
// and malformed UTF-8 are expected as one escape per byte, written as a backslash, an x and two
// lower-case hex digits, while other characters pass unchanged. The first table leaves the length
// limit at its default and covers the choice of what to escape. The second test varies the limit,
// which counts what is shown and not what is read.
TEST(BtStrPrintableTest, ControlAndMalformedBytesAreEscapedAndWellFormedUtf8Stays) {
    struct Case {
        const char* label;
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"plain text stays", "host-1.studio:4000", "host-1.studio:4000"},
        {"blanks and a backslash stay", "a b\\c", "a b\\c"},
        {"a line feed", "a\nb", "a\\x0ab"},
        {"a tab, a carriage return and an escape", "\t\r\x1b", "\\x09\\x0d\\x1b"},
        // A BtStr made of bytes holding a NUL holds NULs from there on.
        {"NUL bytes within the length", std::string("a\0b", 3), "a\\x00\\x00"},
        {"DEL", "\x7f", "\\x7f"},
        {"two-byte UTF-8", "caf\xc3\xa9", "caf\xc3\xa9"},
        {"three-byte UTF-8", "\xe2\x82\xac", "\xe2\x82\xac"},
        {"four-byte UTF-8", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
        {"a C1 control in UTF-8", "\xc2\x85", "\\xc2\\x85"},
        {"the first character after the C1 controls", "\xc2\xa0", "\xc2\xa0"},
        {"a lone continuation byte", "\x8a", "\\x8a"},
        {"a lead byte at the end", "a\xc3", "a\\xc3"},
        {"a lead byte before a plain character", "\xc3" "a", "\\xc3" "a"},
        {"an overlong two-byte form", "\xc0\xaf", "\\xc0\\xaf"},
        {"an overlong three-byte form", "\xe0\x80\xaf", "\\xe0\\x80\\xaf"},
        {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"above U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        {"a three-byte form cut short", "\xe2\x82" "x", "\\xe2\\x82" "x"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The explicit size carries the NUL case past the first NUL: three bytes go in, and the
        // length stays three.
        const BtStr text(c.text.data(), static_cast<int>(c.text.size()));
        EXPECT_EQ(c.shown, std::string(text.printable().cStr()));
    }
    // A null string stays null instead of turning into an empty text.
    EXPECT_TRUE(BtStr().printable().isNull());
}

TEST(BtStrPrintableTest, ALongTextIsCutWithoutSplittingAnEscapeOrACharacter) {
    struct Case {
        const char* label;
        std::string text;
        // The limit leaves out the three dots. With 6, "ab" and one escape take 2 + 4 and just
        // fit, so the cut comes before the c.
        int maxLength;
        std::string shown;
    };
    const Case cases[] = {
        {"exactly the length stays whole", "abcde", 5, "abcde"},
        {"one more is cut", "abcdef", 5, "abcde..."},
        {"an escape counts four", "ab\ncd", 6, "ab\\x0a..."},
        {"an escape that does not fit is left out whole", "abc\n", 6, "abc..."},
        {"a UTF-8 character counts one", "\xc3\xa9\xc3\xa9\xc3\xa9", 2, "\xc3\xa9\xc3\xa9..."},
        {"a text of escapes only", std::string(40, '\x01'), 10, "\\x01\\x01..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Forty 0x01 bytes with a limit of 10 give two escapes, 8 characters, because a third
        // would reach 12.
        EXPECT_EQ(c.shown, std::string(BtStr(c.text.c_str()).printable(c.maxLength).cStr()));
    }
    // The 200 characters must stay above kPrintableLength, or the expected dots would be wrong.
    const std::string line(200, 'x');
    EXPECT_EQ(line.substr(0, BtStr::kPrintableLength) + "...", std::string(BtStr(line.c_str()).printable().cStr()));
}
