// Tests of the locale-aware and numeric-aware comparisons and of trailing-number naming.
#include "toolkit/BtStrCompare.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/ChildProcess.h"

namespace {

// Checks ordering by locale, ordering that takes digit runs as numbers, and the splitting and
// incrementing of a trailing number. The switch of locale happens once in a process, so the
// collate checks are FRESH_TESTs that an ordinary test starts by name with an environment of its
// choice, judging them by their outcome and output. The remaining tests run tables of cases in
// this process. They compare orderings by sign alone and show a null string differently from an
// empty one.
int sign(int value) { return (value > 0) - (value < 0); }

std::string shown(const BtStr& s) { return s.isNull() ? "<null>" : s.cStr(); }

}  // namespace

FRESH_TEST(BtStrCompareFresh, CollateSwitchesToThePosixLocaleFirst) {
    // Z is 90 and a is 97, so byte order puts Z first, while a dictionary order as in en_US would
    // put a first.
    EXPECT_LT(BtStr("Z").collate("a"), 0);
    EXPECT_LT(BtStr("a").collate("b"), 0);
    EXPECT_EQ(BtStr("same").collate("same"), 0);
    // The parent starts this test with LANG=en_US.UTF-8, so finding C here shows that the switch
    // also changes the process environment.
    EXPECT_STREQ(std::getenv("LANG"), "C");
}

// Collates twice, which gives a repeated complaint the chance to appear in the output that the
// parent searches.
FRESH_TEST(BtStrCompareFresh, CollateWithoutLangComplainsOnce) {
    EXPECT_GT(BtStr("b").collate("a"), 0);
    EXPECT_LT(BtStr("B").collate("a"), 0);
}

TEST(BtStrCompareTest, CollateUsesThePosixLocaleOnceSwitched) {
    // Has to match the suite and test name of the FRESH_TEST above, joined by a dot.
    const std::string switching = "BtStrCompareFresh.CollateSwitchesToThePosixLocaleFirst";
    const ChildOutcome withLang = RunTestFresh(switching, {"LANG=en_US.UTF-8"});
    EXPECT_TRUE(FreshTestPassed(withLang, switching)) << withLang.output;

    const std::string complaining = "BtStrCompareFresh.CollateWithoutLangComplainsOnce";
    const ChildOutcome withoutLang = RunTestFresh(complaining, {});
    EXPECT_TRUE(FreshTestPassed(withoutLang, complaining)) << withoutLang.output;
    const std::string message = "LANG environment variable is not defined!\n";
    const size_t first = withoutLang.output.find(message);
    EXPECT_NE(first, std::string::npos);
    // Searches again from one character past the first match, so npos means that the message was
    // printed just once.
    EXPECT_EQ(withoutLang.output.find(message, first + 1), std::string::npos);
}

TEST(BtStrCompareTest, NaturalCompareComparesNumbersByValue) {
    const struct {
        const char* a;
        const char* b;
        // Digit runs count by value: file9 comes before file10 although the character 9 is greater
        // than 1, and file7 equals file007. Runs beyond the int range, such as 99999999999, must
        // still be ordered correctly.
        int expected;
    } cases[] = {
        {"file9", "file10", -1},  {"file10", "file9", 1},   {"file7", "file007", 0},  {"abc", "abd", -1},
        {"abc", "abc", 0},        {"a1b2", "a1b10", -1},    {"a2", "a2x", -1},        {"a2x", "a2", 1},
        {"x1", "y1", -1},         {"1a", "a1", -1},         {"take2", "take", 1},     {"", "", 0},
        {"cam12_3", "cam12_20", -1}, {"99999999999", "99999999998", 1}, {"v1.10", "v1.9", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(sign(BtStr(c.a).naturalCompare(c.b)), c.expected);
    }
}

TEST(BtStrCompareTest, DigitIndexAndLeadingInt) {
    // -7 is no possible index, so finding it again after a failed search shows that the output was
    // left alone.
    int pos = -7;
    EXPECT_TRUE(BtStr("cam12").firstDigitIndex(&pos));
    EXPECT_EQ(pos, 3);
    pos = -7;
    EXPECT_FALSE(BtStr("camera").firstDigitIndex(&pos));
    EXPECT_EQ(pos, -7);
    EXPECT_TRUE(BtStr("0").firstDigitIndex(nullptr));

    const struct {
        const char* text;
        bool ok;
        int value;
        // A length of 0 tells a text without a leading number, which still succeeds with value 0,
        // from a real zero.
        int length;
    } cases[] = {
        {"42abc", true, 42, 2}, {"-5", true, -5, 2},         {"abc", true, 0, 0},
        {"007", true, 7, 3},    {"99999999999", false, 0, 0}, {"2147483647", true, 2147483647, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int value = 0;
        int length = 0;
        EXPECT_EQ(BtStr(c.text).leadingInt(&value, &length), c.ok);
        // After an overflow only the false result is checked, as the outputs are not part of the
        // expectation.
        if (c.ok) {
            EXPECT_EQ(value, c.value);
            EXPECT_EQ(length, c.length);
        }
    }
}

TEST(BtStrCompareTest, TrailingNumbersAreSplitAndIncremented) {
    const struct {
        const char* source;
        const char* stem;
        // A text without a number counts as number 1, so take is followed by take2. Leading zeros
        // are lost, as take007 gives take8. A number too large is held at 2147483647, yet its
        // successor is 2147483648, so the increment must not be done in int.
        int number;
        const char* next;
    } cases[] = {
        {"take", "take", 1, "take2"},     {"take9", "take", 9, "take10"}, {"take007", "take", 7, "take8"},
        {"12", "", 12, "13"},             {"", "", 1, "2"},               {"a1b", "a1b", 1, "a1b2"},
        {"x99999999999", "x", 2147483647, "x2147483648"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        BtStr stem;
        int number = 0;
        stem.splitTrailingNumber(&number, c.source);
        EXPECT_EQ(shown(stem), c.stem);
        EXPECT_EQ(number, c.number);
        EXPECT_EQ(shown(BtIncrementTrailingNumber(c.source)), c.next);
    }
}
