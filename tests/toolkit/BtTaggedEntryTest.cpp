// Tests of the tagged-entry reader: value entries, block entries and their bodies, and errors.
#include "toolkit/BtTaggedEntry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <istream>
#include <string>
#include <vector>

#include "tests/support/ChunkedInput.h"
#include "tests/support/ScratchDir.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtISStream.h"
#include "toolkit/BtStr.h"

namespace {

// One entry as the tests compare it. isValue tells a "tag: value" line from a "tag { ... }" block,
// whose value is the text of its body.
struct Entry {
    std::string tag;
    std::string value;
    bool isValue;

    bool operator==(const Entry& other) const {
        return tag == other.tag && value == other.value && isValue == other.isValue;
    }
};

// Lets a failed comparison print entries in readable form, such as value [A] [1], instead of raw
// bytes.
std::ostream& operator<<(std::ostream& out, const Entry& e) {
    return out << (e.isValue ? "value " : "block ") << '[' << e.tag << "] [" << e.value << ']';
}

struct Reading {
    std::vector<Entry> entries;
    // The newest message when reading failed, "" when it reached the end.
    std::string error;
};

// Reads every entry of the stream as a data-file reader does.
Reading readAll(std::istream& in) {
    Reading result;
    for (;;) {
        // Fresh strings for each pass are needed, because the end of the input leaves the outputs
        // untouched: a tag that is still null afterwards marks the end.
        BtStr tag;
        BtStr value;
        bool isValue = false;
        BtExceptionHandler handler;
        if (!BtReadTaggedEntry(in, tag, value, &isValue, handler)) {
            result.error = handler.top() != nullptr ? handler.top()->text().cStr() : "(no message)";
            return result;
        }
        // Success must leave the handler empty. The note stays in the result unless a later
        // failure replaces it, so the caller's check for an empty error fails.
        if (handler.hasMessages())
            result.error = "message without failure";
        // Null, not empty: the line ": x" gives an empty tag and is an ordinary entry.
        if (tag.isNull())
            return result;
        result.entries.push_back({tag.cStr(), value.cStr(), isValue});
    }
}

Reading readText(const std::string& text) {
    BtISStream in(text.c_str());
    return readAll(in);
}

// The first colon splits tag from value, and blanks around both are dropped. A backslash directly
// before the line end is removed and the next line is joined on behind a line feed, exactly as it
// stands: "V: one\" followed by "  two" gives "one\n  two". With a blank after it, the backslash
// is plain text and the entry ends there.
TEST(BtTaggedEntryTest, ReadsValueEntries) {
    struct Case {
        const char* label;
        const char* text;
        std::vector<Entry> entries;
    };
    const Case cases[] = {
        {"plain", "NAME: cam1\n", {{"NAME", "cam1", true}}},
        {"blanks around tag and value", "  START  :   10 20  \t\n", {{"START", "10 20", true}}},
        {"tag and colon alone", "EMPTY:\n", {{"EMPTY", "", true}}},
        {"colon first", ": x\n", {{"", "x", true}}},
        {"first colon splits", "a: b: c\n", {{"a", "b: c", true}}},
        {"last line without line feed", "A: 1\nB: 2", {{"A", "1", true}, {"B", "2", true}}},
        {"carriage return line ends", "A: 1\r\nB: 2\r\n", {{"A", "1", true}, {"B", "2", true}}},
        {"continued value keeps the next line's blanks", "V: one\\\n  two\nW: 3\n",
         {{"V", "one\n  two", true}, {"W", "3", true}}},
        {"continuation line is taken unchanged", "V: a\\\n# b: {\nW: 3\n",
         {{"V", "a\n# b: {", true}, {"W", "3", true}}},
        {"several continuations", "V: a\\\nb\\\nc\n", {{"V", "a\nb\nc", true}}},
        {"continuation at the end of the input", "V: a\\", {{"V", "a", true}}},
        {"blank after the backslash defeats continuation", "V: a\\ \nW: 3\n",
         {{"V", "a\\", true}, {"W", "3", true}}},
        {"a colon wins over a brace", "KEY { # see: notes\n", {{"KEY { # see", "notes", true}}},
        {"comments and blank lines are skipped", "\n   \n# x: 1\n\t# y {\nA: 1\n\n",
         {{"A", "1", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Reading r = readText(c.text);
        EXPECT_EQ(r.error, "");
        EXPECT_EQ(r.entries, c.entries);
    }
}

// A block's value is its body without the closing brace, line by line, with leading blanks
// removed. Nested blocks are not taken apart; their lines stay in the text, and their braces are
// counted to find the brace that ends the outer block.
TEST(BtTaggedEntryTest, ReadsBlockBodies) {
    struct Case {
        const char* label;
        const char* text;
        std::vector<Entry> entries;
    };
    // A body line opens a nested block when its brace ends the line or is followed by a comment,
    // so "X { y" opens nothing. A line continued by a backslash is copied together with its
    // successor, backslash included, and braces in the successor do not count. In the continued
    // comment case X is opened, the first closing brace is such copied text, the second closes X
    // and the third closes B.
    const Case cases[] = {
        {"masks camera", "CAMERA {\n  NAME: cam1\n  RECTANGULAR_MASK {\n    START: 10 20\n"
                         "    END: 30 40\n  }\n}\nNEXT: 1\n",
         {{"CAMERA", "NAME: cam1\nRECTANGULAR_MASK {\nSTART: 10 20\nEND: 30 40\n}\n", false},
          {"NEXT", "1", true}}},
        {"empty body", "HOSTS {\n}\n", {{"HOSTS", "", false}}},
        {"blanks around tag", "  HOSTS   {  \n}\n", {{"HOSTS", "", false}}},
        {"comment after the opening brace", "HOSTS { # the hosts\nh1\n}\n", {{"HOSTS", "h1\n", false}}},
        {"comment after the closing brace", "B {\nx\n}  # end\nA: 1\n",
         {{"B", "x\n", false}, {"A", "1", true}}},
        {"closing line at the end of the input", "B {\nx\n}", {{"B", "x\n", false}}},
        {"comment lines become empty lines", "B {\n# c\n  x\n   # d\n}\n", {{"B", "\nx\n\n", false}}},
        {"empty lines stay", "B {\n\nx\n}\n", {{"B", "\nx\n", false}}},
        {"braces inside a value", "B {\nNAME: {x}\n}\n", {{"B", "NAME: {x}\n", false}}},
        {"nested opener keeps its comment", "B {\nX { # keep\n}\n}\n",
         {{"B", "X { # keep\n}\n", false}}},
        {"nested closer loses its comment", "B {\nX {\n} # gone\n}\n", {{"B", "X {\n}\n", false}}},
        {"brace followed by text opens nothing", "B {\nX { y\n}\n", {{"B", "X { y\n", false}}},
        {"escaped brace still opens", "B {\nx \\{\n}\n}\n", {{"B", "x \\{\n}\n", false}}},
        {"backslash after brace continues instead", "B {\nv: {\\\n\n}\n",
         {{"B", "v: {\\\n\n", false}}},
        {"continued body line is copied unchanged", "B {\n  v: a\\\n   }\n}\n",
         {{"B", "v: a\\\n   }\n", false}}},
        {"continued comment after a brace", "B {\nX { # a\\\n}\n}\n}\n",
         {{"B", "X { # a\\\n}\n}\n", false}}},
        {"carriage return and line feed give one line feed", "B {\r\n  x: 1\r\n}\r\nA: 2\r\n",
         {{"B", "x: 1\n", false}, {"A", "2", true}}},
        {"lone carriage return joins the text", "B {\nx\r  y\n}\n", {{"B", "xy\n", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Reading r = readText(c.text);
        EXPECT_EQ(r.error, "");
        EXPECT_EQ(r.entries, c.entries);
    }
}

// Messages name the outermost open block: the stray y after the brace that closes X is reported
// for B. In the last case the only closing brace belongs to the continued line before it, so B is
// still open when the input ends.
TEST(BtTaggedEntryTest, ReportsSyntaxErrors) {
    struct Case {
        const char* label;
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"neither colon nor brace", "A: 1\n   just words\n",
         "No ':' or '{' following tag 'just words'."},
        {"text after the opening brace", "HOSTS { h1\n}\n", "Invalid characters trailing '{' for 'HOSTS'."},
        {"text after a closing brace", "B {\nx\n} x\n", "Invalid character ('x') trailing '}' for 'B'."},
        {"second closing brace", "B {\n}}\n", "Invalid character ('}') trailing '}' for 'B'."},
        {"nested closing brace with text", "B {\nX {\n}y\n}\n",
         "Invalid character ('y') trailing '}' for 'B'."},
        {"input ends inside the block", "B {\nx\n", "Hit end of file without reading '}' for tag B"},
        {"empty input after the opening line", "B {", "Hit end of file without reading '}' for tag B"},
        {"unclosed nested block", "B {\nX {\n}\n", "Hit end of file without reading '}' for tag B"},
        {"input ends in a continued body line", "B {\nv: a\\\n}\n",
         "Hit end of file without reading '}' for tag B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Reading r = readText(c.text);
        // Only the message is compared. Entries read before the error, such as A in the first
        // case, are not looked at.
        EXPECT_EQ(r.error, c.error);
    }
}

// At the end of the input the function returns true without an entry, so the result alone cannot
// tell a caller that reading is over. The caller starts with a null tag and looks whether it is
// still null, as readAll does.
TEST(BtTaggedEntryTest, EndOfInputLeavesTheOutputsAsTheyWere) {
    BtISStream in("# only a comment\n\n");
    BtStr tag("old tag");
    BtStr value("old value");
    bool isValue = true;
    BtExceptionHandler handler;
    EXPECT_TRUE(BtReadTaggedEntry(in, tag, value, &isValue, handler));
    EXPECT_EQ(tag, "old tag");
    EXPECT_EQ(value, "old value");
    EXPECT_TRUE(isValue);
    EXPECT_FALSE(handler.hasMessages());

    // The flag pointer may be null.
    BtISStream one("A: 1\n");
    BtStr t;
    BtStr v;
    EXPECT_TRUE(BtReadTaggedEntry(one, t, v, nullptr, handler));
    EXPECT_EQ(t, "A");
    EXPECT_EQ(v, "1");
}

// A body is itself valid input for the reader, which is how nested data is reached: the outer text
// gives one entry, its body gives three, and the body of the third gives START and END. Removing
// leading blanks at the first level does no harm at the next.
TEST(BtTaggedEntryTest, NestedBodiesReadAgainWithTheSameRules) {
    const Reading outer = readText(
        "CAMERA {\n  NAME: cam1\n  RECTANGULAR_MASK {\n    START: 10 20\n    END: 30 40\n  }\n"
        "  RECTANGULAR_MASK {\n    START: 1 2\n    END: 3 4\n  }\n}\n");
    ASSERT_EQ(outer.entries.size(), 1u);
    const Reading camera = readText(outer.entries[0].value);
    EXPECT_EQ(camera.error, "");
    ASSERT_EQ(camera.entries.size(), 3u);
    EXPECT_EQ(camera.entries[0], (Entry{"NAME", "cam1", true}));
    // Index 0 is NAME and index 1 the first mask, so this is the second mask, with 1 2 and 3 4.
    const Reading mask = readText(camera.entries[2].value);
    EXPECT_EQ(mask.entries, (std::vector<Entry>{{"START", "1 2", true}, {"END", "3 4", true}}));
}

// The value, a body line and the blanks before and after braces each run to thousands of
// characters, so a reader that cut lines at a smaller fixed size would split them or miss a brace.
TEST(BtTaggedEntryTest, LinesOfAnyLengthAreReadWhole) {
    const std::string longValue(20000, 'v');
    const std::string longBodyLine(9000, 'b');
    const std::string blanks(7000, ' ');
    // The second long line ends in a brace with no blank before it and still opens a block. Three
    // closing braces follow: for that block, for X and for B, the last with 7000 blanks behind it
    // that must be skipped.
    const std::string text = "V: " + longValue + "\nB {\n" + longBodyLine + "\n" + blanks +
                             "X {\n" + longBodyLine + "{\n}\n" + blanks + "}\n}" + blanks + "\nW: 1\n";
    const Reading r = readText(text);
    EXPECT_EQ(r.error, "");
    ASSERT_EQ(r.entries.size(), 3u);
    EXPECT_EQ(r.entries[0].value, longValue);
    EXPECT_EQ(r.entries[1].value, longBodyLine + "\nX {\n" + longBodyLine + "{\n}\n}\n");
    EXPECT_EQ(r.entries[2], (Entry{"W", "1", true}));
}

// How the stream delivers its text must not matter. In pieces of one character, a carriage return
// is parted from its line feed and a backslash from the line end it continues.
TEST(BtTaggedEntryTest, SmallChunksGiveTheSameEntries) {
    const std::string text =
        "HEAD: 1\nCAMERA {\r\n  NAME: cam1\n  RECTANGULAR_MASK { # m\n    START: 10 20\n  }\n"
        "  v: a\\\n  b\n} # done\nV: x\\\n  y\n# c\nLAST: {z}";
    const Reading whole = readText(text);
    // The reference reading is checked first; otherwise two readings that failed alike would
    // compare as equal.
    ASSERT_EQ(whole.error, "");
    ASSERT_EQ(whole.entries.size(), 4u);
    for (size_t chunk = 1; chunk <= 5; ++chunk) {
        SCOPED_TRACE(chunk);
        ChunkedInput in(text, chunk);
        const Reading r = readAll(in);
        EXPECT_EQ(r.error, "");
        EXPECT_EQ(r.entries, whole.entries);
    }
}

// Two blocks with the same tag come out as two entries in file order; they are neither merged nor
// replaced.
TEST(BtTaggedEntryTest, ReadsAFileStream) {
    ScratchDir dir;
    const std::string path = dir.writeFile(
        "default.msk",
        "CAMERA {\n  NAME: cam1\n}\nCAMERA {\n  RECTANGULAR_MASK {\n    START: 1 2\n  }\n}\n");
    std::ifstream in(path);
    const Reading r = readAll(in);
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.entries, (std::vector<Entry>{{"CAMERA", "NAME: cam1\n", false},
                                             {"CAMERA", "RECTANGULAR_MASK {\nSTART: 1 2\n}\n", false}}));
}

}  // namespace

// The entry loop every data-file reader runs: it ends at the end of the input, at the reader's
// first error, or as soon as the caller refuses an entry, leaving the rest unread.
TEST(BtTaggedEntryTest, TheEntryLoopHandsOverEveryEntryUntilTheEndAnErrorOrARefusal) {
    struct Case {
        const char* label;
        const char* text;
        // The tag whose entry the caller refuses; null for none.
        const char* refused;
        // The expected return value of the loop: true when it reached the end of the input, false
        // after an error or a refusal.
        bool complete;
        std::vector<Entry> entries;
        const char* error;
    };
    const Case cases[] = {
        {"to the end", "A: 1\n# note\nB {\n  C: 2\n}\n", nullptr, true, {{"A", "1", true}, {"B", "C: 2\n", false}}, ""},
        {"nothing to read", "\n# only a comment\n", nullptr, true, {}, ""},
        {"a syntax error ends it", "A: 1\nno tag here\nB: 2\n", nullptr, false, {{"A", "1", true}},
         "No ':' or '{' following tag 'no tag here'."},
        {"a refusal ends it", "A: 1\nB: 2\nC: 3\n", "B", false, {{"A", "1", true}, {"B", "2", true}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BtISStream in(c.text);
        BtExceptionHandler handler;
        std::vector<Entry> entries;
        const bool complete = BtReadTaggedEntries(in, handler, [&](const BtStr& tag, BtStr& value, bool isValue) {
            // Recorded before the decision, so a refused entry is in the list too: refusing B
            // leaves A and B, but not C.
            entries.push_back({tag.cStr(), value.cStr(), isValue});
            return c.refused == nullptr || tag != c.refused;
        });
        EXPECT_EQ(complete, c.complete);
        EXPECT_EQ(entries, c.entries);
        // An error and a refusal both return false; the handler tells them apart, since a refusal
        // adds no message. The std::string makes this a comparison of text rather than of
        // pointers.
        EXPECT_EQ(handler.top() != nullptr ? handler.top()->text().cStr() : "", std::string(c.error));
    }
}

// The refused entry A is used up, but the loop must not have read ahead: a second reader on the
// same stream starts exactly at B.
TEST(BtTaggedEntryTest, TheEntryLoopLeavesWhatFollowsARefusedEntryUnread) {
    BtISStream in("A: 1\nB: 2\n");
    BtExceptionHandler handler;
    EXPECT_FALSE(BtReadTaggedEntries(in, handler, [](const BtStr&, BtStr&, bool) { return false; }));
    const Reading rest = readAll(in);
    EXPECT_EQ(rest.entries, (std::vector<Entry>{{"B", "2", true}}));
}
