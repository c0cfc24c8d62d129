// Tests of the text scanners: white space and comments, identifiers, tokens and quoted strings.
#include "toolkit/BtScan.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/StatusText.h"

// The first flag of BtSkipBlanks decides whether comments are skipped, and the second makes it
// stop at a line feed. The cases below set them in turn.
TEST(BtScanTest, BlanksCommentsAndLines) {
    BtStr text(" # comment\nx");
    BtSkipBlanksAndNewlines(text, true);
    EXPECT_STREQ("x", text.cStr());

    // Several comments and empty lines are passed in one call. Once "value" is reached skipping
    // ends, so the later '#' belongs to the remaining text.
    text = " \t# one\n  # two\n\n  value # not a comment";
    BtSkipBlanks(text, true, false);
    EXPECT_STREQ("value # not a comment", text.cStr());

    text = " # kept\nx";
    BtSkipBlanks(text, false, false);
    EXPECT_STREQ("# kept\nx", text.cStr());

    // With the last flag set, the line feed is kept for a caller that works line by line.
    text = " \t\nx";
    BtSkipBlanks(text, false, true);
    EXPECT_STREQ("\nx", text.cStr());

    // A comment that ends with the text and not with a line feed uses everything up. What remains
    // is an empty string and not a null one, and callers can tell the two apart with isNull().
    text = "# no line feed";
    BtSkipBlanks(text, true, false);
    EXPECT_STREQ("", text.cStr());
    EXPECT_FALSE(text.isNull());

    // The line feed goes with its line. The last line has none, so the second call empties the
    // text.
    text = "first\nsecond";
    BtSkipLine(text);
    EXPECT_STREQ("second", text.cStr());
    BtSkipLine(text);
    EXPECT_STREQ("", text.cStr());
}

TEST(BtScanTest, IdentifiersStartWithALetterOrUnderscore) {
    // Digits count after the first character, so "_cam2" gives 5. The length is measured from the
    // very start: a leading blank gives 0, as does a leading digit.
    EXPECT_EQ(5, BtIdentifierLength(BtStr("_cam2 rest")));
    EXPECT_EQ(0, BtIdentifierLength(BtStr("2cam")));
    EXPECT_EQ(0, BtIdentifierLength(BtStr(" cam")));
    EXPECT_EQ(0, BtIdentifierLength(BtStr("")));

    BtExceptionHandler handler;
    BtStr out;
    // Unlike the length function, the scanner skips blanks in front of the identifier.
    BtStr text("  _cam2 rest");
    ASSERT_TRUE(BtScanIdentifier(out, text, handler));
    EXPECT_STREQ("_cam2", out.cStr());
    EXPECT_STREQ(" rest", text.cStr());

    // A failure sets out to null, dropping the "_cam2" from the previous scan, while the text is
    // kept.
    text = "2cam";
    EXPECT_FALSE(BtScanIdentifier(out, text, handler));
    EXPECT_TRUE(out.isNull());
    EXPECT_STREQ("2cam", text.cStr());
    EXPECT_EQ("Invalid identifier.", topText(handler));

    // Nothing but blanks is told apart from a wrong first character by a message of its own.
    text = "   ";
    EXPECT_FALSE(BtScanIdentifier(out, text));
    EXPECT_EQ("Expecting identifier.", takeGlobalMessage());
}

TEST(BtScanTest, TokensSkipLeadingDelimitersAndTakeTheOneAfter) {
    BtExceptionHandler handler;
    BtStr out;
    // The comma that ends "ab" is taken along with it, but the blank behind it is not. The second
    // call skips that blank as a leading delimiter.
    BtStr text("  ab, cd");
    ASSERT_TRUE(BtScanToken(text, " ,", out, handler));
    EXPECT_STREQ("ab", out.cStr());
    EXPECT_STREQ(" cd", text.cStr());
    ASSERT_TRUE(BtScanToken(text, " ,", out, handler));
    EXPECT_STREQ("cd", out.cStr());
    // The token ran to the end of the text, and the text is then null and not merely empty.
    EXPECT_TRUE(text.isNull());

    // Delimiters alone hold no token. The text is then given back whole, without the leading ones
    // removed, and out is empty but not null.
    text = " ,, ";
    EXPECT_FALSE(BtScanToken(text, " ,", out));
    EXPECT_STREQ("", out.cStr());
    EXPECT_FALSE(out.isNull());
    EXPECT_STREQ(" ,, ", text.cStr());
    EXPECT_EQ("Expecting token.", takeGlobalMessage());
    EXPECT_FALSE(handler.hasMessages());
}

TEST(BtScanTest, UpToLeavesTheCharacterInTheText) {
    BtStr out;
    // Blanks are not skipped here; the one in front of "key" is part of the result.
    BtStr text(" key=value");
    ASSERT_TRUE(BtScanUpTo(text, '=', out));
    EXPECT_STREQ(" key", out.cStr());
    EXPECT_STREQ("=value", text.cStr());
    // Since '=' stays in the text, a repeated call succeeds with an empty result and makes no
    // progress. A loop around BtScanUpTo must take the character itself or it will not end.
    ASSERT_TRUE(BtScanUpTo(text, '=', out));
    EXPECT_STREQ("", out.cStr());
    EXPECT_STREQ("=value", text.cStr());

    EXPECT_FALSE(BtScanUpTo(text, ';', out));
    EXPECT_EQ("';' expected.", takeGlobalMessage());
    EXPECT_STREQ("=value", text.cStr());
}

