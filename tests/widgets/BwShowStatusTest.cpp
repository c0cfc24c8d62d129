// Tests of the exception dialog and the status display on real dialogs: titles, the composed
// text with "Show Details" on and off, wrapping, and what the status object holds afterwards;
// also the scrolled-text dialog it is built on.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/DialogTest.h"
#include "tests/support/MessageBoxes.h"
#include "toolkit/BtReport.h"
#include "widgets/BwEvents.h"
#include "widgets/BwExceptionDialog.h"
#include "widgets/BwShowStatus.h"
#include "widgets/BwTextField.h"

// X headers last (see widgets/BwX11.h).
#include <X11/IntrinsicP.h>
#include <X11/extensions/XTest.h>

namespace {

// What the exception dialog showed while it was up.
struct Shown {
    std::string title;
    std::string text;
    // Stays false when the toggle is missing or unmanaged, and then detailsText and summaryAgain
    // stay empty too, which the tables below expect as "".
    bool toggleShown = false;
    std::string detailsText;
    std::string summaryAgain;
};

// Splits at each newline and keeps empty pieces: "a\n\nb" gives "a", "", "b", and a text ending in
// a newline gives a last empty line. An empty text gives one empty line, so front() is valid on
// every result.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return lines;
        start = end + 1;
    }
}

class BwShowStatusTest : public DialogTest {
protected:
    void TearDown() override {
        // The global handler outlives a single test, and one test below ends with a message still
        // in it. Without this, that message would be pending when the next test starts.
        BtGlobalExceptionHandler.clear();
        DialogTest::TearDown();
    }

    // Answers the exception dialog: reads it, switches the details on and off when it offers
    // them, then closes it with its Close button.
    std::unique_ptr<ModalAnswerer> reader(Shown& shown) {
        // A local copy lets the finder capture the widget by value instead of the fixture.
        Widget over = parent;
        return std::make_unique<ModalAnswerer>([over] { return FindDialog(over, "exceptionDialog"); },
                                               [&shown](Widget form) {
                                                   shown.title = ShellTitle(form);
                                                   Widget text = XtNameToWidget(form, "*text");
                                                   shown.text = BwTextGetStringRaw(text).cStr();
                                                   Widget toggle = XtNameToWidget(form, "*detailsToggle");
                                                   // The toggle can exist without being managed, so
                                                   // finding it by name is not enough to say that it is
                                                   // offered.
                                                   shown.toggleShown = toggle != nullptr && XtIsManaged(toggle);
                                                   if (shown.toggleShown) {
                                                       clickSettled(toggle);
                                                       // The click arrives as an event, so the text is read
                                                       // only once the toggle has changed state; read
                                                       // earlier, it could still be the summary.
                                                       PumpUntil([&] { return XmToggleButtonGetState(toggle); });
                                                       shown.detailsText = BwTextGetStringRaw(text).cStr();
                                                       clickSettled(toggle);
                                                       PumpUntil([&] { return !XmToggleButtonGetState(toggle); });
                                                       shown.summaryAgain = BwTextGetStringRaw(text).cStr();
                                                   }
                                                   clickSettled(XtNameToWidget(form, "*CloseBtn"));
                                               });
    }
};

