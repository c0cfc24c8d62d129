// Tests of matching names against wildcard patterns and extended regular expressions.
#include "toolkit/BtStrMatcher.h"

#include <gtest/gtest.h>

#include <string>

// Matches names against patterns in two modes, chosen by the second argument of setPattern:
// wildcards, which are translated into a regular expression and must cover the whole name, and
// extended regular expressions, which may match anywhere in it. The third argument makes matching
// ignore case. A pattern has to be set and accepted before anything matches, and the tests also
// cover refused patterns and the escaping of literal text.
TEST(BtStrMatcherTest, WildcardsMatchWholeNames) {
    const struct {
        const char* pattern;
        const char* name;
        bool matches;
    } cases[] = {
        {"*.msk", "default.msk", true},  {"*.msk", "default.mskx", false}, {"*.msk", "defaultXmsk", false},
        {"*.c|*.h", "a.c", true},        {"*.c|*.h", "b.h", true},         {"*.c|*.h", "c.o", false},
        {"a?c", "abc", true},            {"a?c", "ac", false},             {"a+b", "a+b", true},
        {"a+b", "aab", false},           {"f(1)", "f(1)", true},           {"f(1)", "f1", false},
        {"$x^", "$x^", true},            {"*.so", "libx.so", true},        {"*.so", "libx.so.1", false},
        {"*.so", "LIBX.SO", false},      {"[ab]*", "bx", true},            {"[ab]*", "cx", false},
        {"*", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " on " + c.name);
        BtStrMatcher matcher;
        matcher.setPattern(c.pattern, true, false);
        ASSERT_TRUE(matcher.isCompiled());
        EXPECT_EQ(matcher.matches(c.name), c.matches);
    }
}

TEST(BtStrMatcherTest, WildcardTranslationEscapesInOrder) {
    // Each | becomes $|^, so both alternatives are anchored; otherwise *.c would also accept a.cx.
    // A dot from the pattern is escaped, but the dots that stand for * and ? must not be, so the
    // order of the replacements matters.
    EXPECT_STREQ(BtStrMatcher::wildcardToRegex("*.c|a?(+)$^").cStr(), "^.*\\.c$|^a.\\(\\+\\)\\$\\^$");
}

TEST(BtStrMatcherTest, RegularExpressionsAreUnanchoredAndMayIgnoreCase) {
    BtStrMatcher matcher;
    matcher.setPattern("msk", false, false);
    EXPECT_TRUE(matcher.matches("default.msk"));
    EXPECT_FALSE(matcher.matches("default.MSK"));
    matcher.setPattern("msk$", false, true);
    EXPECT_TRUE(matcher.matches("default.MSK"));
    // The expression ends in $, so msk at the start of the name is not enough.
    EXPECT_FALSE(matcher.matches("msk.thr"));
    matcher.setPattern("*.MSK", true, true);
    EXPECT_TRUE(matcher.matches("default.msk"));
}

TEST(BtStrMatcherTest, ARefusedPatternMatchesNothing) {
    BtStrMatcher matcher;
    EXPECT_FALSE(matcher.isCompiled());
    EXPECT_FALSE(matcher.matches("anything"));
    matcher.setPattern("*.msk", true, false);
    EXPECT_TRUE(matcher.matches("a.msk"));
    // The bracket is never closed, so the expression cannot be compiled.
    matcher.setPattern("[unbalanced", true, false);
    EXPECT_FALSE(matcher.isCompiled());
    EXPECT_FALSE(matcher.matches("[unbalanced"));
    // The earlier *.msk would have matched this name, so a refused pattern must also discard the
    // one before it.
    EXPECT_FALSE(matcher.matches("a.msk"));
    matcher.setPattern(nullptr, false, false);
    EXPECT_FALSE(matcher.matches(""));
    matcher.setPattern("x", false, false);
    // The pattern is valid here, so the refusal is due to the null name alone.
    EXPECT_FALSE(matcher.matches(nullptr));
}

TEST(BtStrMatcherTest, EscapedTextsMatchThemselvesLiterally) {
    for (const char* text : {"a.b", "1+1=2", "$HOME", "^top", "*.msk", "who?", "f(x)", "{1}", "[ab]", "a|b",
                             "back\\slash", "plain"}) {
        SCOPED_TRACE(text);
        BtStr escaped(text);
        // Changes its argument in place, which is why the result can be ignored here; the last
        // check uses the returned text instead.
        BtEscapeRegex(escaped);
        BtStrMatcher matcher;
        // The anchors are added after escaping, as they would otherwise be escaped too. They make
        // the match cover the whole text: unescaped, 1+1=2 would accept 11=2 but not itself.
        matcher.setPattern(("^" + escaped + "$").cStr(), false, false);
        ASSERT_TRUE(matcher.isCompiled()) << escaped.cStr();
        EXPECT_TRUE(matcher.matches(text));
        EXPECT_FALSE(matcher.matches((std::string(text) + "x").c_str()));
    }
    BtStr text("a.b*");
    EXPECT_STREQ(BtEscapeRegex(text).cStr(), "a\\.b\\*");
}