TEST(BtScanTest, ExpectTakesTheGivenText) {
    BtExceptionHandler handler;
    // Blanks in front of the expected text are skipped, and both are removed on success. On a
    // mismatch the text stays as it was.
    BtStr text("  ->x");
    ASSERT_TRUE(BtScanExpect(text, "->", handler));
    EXPECT_STREQ("x", text.cStr());
    EXPECT_FALSE(BtScanExpect(text, "->", handler));
    EXPECT_EQ("'->' expected.", topText(handler));
    EXPECT_STREQ("x", text.cStr());
    EXPECT_TRUE(BtScanExpect(text, ""));
}

TEST(BtScanTest, QuotedStringsUndoTheirEscapes) {
    struct Case {
        const char* label;
        const char* text;
        const char* value;
        const char* rest;
    };
    // A backslash undoes just two pairs, backslash with quote and backslash with backslash. In the
    // third row the pair yields one backslash, so the quote after it closes the string and "rest"
    // is left. A backslash before n stays as two characters and does not become a line feed.
    const Case cases[] = {
        {"escaped quote", "\"a\\\"b\" x", "a\"b", " x"},
        {"doubled backslash", " \"a\\\\b\"", "a\\b", ""},
        {"backslash before the closing quote", "\"a\\\\\"rest", "a\\", "rest"},
        {"other backslash stays", "\"a\\nb\"", "a\\nb", ""},
        {"empty", "\"\",", "", ","},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BtExceptionHandler handler;
        BtStr text(c.text);
        BtStr out;
        ASSERT_TRUE(BtScanDoubleQuoted(text, out, handler));
        EXPECT_STREQ(c.value, out.cStr());
        EXPECT_STREQ(c.rest, text.cStr());
        EXPECT_FALSE(handler.hasMessages());
    }
}

TEST(BtScanTest, QuotedStringFaultsLeaveTheText) {
    BtExceptionHandler handler;
    // Filled beforehand to show that a failed scan does not touch the output.
    BtStr out("old");
    BtStr text(" \"ab");
    EXPECT_FALSE(BtScanDoubleQuoted(text, out, handler));
    EXPECT_EQ("No closing '\"' found.", topText(handler));
    // The blank in front is gone, but the opening quote is still there, so a caller can report or
    // rescan the string from its start.
    EXPECT_STREQ("\"ab", text.cStr());
    EXPECT_STREQ("old", out.cStr());

    // The last quote is escaped and so is part of the content, which leaves the string unclosed.
    text = "\"ab\\\"";
    EXPECT_FALSE(BtScanDoubleQuoted(text, out, handler));
    EXPECT_EQ("No closing '\"' found.", topText(handler));

    // A missing opening quote is a different fault with its own message, even though a quote comes
    // later.
    text = "ab\"";
    EXPECT_FALSE(BtScanDoubleQuoted(text, out));
    EXPECT_EQ("'\"' expected.", takeGlobalMessage());
    EXPECT_STREQ("ab\"", text.cStr());
}

TEST(BtScanTest, SingleQuotesAndOtherQuoteCharacters) {
    BtStr out;
    // The escape follows the quote character in use: here a backslash protects the single quote.
    BtStr text("'it\\'s' next");
    ASSERT_TRUE(BtScanSingleQuoted(text, out));
    EXPECT_STREQ("it's", out.cStr());
    EXPECT_STREQ(" next", text.cStr());

    // BtScanQuoted takes the quote character as an argument, and it need not be a quotation mark.
    text = "|a|b";
    ASSERT_TRUE(BtScanQuoted(text, '|', out));
    EXPECT_STREQ("a", out.cStr());
    EXPECT_STREQ("b", text.cStr());

    text = "\"x\"";
    EXPECT_FALSE(BtScanSingleQuoted(text, out));
    EXPECT_EQ("''' expected.", takeGlobalMessage());
}

TEST(BtScanTest, OptionWordsBeginWithAMinusAndAreNoNumber) {
    struct Case {
        const char* text;
        bool option;
    };
    // A minus followed by a number is a value, so "-1.5" and "-1e3" are not options. "-inf" is
    // one, although strtod would read it as a number, and so is a lone minus. Blanks are not
    // skipped, which makes " -v" no option.
    const Case cases[] = {
        {"-v", true},    {"-", true},  {"-debug", true}, {"-inf", true}, {"-1.5", false},
        {"-1e3", false}, {"v", false}, {"", false},      {" -v", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.option, BtIsOptionWord(BtStr(c.text)));
    }
    // A null string must give the same answer as an empty one.
    EXPECT_FALSE(BtIsOptionWord(BtStr()));
}
