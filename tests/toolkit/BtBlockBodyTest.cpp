// Tests of the block-body rules applied to text in memory and to streams that end early.
#include "toolkit/BtBlockBody.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/ChunkedInput.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtISStream.h"
#include "toolkit/BtStr.h"

namespace {

// Checks where a brace block ends, for text in memory through BtFindBlockEnd and for streams
// through BtReadBlockBody. The input begins after the block's opening line, so the first unmatched
// closing brace ends it, and nested blocks must be balanced before that. Success yields positions
// or the body text; failure puts a message on the handler.
TEST(BtBlockBodyTest, FindsTheClosingBraceOfTheBlock) {
    struct Case {
        const char* label;
        const char* text;
        size_t closingBrace;
        size_t next;
    };
    // Offsets count from the start of the text. In "indented closing line" the first line takes 5
    // bytes and three blanks follow, so the brace is at 8; the rest of its line takes 9 bytes, so
    // next is 17. A backslash before the newline joins the lines, so the brace at 6 is ordinary
    // text and the one at 8 closes the block.
    const Case cases[] = {
        {"plain body", "x: 1\n}\nrest", 5, 7},
        {"indented closing line", "x: 1\n   }  # end\nrest", 8, 17},
        {"nested block", "A {\n}\n}\nZ", 6, 8},
        {"carriage return and line feed", "x\r\n}\r\nrest", 3, 6},
        {"closing line at the end", "x\n}", 2, 3},
        {"empty body", "}\n", 0, 2},
        {"continued line hides a brace", "v: a\\\n}\n}\n", 8, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BtExceptionHandler handler;
        BtBlockEnd end{};
        ASSERT_TRUE(BtFindBlockEnd(c.text, "B", handler, end));
        EXPECT_FALSE(handler.hasMessages());
        EXPECT_EQ(end.closingBrace - c.text, static_cast<long>(c.closingBrace));
        EXPECT_EQ(end.next - c.text, static_cast<long>(c.next));
    }
}

TEST(BtBlockBodyTest, ErrorsLeaveBothPositionsWhereReadingStopped) {
    struct Case {
        const char* label;
        const char* text;
        const char* message;
        size_t stop;
    };
    // Without a closing line the position is the end of the text, 5. With trailing text it is the
    // offending character: the 'y' at 4, not the brace at 2.
    const Case cases[] = {
        {"no closing line", "x: 1\n", "Hit end of file without reading '}' for tag B", 5},
        {"text after the brace", "x\n} y\n", "Invalid character ('y') trailing '}' for 'B'.", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BtExceptionHandler handler;
        BtBlockEnd end{};
        EXPECT_FALSE(BtFindBlockEnd(c.text, "B", handler, end));
        ASSERT_NE(handler.top(), nullptr);
        EXPECT_STREQ(handler.top()->text().cStr(), c.message);
        EXPECT_EQ(end.closingBrace - c.text, static_cast<long>(c.stop));
        EXPECT_EQ(end.next, end.closingBrace);
    }
}

TEST(BtBlockBodyTest, StreamStandsAfterTheClosingLine) {
    BtISStream in("a\nX {\n}\n}  \nNEXT\n");
    BtStr body;
    BtExceptionHandler handler;
    ASSERT_TRUE(BtReadBlockBody(in, "B", body, handler));
    EXPECT_EQ(body, "a\nX {\n}\n");
    std::string rest;
    // The blanks and newline after the closing brace must already be consumed, or this would read
    // the remainder of that line.
    std::getline(in, rest);
    EXPECT_EQ(rest, "NEXT");
}

TEST(BtBlockBodyTest, FailureLeavesTheBodyUnchanged) {
    BtISStream in("a\nb\n");
    // Filled beforehand, so that a partial write or a clear on failure would show.
    BtStr body("before");
    BtExceptionHandler handler;
    EXPECT_FALSE(BtReadBlockBody(in, "HOSTS", body, handler));
    EXPECT_EQ(body, "before");
    ASSERT_NE(handler.top(), nullptr);
    EXPECT_STREQ(handler.top()->text().cStr(), "Hit end of file without reading '}' for tag HOSTS");
}

TEST(BtBlockBodyTest, ANulByteEndsTheCollectedText) {
    const char text[] = "ab\0cd\n}\n";
    // The explicit length keeps the embedded NUL, and subtracting one drops only the literal's own
    // terminator.
    const std::string input(text, sizeof text - 1);
    // std::string keeps the NUL, so the stream hands it on like any other byte.
    ChunkedInput in(input, input.size());
    BtStr body;
    BtExceptionHandler handler;
    ASSERT_TRUE(BtReadBlockBody(in, "B", body, handler));
    // Reading continues to the closing brace, so the call succeeds although the text after the NUL
    // is not kept.
    EXPECT_EQ(body, "ab");
    body.checkTerminator();
}

}  // namespace
