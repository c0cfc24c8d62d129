// Tests of the raw-text functions: bounded copies, appending, trimming and case-blind comparison.
#include "toolkit/BtCStr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

// Pins down the raw-text functions at their edges: full buffers, zero sizes, null input and text
// of unequal length. The bounded functions take the whole buffer size, terminator included, and
// cut off what does not fit. BtCStrDup and BtCStrAppend return heap text that the caller frees,
// while the trimming functions change the caller's own buffer.
TEST(BtCStrTest, CopiesStayInsideTheBufferAndAreTerminated) {
    char buffer[8];
    // Filling with 'x' makes a missing terminator visible, since the comparison would then run on
    // into the filler.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(BtCStrCopy(buffer, sizeof buffer, "abc"), buffer);
    EXPECT_STREQ(buffer, "abc");
    std::memset(buffer, 'x', sizeof buffer);
    BtCStrCopy(buffer, sizeof buffer, "a text far too long");
    // Eight bytes hold seven characters and the terminator.
    EXPECT_STREQ(buffer, "a text ");

    std::memset(buffer, 'x', sizeof buffer);
    BtCStrCopyN(buffer, sizeof buffer, "abcdef", 3);
    EXPECT_STREQ(buffer, "abc");
    BtCStrCopyN(buffer, sizeof buffer, "ab", 5);
    EXPECT_STREQ(buffer, "ab");
    // The count of 20 exceeds both source and buffer; the buffer decides, leaving seven
    // characters.
    BtCStrCopyN(buffer, sizeof buffer, "abcdefghijk", 20);
    EXPECT_STREQ(buffer, "abcdefg");

    // With a size of zero not even a terminator may be written.
    char untouched = 'u';
    BtCStrCopy(&untouched, 0, "abc");
    BtCStrCopyN(&untouched, 0, "abc", 2);
    EXPECT_EQ(untouched, 'u');
    char one[1] = {'x'};
    BtCStrCopy(one, sizeof one, "abc");
    EXPECT_EQ(one[0], '\0');
}

TEST(BtCStrTest, CatAppendsWhatFits) {
    char buffer[8] = "ab";
    BtCStrCat(buffer, sizeof buffer, "cd");
    EXPECT_STREQ(buffer, "abcd");
    BtCStrCat(buffer, sizeof buffer, "efghij");
    EXPECT_STREQ(buffer, "abcdefg");
    BtCStrCat(buffer, sizeof buffer, "more");
    EXPECT_STREQ(buffer, "abcdefg");
    // There is no terminator within the given size, so there is no place to append and the bytes
    // stay as they are. The check passes a length because this is not a C string.
    char unterminated[4] = {'a', 'b', 'c', 'd'};
    BtCStrCat(unterminated, sizeof unterminated, "e");
    EXPECT_EQ(std::string(unterminated, 4), "abcd");
}

TEST(BtCStrTest, PrintfFormsAreBounded) {
    char buffer[6];
    // The result is the length of the full text "12-abcdef", 9, and not the 5 characters that were
    // stored.
    EXPECT_EQ(BtCStrPrintf(buffer, sizeof buffer, "%d-%s", 12, "abcdef"), 9);
    EXPECT_STREQ(buffer, "12-ab");
}

TEST(BtCStrTest, AppendDupAndFindLast) {
    char* text = BtCStrDup("cam");
    EXPECT_STREQ(text, "cam");
    // The returned pointer replaces the old one, so it must be assigned back; one free at the end
    // releases the text.
    text = BtCStrAppend(text, "era");
    text = BtCStrAppend(text, "");
    EXPECT_STREQ(text, "camera");
    EXPECT_STREQ(BtCStrFindLast(text, 'a'), "a");
    EXPECT_EQ(BtCStrFindLast(text, 'z'), nullptr);
    std::free(text);
    char* fresh = BtCStrAppend(nullptr, "new");
    EXPECT_STREQ(fresh, "new");
    std::free(fresh);
    EXPECT_EQ(BtCStrDup(nullptr), nullptr);
    const char* label = "label";
    EXPECT_EQ(BtAsPointer(label), static_cast<const void*>(label));
}

TEST(BtCStrTest, TrimmingInPlace) {
    const struct {
        const char* text;
        const char* left;
        const char* right;
        const char* both;
    } cases[] = {
        {"  a b \t\n", "a b \t\n", "  a b", "a b"},
        {"   ", "", "", ""},
        {"", "", "", ""},
        {"x", "x", "x", "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        char left[32];
        char right[32];
        char both[32];
        // Each function gets its own copy because trimming modifies the buffer.
        std::strcpy(left, c.text);
        std::strcpy(right, c.text);
        std::strcpy(both, c.text);
        EXPECT_STREQ(BtCStrTrimLeft(left), c.left);
        EXPECT_STREQ(BtCStrTrimRight(right), c.right);
        EXPECT_STREQ(BtCStrTrim(both), c.both);
    }
}

TEST(BtCStrTest, CaseBlindComparisonReturnsTheRawDifference) {
    // The result is the second character minus the first, taken without folding case: 68 - 99 =
    // -31 in ASCII.
    EXPECT_EQ(BtCStrCompareNoCase("abc", "ABD"), 'D' - 'c');
    EXPECT_EQ(BtCStrCompareNoCase("abc", "ABC"), 0);
    // The shorter text contributes its terminator, so the difference is 'c' - 0.
    EXPECT_EQ(BtCStrCompareNoCase("ab", "abc"), 'c');
    EXPECT_EQ(BtCStrCompareNoCase("abc", "ab"), -'c');
    EXPECT_EQ(BtCStrCompareNoCase("", ""), 0);

    EXPECT_EQ(BtCStrCompareNoCaseN("abc", "ABD", 0), 0);
    EXPECT_EQ(BtCStrCompareNoCaseN("abc", "ABD", -1), 'A' - 'a');
    EXPECT_EQ(BtCStrCompareNoCaseN("abc", "ABD", 2), 0);
    EXPECT_EQ(BtCStrCompareNoCaseN("abc", "ABD", 3), 'D' - 'c');
    // Both texts end before the count of 10 is used up, and the comparison stops there.
    EXPECT_EQ(BtCStrCompareNoCaseN("ab", "AB", 10), 0);
    EXPECT_EQ(BtCStrCompareNoCaseN("ab", "ABx", 10), 'x');
}