// Each row pushes its messages into a handler of its own and compares what the dialog showed. The
// newest message decides: an error on top returns true and hides the older texts behind the
// toggle, while a warning on top returns false and lists everything, newest first, even when the
// older ones are errors.
TEST_F(BwShowStatusTest, TheChainIsShownByItsNewestMessageAndTheHandlerIsEmptiedAfterwards) {
    struct Pushed {
        bool error;
        const char* text;
    };
    const struct {
        const char* label;
        // The last entry is pushed last and so becomes the top of the chain.
        std::vector<Pushed> oldestFirst;
        bool returned;
        const char* title;
        const char* text;
        bool toggle;
        const char* details;
    } cases[] = {
        {"one warning: shown whole, no toggle", {{false, "Only a warning."}}, false, "Warning", "Only a warning.",
         false, ""},
        {"an error on two older ones: the summary, details on request",
         {{true, "The oldest reason."}, {false, "A closer reason."}, {true, "The summary."}}, true, "Error",
         "The summary.", true, "The summary.\n\n  A closer reason.\n  The oldest reason."},
        {"a warning on errors: every text at once",
         {{true, "First failure."}, {true, "Second failure."}, {false, "Tolerated."}}, false, "Warning",
         "Tolerated.\nSecond failure.\nFirst failure.", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        BtExceptionHandler handler;
        for (const Pushed& message : c.oldestFirst) {
            if (message.error)
                handler.addError(message.text);
            else
                handler.addWarning(message.text);
        }
        // The answerer keeps a reference to this object, so it is declared first and destroyed
        // last.
        Shown shown;
        // Has to exist before BwShowStatus is called, because the dialog is read and closed while
        // that call is still running.
        auto answer = reader(shown);
        EXPECT_EQ(BwShowStatus(handler, parent), c.returned);
        EXPECT_TRUE(answer->answered());
        EXPECT_EQ(shown.title, c.title);
        EXPECT_EQ(shown.text, c.text);
        EXPECT_EQ(shown.toggleShown, c.toggle);
        EXPECT_EQ(shown.detailsText, c.details);
        // Switching the details off has to bring back exactly the text shown at first.
        if (c.toggle) {
            EXPECT_EQ(shown.summaryAgain, c.text);
        }
        EXPECT_FALSE(handler.hasMessages());
    }
}

TEST_F(BwShowStatusTest, TheSummaryIsWrappedAt80ColumnsAndEachDetailAt78) {
    std::string words;
    // Each word adds 8 characters, so the loop stops at 25 words and 200 characters, enough for
    // three lines at either width.
    while (words.size() < 200)
        words += "wrapped ";
    BtExceptionHandler handler;
    handler.addError(words.c_str());
    // The same text twice: the second error is the summary and the first its only detail, so just
    // the two widths can make their lines differ.
    handler.addError(words.c_str());
    BwExceptionDialog dialog;
    dialog.create(parent);
    dialog.setStatus(handler.top());
    const std::vector<std::string> summary = linesOf(dialog.compose(false).cStr());
    ASSERT_GT(summary.size(), 2u);
    for (const std::string& line : summary)
        EXPECT_LE(line.size(), 80u);
    // Ten words take 79 characters without the last space, which fits 80 columns but not 78. A
    // first line longer than 78 therefore shows that the summary uses the wider limit.
    EXPECT_GT(summary.front().size(), 78u);
    const std::vector<std::string> all = linesOf(dialog.compose(true).cStr());
    // Asks for the blank line and at least two detail lines after the summary, and keeps the index
    // in the next check in range.
    ASSERT_GT(all.size(), summary.size() + 2);
    EXPECT_EQ(all[summary.size()], "");
    for (size_t i = summary.size() + 1; i < all.size(); ++i) {
        // An empty line carries no indent, and its size minus 2 would wrap round to a huge
        // unsigned number and fail the width check.
        if (all[i].empty())
            continue;
        EXPECT_EQ(all[i].substr(0, 2), "  ");
        // The two spaces of indent come on top of the 78 columns, so a detail line may be 80
        // characters long in all.
        EXPECT_LE(all[i].size() - 2, 78u);
    }
    EXPECT_TRUE(dialog.isShown());
    EXPECT_EQ(dialog.buttonSet(), BwButtonsClose);
    Widget marked = nullptr;
    XtVaGetValues(dialog.buttonRowWidget(), XmNdefaultButton, &marked, nullptr);
    EXPECT_EQ(marked, dialog.cancelButton());
    EXPECT_FALSE(BwIsEditable(dialog.textWidget()));
}

TEST_F(BwShowStatusTest, NothingPendingOpensNoWindow) {
    // Counts the popup children of the parent; a dialog shell created on it would raise the
    // number. No answerer is set up here, since no dialog is expected.
    const Cardinal before = parent->core.num_popups;
    EXPECT_FALSE(BwShowPendingErrors(parent));
    BwShowPendingStatus(parent);
    EXPECT_EQ(parent->core.num_popups, before);
    BtExceptionHandler empty;
    EXPECT_FALSE(BwShowStatus(empty, parent));
}

// The second error is pushed from inside the answerer, while BwShowPendingStatus is still running.
// Afterwards the global handler holds the first message alone: the late one is neither on top nor
// below it.
TEST_F(BwShowStatusTest, MessagesPushedWhileTheDialogIsOpenAreDropped) {
    BtReportGlobalError("Pending %d.", 1);
    Shown shown;
    Widget over = parent;
    ModalAnswerer answer([over] { return FindDialog(over, "exceptionDialog"); },
                         [&](Widget form) {
                             shown.text = BwTextGetStringRaw(XtNameToWidget(form, "*text")).cStr();
                             BtReportGlobalError("Pushed meanwhile.");
                             clickSettled(XtNameToWidget(form, "*CloseBtn"));
                         });
    BwShowPendingStatus(parent);
    EXPECT_EQ(shown.text, "Pending 1.");
    // Asserted because top() is dereferenced next.
    ASSERT_TRUE(BtGlobalExceptionHandler.hasMessages());
    EXPECT_EQ(std::string(BtGlobalExceptionHandler.top()->text().cStr()), "Pending 1.");
    EXPECT_FALSE(BtGlobalExceptionHandler.top()->hasNext());
}

// On an error the context becomes the newest message and "Disk full." moves into the details. On a
// warning the context is left out, the warning is shown as it is and the call returns false. Both
// ways the global handler ends up empty.
TEST_F(BwShowStatusTest, ContextIsAddedOnlyOnTopOfAnError) {
    const struct {
        const char* label;
        bool error;
        std::string expected;
    } cases[] = {
        {"on an error", true, "While saving 3 files.\n\n  Disk full."},
        {"on a warning", false, "Disk full."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.error)
            BtAddGlobalError("Disk full.");
        else
            BtAddGlobalWarning("Disk full.");
        Shown shown;
        auto answer = reader(shown);
        EXPECT_EQ(BwShowErrorf(parent, "While saving %d files.", 3), c.error);
        // With an error there are two messages, so the whole chain is in the details text; a lone
        // warning has no toggle and leaves that text empty.
        EXPECT_EQ(c.error ? shown.detailsText : shown.text, c.expected);
        EXPECT_FALSE(BtGlobalExceptionHandler.hasMessages());
    }
}

// The data pointer is the one given to setActivateHook, here the address of the test's int
// counter.
void countActivation(BwScrolledTextDialog*, void* data) { ++*static_cast<int*>(data); }

TEST_F(BwShowStatusTest, TheScrolledTextDialogAppendsAndScrollsWithTheWheel) {
    BwScrolledTextDialog dialog;
    // Four rows against 41 lines of text leave plenty to scroll.
    dialog.setRows(4);
    dialog.setColumns(30);
    dialog.setButtons(BwButtonsClose);
    dialog.setDialogStyle(0);
    dialog.create(parent, "changesDialog");
    EXPECT_EQ(dialog.bottomAreaWidget(), nullptr);
    std::string lines;
    for (int i = 0; i < 40; ++i)
        lines += "line " + std::to_string(i) + "\n";
    dialog.setText("first\n");
    dialog.appendText(lines.c_str());
    EXPECT_EQ(std::string(dialog.text().cStr()), "first\n" + lines);
    EXPECT_EQ(XmTextGetInsertionPosition(dialog.textWidget()), XmTextGetLastPosition(dialog.textWidget()));
    // Appending left the cursor at the end. It goes back to the start so that the wheel, and not
    // the append, accounts for the scrolled position checked at the end.
    dialog.setInsertionPosition(0);
    EXPECT_EQ(XmTextGetInsertionPosition(dialog.textWidget()), 0);
    dialog.show();
    Widget text = dialog.textWidget();
    ASSERT_TRUE(PumpUntil([&] { return IsWidgetViewable(text); }));
    BwFlushDisplay(app(), text);

    MovePointer(text, 10, 10);
    // X reports one wheel step down as a press and release of button 5, delivered to the window
    // under the pointer, hence the move into the text first.
    XTestFakeButtonEvent(display(), 5, True, CurrentTime);
    XTestFakeButtonEvent(display(), 5, False, CurrentTime);
    XSync(display(), False);
    // The top character is the position of the first visible one, so it is 0 until the text has
    // scrolled down.
    EXPECT_TRUE(PumpUntil([&] { return XmTextGetTopCharacter(text) > 0; }));
}

TEST_F(BwShowStatusTest, ReturnInASingleLineTextCallsTheActivateHook) {
    BwScrolledTextDialog dialog;
    // In a single-line text Return activates; in a multi-line one it would insert a newline.
    dialog.setEditMode(XmSINGLE_LINE_EDIT);
    dialog.setButtons(BwButtonsClose);
    dialog.setDialogStyle(0);
    dialog.setWithBottomArea(true);
    int activations = 0;
    dialog.setActivateHook(countActivation, &activations);
    dialog.create(parent, "lineDialog");
    ASSERT_NE(dialog.bottomAreaWidget(), nullptr);
    EXPECT_STREQ(XtName(dialog.bottomAreaWidget()), "childArea");
    dialog.show();
    Widget text = dialog.textWidget();
    ASSERT_TRUE(PumpUntil([&] { return IsWidgetViewable(text); }));
    // Picks the text as the focus widget inside the dialog, while the next line gives the shell's
    // window the keyboard focus. The key needs both to reach the text.
    XmProcessTraversal(text, XmTRAVERSE_CURRENT);
    ASSERT_TRUE(FocusWindow(dialog.shellWidget()));
    TapKey(XK_Return);
    EXPECT_TRUE(PumpUntil([&] { return activations == 1; }));
}

}  // namespace
