// Tests of the printed layout of message chains: labels, indentation and wrapping at 70 columns.
#include "toolkit/BtMessageChain.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// Checks the text made from a chain of messages, which starts at the newest one, h.top(). The
// newest message alone decides the label, and all further lines are indented by the label's width:
// 7 for an error, 9 for a warning. repeatWord ends every word with a space, so line widths can be
// counted by hand; printed() gives the streamed form, which BtFormatMessages must match.
std::string repeatWord(const std::string& word, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += word + " ";
    return text;
}

std::string printed(const BtExceptionHandler& h, int mode) {
    std::ostringstream out;
    BtPrintMessageChain(out, h.top(), mode);
    return out.str();
}

}  // namespace

TEST(BtMessageChainTest, LayoutFollowsTheNewestMessagesKind) {
    const std::string nineLetters = "abcdefghi";
    // Eight words of ten characters each, counting the spaces.
    const std::string eightWords = repeatWord(nineLetters, 8);
    struct Case {
        const char* label;
        const char* older;
        bool olderIsWarning;
        std::string newest;
        bool newestIsWarning;
        std::string expected;
    };
    // The label does not count towards the 70 columns. In the wrapping case seven words fill 70
    // characters, the last being the space at which the line breaks, so only 69 are printed.
    const Case cases[] = {
        {"one error", nullptr, false, "disk full", false, "\n\nERROR: disk full\n\n"},
        {"error over a warning", "retrying", true, "gave up", false,
         "\n\nERROR: gave up\n       retrying\n\n"},
        {"warning over an error", "no socket", false, "working offline", true,
         "\n\nWARNING: working offline\n         no socket\n\n"},
        {"eighty characters wrap after seven words", nullptr, false, eightWords, false,
         "\n\nERROR: " + eightWords.substr(0, 69) + "\n       " + nineLetters + " \n\n"},
        {"line feeds inside texts are indented", "old\ncause", false, "first\nsecond", true,
         "\n\nWARNING: first\n         second\n         old\n         cause\n\n"},
        {"empty text", nullptr, false, "", false, "\n\nERROR: \n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BtExceptionHandler h;
        if (c.older != nullptr) {
            if (c.olderIsWarning)
                h.addWarning(c.older);
            else
                h.addError(c.older);
        }
        if (c.newestIsWarning)
            h.addWarning(c.newest.c_str());
        else
            h.addError(c.newest.c_str());
        EXPECT_EQ(printed(h, kBtTextWrapped), c.expected);
        BtStr formatted;
        BtFormatMessages(formatted, h.top());
        EXPECT_EQ(std::string(formatted.cStr()), c.expected);
        // Printing and formatting leave the messages in the handler.
        EXPECT_TRUE(h.hasMessages());
    }
}

TEST(BtMessageChainTest, OlderMessagesAreWrappedToo) {
    BtExceptionHandler h;
    h.addError(repeatWord("older", 14).c_str());
    h.addError("newest");
    // Eleven words take 65 characters without the final space, and a twelfth would make 71. The
    // last line is not broken, so it keeps its trailing space.
    const std::string expected = "\n\nERROR: newest\n       " +
                                 repeatWord("older", 11).substr(0, 65) + "\n       " +
                                 repeatWord("older", 3) + "\n\n";
    EXPECT_EQ(printed(h, kBtTextWrapped), expected);
}

TEST(BtMessageChainTest, AsIsModeKeepsLongLines) {
    BtExceptionHandler h;
    const std::string eightWords = repeatWord("abcdefghi", 8);
    h.addError(eightWords.c_str());
    EXPECT_EQ(printed(h, kBtTextAsIs), "\n\nERROR: " + eightWords + "\n\n");
}

TEST(BtMessageChainTest, NullMessagesPrintNothingAndNullTextsPrintEmpty) {
    std::ostringstream out;
    BtPrintMessageChain(out, nullptr, kBtTextWrapped);
    EXPECT_EQ(out.str(), "");
    EXPECT_TRUE(out.good());
    // Old content must be cleared even when there is no message to format.
    BtStr formatted("stale");
    BtFormatMessages(formatted, nullptr);
    EXPECT_EQ(formatted, "");

    // A default-constructed message prints as an error with an empty text.
    const BtExceptionHandler::Message nullText;
    BtPrintMessageChain(out, &nullText, kBtTextWrapped);
    EXPECT_EQ(out.str(), "\n\nERROR: \n\n");
    EXPECT_TRUE(out.good());
}

TEST(BtMessageChainTest, FormattingLongChainsGrowsTheMemoryStream) {
    BtExceptionHandler h;
    // Gives about 2490 characters, indentation included, which is enough to pass the 2048 checked
    // below.
    for (int i = 0; i < 100; ++i)
        h.reportError("message number %d", i);
    BtStr formatted;
    BtFormatMessages(formatted, h.top());
    EXPECT_EQ(std::string(formatted.cStr()), printed(h, kBtTextWrapped));
    EXPECT_GT(formatted.length(), 2048);
}
