// Tests of BtStr's stream readers: lines of any length and line end, words, delimited pieces.
#include "toolkit/BtStr.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

#include "tests/support/ChunkedInput.h"

namespace {

// A stream whose every read is a hard error.
class FailingBuf : public std::streambuf {
protected:
    // The istream read functions catch this exception and set badbit instead of passing it on, as
    // long as the stream's exception mask is left at its default.
    int_type underflow() override { throw std::runtime_error("device gone"); }
};

// Every line readLine returns until the null string; "<null>" is not added.
std::vector<std::string> readAllLines(std::istream& in) {
    std::vector<std::string> lines;
    // The bound turns a readLine that never yields null into a test failure instead of an endless
    // loop.
    for (int guard = 0; guard < 1000; ++guard) {
        // The old text must be replaced on each call. A readLine that left it alone at the end of
        // input would show up as a line "stale".
        BtStr line("stale");
        line.readLine(in);
        if (line.isNull())
            return lines;
        lines.push_back(line.cStr());
    }
    ADD_FAILURE() << "readLine never reported the end of the input";
    return lines;
}

}  // namespace

TEST(BtStrReadingTest, LinesSplitAtEveryKindOfLineEnd) {
    // The lengths sit around a chunk of 255 characters. 254 plus a carriage return fills one chunk
    // exactly, 255 puts the carriage return first in the next, and 510 is two full chunks with
    // just the line feed left over.
    const std::string a254(254, 'a');
    const std::string b255(255, 'b');
    const std::string c300(300, 'c');
    const std::string d510(510, 'd');
    struct Case {
        const char* label;
        std::string input;
        std::vector<std::string> lines;
    };
    // A carriage return before a line feed or before the end of input belongs to the line end, and
    // elsewhere it is text. The exception is a bare one right behind 255 characters, which is
    // expected to end the line as well.
    const Case cases[] = {
        {"carriage return, empty line, last line without line feed", "a\r\n\nlast",
         {"a", "", "last"}},
        {"empty input", "", {}},
        {"one empty line", "\n", {""}},
        {"carriage return before the end of input", "x\r", {"x"}},
        {"carriage return inside a line stays", "a\rb\n", {"a\rb"}},
        {"a long line comes back whole", c300 + "\nnext\n", {c300, "next"}},
        {"two whole chunks", d510 + "\n", {d510}},
        {"carriage return ending a chunk", a254 + "\r\nnext", {a254, "next"}},
        {"carriage return line end at a chunk boundary", b255 + "\r\nnext\n", {b255, "next"}},
        {"carriage return inside a line at a chunk boundary", a254 + "\rz\n", {a254 + "\rz"}},
        {"bare carriage return at a chunk boundary", b255 + "\rnext", {b255, "next"}},
        {"two carriage returns at a chunk boundary", a254 + "\r\r\n", {a254 + "\r"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::istringstream whole(c.input);
        EXPECT_EQ(readAllLines(whole), c.lines);
        // The same lines must come out however the input is portioned, so a carriage return and
        // its line feed also arrive in separate pieces.
        for (size_t chunk = 1; chunk <= 5; ++chunk) {
            SCOPED_TRACE("chunk " + std::to_string(chunk));
            ChunkedInput in(c.input, chunk);
            EXPECT_EQ(readAllLines(in), c.lines);
        }
    }
}

TEST(BtStrReadingTest, EndOfInputStaysNull) {
    std::istringstream in("only");
    BtStr line;
    // The last line has no line feed. Reaching the end of input while reading it must still
    // deliver the text, and the null string comes one call later.
    line.readLine(in);
    EXPECT_EQ(line, "only");
    line.readLine(in);
    EXPECT_TRUE(line.isNull());
    // Reading again after the end must not bring back old text or an empty line, since loops stop
    // on null.
    line.readLine(in);
    EXPECT_TRUE(line.isNull());
}

TEST(BtStrReadingTest, HardReadErrorEndsTheInput) {
    FailingBuf buf;
    std::istream in(&buf);
    // Starting with a text shows that the error makes the string null and does not just leave it
    // as it was.
    BtStr line("stale");
    line.readLine(in);
    EXPECT_TRUE(line.isNull());
}

TEST(BtStrReadingTest, WordsAreSeparatedByWhiteSpace) {
    // Far longer than the 255-character chunk of the line tests, so a word cut at a buffer size
    // would be noticed.
    const std::string longWord(600, 'w');
    const std::string input = "  hello\tworld\n " + longWord + " ";
    for (size_t chunk = 1; chunk <= 5; ++chunk) {
        SCOPED_TRACE("chunk " + std::to_string(chunk));
        ChunkedInput in(input, chunk);
        // The word starts out null, and reading fills it all the same, unlike append, which leaves
        // a null string null.
        BtStr word;
        in >> word;
        EXPECT_EQ(word, "hello");
        EXPECT_TRUE(in.good());
        in >> word;
        EXPECT_EQ(word, "world");
        // The white space that ends a word stays in the stream, so the next read has to skip it
        // first.
        EXPECT_EQ(in.peek(), '\n');
        // The member function follows the same rules as the operator: it skips the line feed and
        // the blank, then stops before the final blank.
        word.readWord(in);
        EXPECT_EQ(std::string(word.cStr()), longWord);
        // Takes the last character, so the next extraction starts at the end of input.
        EXPECT_EQ(in.get(), ' ');
        // Only white space was left: the string is emptied and the stream fails at its end.
        in >> word;
        EXPECT_FALSE(word.isNull());
        EXPECT_EQ(word, "");
        EXPECT_TRUE(in.eof());
        EXPECT_TRUE(in.fail());
    }
}

TEST(BtStrReadingTest, WordAtTheEndOfInputClearsTheState) {
    std::istringstream in("last");
    BtStr word;
    in >> word;
    EXPECT_EQ(word, "last");
    // Extracting into a std::string would leave eofbit set here. BtStr is expected to leave the
    // stream good when a word was read, and the failure comes with the next attempt.
    EXPECT_TRUE(in.good());
}

TEST(BtStrReadingTest, FailedStreamLeavesTheWordUntouched) {
    std::istringstream in("word");
    // The stream has failed before the read begins, so the word keeps its text. That differs from
    // a read that starts on a good stream and finds nothing, which empties it.
    in.setstate(std::ios::failbit);
    BtStr word("kept");
    in >> word;
    EXPECT_EQ(word, "kept");
}

TEST(BtStrReadingTest, DelimitedPieceStopsBeforeTheDelimiterOrTheCount) {
    struct Case {
        const char* label;
        // The count includes room for the terminator, as in istream::get: 3 gives two characters
        // and 1 gives none.
        int n;
        const char* piece;
        int next;
    };
    const Case cases[] = {
        {"delimiter first", 10, "abc", ','},
        {"count first", 3, "ab", 'c'},
        {"nothing fits", 1, "", 'a'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::istringstream in("abc,def");
        BtStr piece;
        piece.getFrom(in, c.n, ',');
        EXPECT_EQ(piece, c.piece);
        // A read that stores no character can leave failbit set, and peek on a failed stream
        // returns end of file instead of the next character.
        in.clear();
        // The delimiter itself is not consumed, so a caller has to skip it before reading the next
        // piece.
        EXPECT_EQ(in.peek(), c.next);
    }
}
