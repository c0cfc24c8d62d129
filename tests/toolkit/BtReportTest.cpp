// Tests of the free report functions over a given handler and the process-wide one.
#include "toolkit/BtReport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every test starts and ends with an empty process-wide handler.
class BtReportTest : public testing::Test {
protected:
    // The process-wide handler outlives a single test, so a message left by one would be seen by
    // the next, and the checks for an empty handler would then depend on test order.
    void SetUp() override { BtGlobalExceptionHandler.clear(); }
    void TearDown() override { BtGlobalExceptionHandler.clear(); }
};

// Copies the characters into a std::string so that EXPECT_EQ compares text and not pointers. It
// dereferences m, so callers first make sure that the message exists.
std::string textOf(const BtExceptionHandler::Message* m) { return m->text().cStr(); }

}  // namespace

TEST_F(BtReportTest, HandlerFormsPushOnTheGivenHandler) {
    BtExceptionHandler h;
    BtAddError(h, "plain error");
    BtReportError(h, "error %d", 7);
    BtAddWarning(h, "plain warning");
    BtReportWarning(h, "warning %s", "w");
    // The handler is read as a stack: top() is the newest message and next() leads to older ones,
    // so the checks run in the reverse of the order of the four calls above. hasNext() being false
    // after the fourth message shows that no call pushed a second one.
    const BtExceptionHandler::Message* m = h.top();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->isWarning());
    EXPECT_EQ(textOf(m), "warning w");
    m = m->next();
    EXPECT_TRUE(m->isWarning());
    EXPECT_EQ(textOf(m), "plain warning");
    m = m->next();
    EXPECT_TRUE(m->isError());
    EXPECT_EQ(textOf(m), "error 7");
    m = m->next();
    EXPECT_TRUE(m->isError());
    EXPECT_EQ(textOf(m), "plain error");
    EXPECT_FALSE(m->hasNext());
    // A form that takes a handler must leave the process-wide one alone.
    EXPECT_FALSE(BtGlobalExceptionHandler.hasMessages());
}

TEST_F(BtReportTest, GlobalFormsPushOnTheProcessWideHandler) {
    BtAddGlobalError("e1");
    BtReportGlobalError("e%d", 2);
    BtAddGlobalWarning("w1");
    BtReportGlobalWarning("w%d", 2);
    const BtExceptionHandler::Message* m = BtGlobalExceptionHandler.top();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(textOf(m), "w2");
    EXPECT_TRUE(m->isWarning());
    EXPECT_EQ(textOf(m->next()), "w1");
    EXPECT_EQ(textOf(m->next()->next()), "e2");
    EXPECT_TRUE(m->next()->next()->isError());
    EXPECT_EQ(textOf(m->next()->next()->next()), "e1");
}

TEST_F(BtReportTest, ReportingCutsLongResultsAt1023Characters) {
    BtExceptionHandler h;
    // 1500 characters are well past the limit, so a missing cut would show. What remains must be
    // the first 1023 characters, not the last.
    const std::string longText(1500, 'r');
    BtReportError(h, "%s", longText.c_str());
    EXPECT_EQ(textOf(h.top()), longText.substr(0, 1023));
    BtReportWarning(h, "%s", longText.c_str());
    EXPECT_EQ(h.top()->text().length(), 1023);
    EXPECT_TRUE(h.newestIsWarning());
}

TEST_F(BtReportTest, PrintingWritesToTheErrorStreamAndClears) {
    BtExceptionHandler h;
    BtAddError(h, "broken");
    // Capturing has to begin before the print call, and GetCapturedStderr() ends it, so each print
    // below needs its own pair.
    testing::internal::CaptureStderr();
    // The result tells whether an error was among the messages: true here, false for the lone
    // warning and for the empty handler further down.
    EXPECT_TRUE(BtPrintMessages(h));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "\n\nERROR: broken\n\n");
    EXPECT_FALSE(h.hasMessages());

    BtAddGlobalWarning("minor");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(BtPrintGlobalMessages());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "\n\nWARNING: minor\n\n");
    EXPECT_FALSE(BtGlobalExceptionHandler.hasMessages());

    // With nothing to print, even the blank lines around the messages must be left out.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(BtPrintGlobalMessages());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(BtReportTest, ContextIsAddedOnlyOnTopOfAnError) {
    struct Case {
        const char* label;
        bool pushError;
        bool pushWarning;
        std::string printed;
    };
    // The context becomes the newest message and so is printed first, with the older text indented
    // to the width of the "ERROR: " prefix. In the last row a warning is on top, so the context is
    // dropped and the error's text is lined up under "WARNING: ".
    const Case cases[] = {
        {"empty handler", false, false, ""},
        {"error on top", true, false, "\n\nERROR: while saving x\n       no space\n\n"},
        {"warning on top", true, true, "\n\nWARNING: slow disk\n         no space\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The error goes in before the warning, so that the third row has an error present but not
        // on top.
        if (c.pushError)
            BtAddGlobalError("no space");
        if (c.pushWarning)
            BtAddGlobalWarning("slow disk");
        testing::internal::CaptureStderr();
        BtAddGlobalContextAndPrint("while saving %s", "x");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.printed);
        // Printing empties the handler in each row, which also gives the next row a clean start.
        EXPECT_FALSE(BtGlobalExceptionHandler.hasMessages());
    }
}
