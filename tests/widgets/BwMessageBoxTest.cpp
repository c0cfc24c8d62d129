// Tests of the message boxes under real Motif: every answer of every box (each button, Esc, the
// window manager's close, an abandoned wait), nested boxes, wrapping and the toggles.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/DialogTest.h"
#include "tests/support/MessageBoxes.h"
#include "widgets/BwEvents.h"
#include "widgets/BwMessageBox.h"
#include "widgets/BwStyle.h"
#include "widgets/BwXmStr.h"

namespace {

// What a test does to the box once it is up.
enum class Act { Ok, Cancel, Help, Extra, Esc, Close, Abandon };

// Each box function blocks until its box is answered, so a test first arms a ModalAnswerer, then
// makes the call and finally checks the results. The answerer finds the box and acts on it from
// within that wait.
class BwMessageBoxTest : public DialogTest {
protected:

    // Acts on the box of that name once it is up.
    std::unique_ptr<ModalAnswerer> answer(const char* name, Act act, const std::string& text = "") {
        // The finder outlives this call, so it holds copies of the form and the text. The name is
        // copied only as a pointer and must stay valid, which string literals do. The caller has
        // to keep the returned object until the box function has returned.
        Widget form = parent;
        return std::make_unique<ModalAnswerer>([form, name, text] { return FindMessageBox(form, name, text); },
                                               [this, act](Widget box) { perform(box, act); });
    }

    // Buttons are addressed by their Motif role, not by their label. In a box with three answers
    // Act::Cancel therefore presses "No", and Act::Help presses "Cancel".
    void perform(Widget box, Act act) {
        switch (act) {
        case Act::Ok:
            Click(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON));
            break;
        case Act::Cancel:
            Click(XmMessageBoxGetChild(box, XmDIALOG_CANCEL_BUTTON));
            break;
        case Act::Help:
            Click(XmMessageBoxGetChild(box, XmDIALOG_HELP_BUTTON));
            break;
        case Act::Extra:
            // The fourth button has no Motif role of its own, so it is looked up by name.
            Click(XtNameToWidget(box, "noToAllBtn"));
            break;
        case Act::Esc:
            // Key events go to the window with the focus, so the focus must have arrived before
            // Escape is sent.
            ASSERT_TRUE(FocusWindow(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON)));
            TapKey(XK_Escape);
            break;
        case Act::Close:
            // The close request belongs to the window manager protocol of the shell, which is the
            // parent of the box.
            SendDeleteWindow(XtParent(box));
            break;
        case Act::Abandon:
            // Takes away the form under the box without answering the box. Loops that use this
            // manage the form again at the start of the next pass.
            XtUnmanageChild(parent);
            break;
        }
    }
};

TEST_F(BwMessageBoxTest, QuestionBoxesReturnTheAnswerOfEachWayOfClosingThem) {
    using Ask = std::function<int(Widget)>;
    const Ask yesNo = [](Widget p) { return BwAskYesNo(p, "Two answers?"); };
    const Ask yesNoCancel = [](Widget p) { return BwAskYesNoCancel(p, "Three answers?"); };
    const Ask yesNoAll = [](Widget p) { return BwAskYesNoAllCancel(p, "Four answers?"); };
    const Ask ask = [](Widget p) { return BwAsk(p, "Labels?", "Create Workspace", "Exit", 50); };
    // The first button gives 1, the second 0, Cancel 2 and "No To All" 3. An abandoned box gives
    // -1 if it has only two answers, but 2, the same as Cancel, if it has a Cancel button. Closing
    // the window follows the same split with 0 and 2.
    const struct {
        const char* label;
        Ask call;
        Act act;
        int expected;
    } cases[] = {
        {"yes/no: Yes", yesNo, Act::Ok, 1},
        {"yes/no: No", yesNo, Act::Cancel, 0},
        {"yes/no: Esc", yesNo, Act::Esc, 0},
        {"yes/no: window close", yesNo, Act::Close, 0},
        {"yes/no: abandoned", yesNo, Act::Abandon, -1},
        {"ask: OK", ask, Act::Ok, 1},
        {"ask: abandoned", ask, Act::Abandon, -1},
        {"yes/no/cancel: Yes", yesNoCancel, Act::Ok, 1},
        {"yes/no/cancel: No", yesNoCancel, Act::Cancel, 0},
        {"yes/no/cancel: Cancel", yesNoCancel, Act::Help, 2},
        {"yes/no/cancel: window close", yesNoCancel, Act::Close, 2},
        {"yes/no/cancel: abandoned", yesNoCancel, Act::Abandon, 2},
        {"four: Yes", yesNoAll, Act::Ok, 1},
        {"four: No To All", yesNoAll, Act::Extra, 3},
        {"four: No", yesNoAll, Act::Cancel, 0},
        {"four: Cancel", yesNoAll, Act::Help, 2},
        {"four: window close", yesNoAll, Act::Close, 2},
        {"four: abandoned", yesNoAll, Act::Abandon, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The pass before may have abandoned its box and left the form unmanaged. Managing a form
        // that is already managed changes nothing.
        XtManageChild(parent);
        // Armed before the call, which returns only when the box has been answered or abandoned.
        auto answerer = answer("questionMessageBox", c.act);
        EXPECT_EQ(c.call(parent), c.expected);
        EXPECT_TRUE(answerer->answered());
        // The box must no longer be found once the call has returned, or the next pass could act
        // on the old one.
        EXPECT_EQ(FindMessageBox(parent, "questionMessageBox"), nullptr);
        PumpPending();
    }
}

TEST_F(BwMessageBoxTest, QuestionBoxesShowTheirLabelsAndTitle) {
    const struct {
        const char* label;
        std::function<int(Widget)> call;
        std::vector<std::string> buttons;
    } cases[] = {
        {"two", [](Widget p) { return BwAskYesNo(p, "q"); }, {"Yes", "No"}},
        {"three", [](Widget p) { return BwAskYesNoCancel(p, "q"); }, {"Yes", "No", "Cancel"}},
        {"four", [](Widget p) { return BwAskYesNoAllCancel(p, "q"); }, {"Yes", "No", "Cancel", "No To All"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::string> shown;
        std::string title;
        // Labels are collected in the order OK, Cancel, Help, with the extra button last. The
        // expected lists follow this order, which need not be the order on screen.
        ModalAnswerer answerer([this] { return FindMessageBox(parent, "questionMessageBox"); },
                               [&](Widget box) {
                                   for (int child : {XmDIALOG_OK_BUTTON, XmDIALOG_CANCEL_BUTTON, XmDIALOG_HELP_BUTTON}) {
                                       Widget b = XmMessageBoxGetChild(box, child);
                                       // A Motif message box has all three buttons from the start;
                                       // those a box does not use are unmanaged, not missing.
                                       if (XtIsManaged(b))
                                           shown.push_back(LabelText(b));
                                   }
                                   Widget extra = XtNameToWidget(box, "noToAllBtn");
                                   if (extra != nullptr)
                                       shown.push_back("No To All");
                                   // Read before the click, while the box is still there.
                                   title = ShellTitle(box);
                                   Click(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON));
                               });
        EXPECT_EQ(c.call(parent), 1);
        EXPECT_EQ(shown, c.buttons);
        EXPECT_EQ(title, "Query");
    }
}

// These functions return nothing, so the proof that an action ends the box is that the call comes
// back and the box is no longer found.
TEST_F(BwMessageBoxTest, SingleButtonBoxesShowOnlyTheirOkButtonAndEndEveryWay) {
    using Show = std::function<void(Widget)>;
    const struct {
        const char* name;
        const char* title;
        Show call;
    } kinds[] = {
        {"errorMessageBox", "Error", [](Widget p) { BwErrorBox(p, "An error."); }},
        {"warningMessageBox", "Warning", [](Widget p) { BwWarningBox(p, "A warning.", "Fine", nullptr, 50); }},
        {"infoMessageBox", "Information", [](Widget p) { BwInfoBox(p, "Some news.", "Noted", 50); }},
    };
    for (const auto& kind : kinds) {
        // Four ways to end each of three boxes make twelve passes. The trace shows the action as
        // its enum value, so 4 is Esc, 5 the window close and 6 the abandoned wait.
        for (Act act : {Act::Ok, Act::Esc, Act::Close, Act::Abandon}) {
            SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(static_cast<int>(act)));
            XtManageChild(parent);
            bool onlyOk = false;
            std::string title;
            ModalAnswerer answerer([&] { return FindMessageBox(parent, kind.name); },
                                   [&](Widget box) {
                                       // Worked out before perform(), since the action may take
                                       // the box away.
                                       onlyOk = XtIsManaged(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON)) &&
                                                !XtIsManaged(XmMessageBoxGetChild(box, XmDIALOG_CANCEL_BUTTON)) &&
                                                !XtIsManaged(XmMessageBoxGetChild(box, XmDIALOG_HELP_BUTTON));
                                       title = ShellTitle(box);
                                       perform(box, act);
                                   });
            kind.call(parent);
            EXPECT_TRUE(answerer.answered());
            EXPECT_TRUE(onlyOk);
            EXPECT_EQ(title, kind.title);
            EXPECT_EQ(FindMessageBox(parent, kind.name), nullptr);
        }
    }
}

TEST_F(BwMessageBoxTest, MessagesAreWrappedAtTheirColumnsAndLongWordsStayWhole) {
    // Twenty times "abcde " makes 120 characters with a blank after every five letters. At 50
    // columns a line has room for eight words, 47 characters, because a ninth would make 53. At 30
    // columns five words take 29.
    std::string message;
    for (int i = 0; i < 20; ++i)
        message += "abcde ";
    message.resize(120, 'x');
    // Ten characters wider than the 50 columns it is shown at, so the limit for that case is the
    // word's own length.
    const std::string longWord(60, 'w');
    const struct {
        const char* label;
        std::string message;
        int columns;
        size_t longest;
    } cases[] = {
        {"120 characters at 50", message, 50, 50},
        {"at 30", message, 30, 30},
        {"a word longer than the width", "short " + longWord + " end", 50, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::string shown;
        ModalAnswerer answerer([this] { return FindMessageBox(parent, "infoMessageBox"); },
                               [&](Widget box) {
                                   shown = MessageBoxText(box);
                                   Click(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON));
                               });
        BwInfoBox(parent, c.message.c_str(), "OK", c.columns);
        ASSERT_FALSE(shown.empty());
        size_t longest = 0;
        size_t lines = 0;
        std::string joined;
        size_t start = 0;
        // Splits the text at line ends and measures each piece. Empty lines are not counted, and
        // the last piece ends with the string. Moving start to end + 1 then puts it past the end
        // and stops the loop.
        while (start < shown.size()) {
            size_t end = shown.find('\n', start);
            if (end == std::string::npos)
                end = shown.size();
            if (end > start) {
                ++lines;
                longest = std::max(longest, end - start);
                joined += shown.substr(start, end - start) + " ";
            }
            start = end + 1;
        }
        EXPECT_LE(longest, c.longest);
        EXPECT_GT(lines, 1u);
        // Breaks fall on blanks: no character of the message is lost.
        std::string words;
        // A break takes the place of a blank, and joining the lines adds blanks again, so only the
        // other characters are compared, in their order.
        for (char ch : c.message)
            if (ch != ' ')
                words += ch;
        std::string shownWords;
        for (char ch : joined)
            if (ch != ' ')
                shownWords += ch;
        EXPECT_EQ(shownWords, words);
        // Only the long word's case has the limit 60. The comparison above ignores line ends and
        // would accept a split word, so the word is searched for in the text as shown.
        if (c.longest == 60) {
            EXPECT_NE(shown.find(longWord), std::string::npos);
        }
    }
}

TEST_F(BwMessageBoxTest, TheWarningToggleTellsWhetherToShowTheMessageAgain) {
    // The flag works in both directions: false on entry suppresses the box, and after a box it
    // holds the toggle's state. No answerer is needed for the first call, which has to return
    // without waiting.
    bool showAgain = false;
    BwWarningBox(parent, "Hidden.", &showAgain);
    EXPECT_EQ(FindMessageBox(parent, "warningMessageBox"), nullptr);
    EXPECT_FALSE(showAgain);

    showAgain = true;
    bool wasSet = false;
    ModalAnswerer answerer([this] { return FindMessageBox(parent, "warningMessageBox"); },
                           [&](Widget box) {
                               Widget toggle = XtNameToWidget(box, "*showAgainToggle");
                               ASSERT_NE(toggle, nullptr);
                               wasSet = XmToggleButtonGetState(toggle);
                               // The last argument makes Motif call the value-changed callbacks,
                               // as a user's click would.
                               XmToggleButtonSetState(toggle, False, True);
                               Click(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON));
                           });
    BwWarningBox(parent, "Shown.", &showAgain);
    EXPECT_TRUE(wasSet);
    EXPECT_FALSE(showAgain);
}

TEST_F(BwMessageBoxTest, QuestionTogglesShowAndReturnTheirState) {
    // The field initial is passed in and shown by the toggle; state is what must come back. The
    // abandoned cases leave the toggle alone, so both values are equal there. The third answer
    // returns 2 and still hands back the changed toggle.
    const struct {
        const char* label;
        bool three;
        bool initial;
        Act act;
        int expected;
        bool state;
    } cases[] = {
        {"two answers, OK after switching on", false, false, Act::Ok, 1, true},
        {"two answers, abandoned", false, true, Act::Abandon, -1, true},
        {"three answers, third after switching off", true, true, Act::Help, 2, false},
        {"three answers, abandoned", true, false, Act::Abandon, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        XtManageChild(parent);
        bool state = c.initial;
        // Starts as the opposite of the expected value, so the check fails if the toggle was never
        // read.
        bool shownState = !c.initial;
        ModalAnswerer answerer([this] { return FindMessageBox(parent, "questionMessageBox"); },
                               [&](Widget box) {
                                   Widget toggle = XtNameToWidget(box, "toggleSB.toggleBtn");
                                   ASSERT_NE(toggle, nullptr);
                                   shownState = XmToggleButtonGetState(toggle);
                                   if (c.act != Act::Abandon)
                                       XmToggleButtonSetState(toggle, c.state, True);
                                   perform(box, c.act);
                               });
        const int result = c.three ? BwAsk3WithToggle(parent, "Toggle?", "Remember", &state, "Yes", "No", "Cancel")
                                   : BwAskWithToggle(parent, "Toggle?", "Remember", &state, "Yes", "No");
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(shownState, c.initial);
        EXPECT_EQ(state, c.state);
    }
}

TEST_F(BwMessageBoxTest, ABoxOpenedWhileAnotherWaitsAnswersOnlyItself) {
    // No box returns -2 in these tests, so the value shows whether the inner question was answered
    // at all.
    int inner = -2;
    int depthAfterInner = 0;
    bool outerStillUp = false;
    // Both boxes have the same widget name, so each answerer also looks for its part of the
    // message.
    ModalAnswerer outerAnswerer([this] { return FindMessageBox(parent, "questionMessageBox", "Outer"); },
                                [&](Widget outerBox) {
                                    ModalAnswerer innerAnswerer(
                                        [this] { return FindMessageBox(parent, "questionMessageBox", "Inner"); },
                                        [](Widget box) { Click(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON)); });
                                    // This runs inside the wait of the outer question, so the two
                                    // waits are nested. When the inner one has returned, the depth
                                    // must be back at 1.
                                    inner = BwAskYesNo(parent, "Inner question?");
                                    depthAfterInner = BwWaitDepth();
                                    // Gives the outer box the chance to disappear if the inner
                                    // answer had ended it as well.
                                    PumpPending();
                                    outerStillUp = FindMessageBox(parent, "questionMessageBox", "Outer") == outerBox;
                                    // The outer box gets the other answer, 0 instead of 1, so that
                                    // mixed-up results would show.
                                    Click(XmMessageBoxGetChild(outerBox, XmDIALOG_CANCEL_BUTTON));
                                });
    const int outer = BwAskYesNo(parent, "Outer question?");
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(depthAfterInner, 1);
    EXPECT_TRUE(outerStillUp);
    EXPECT_EQ(outer, 0);
}

TEST_F(BwMessageBoxTest, CompactMarginsGiveTheBoxesTheirSmallMargins) {
    // Set before the question is asked, so that the box is created with the compact margins.
    BwSetCompactMargins(1);
    // Xt writes through these pointers in the size of the resource, so the variables must be of
    // type Dimension. okHeight receives the button's top margin, not its height.
    Dimension boxMargin = 0, okMargin = 0, okHeight = 0;
    ModalAnswerer answerer([this] { return FindMessageBox(parent, "questionMessageBox"); },
                           [&](Widget box) {
                               // The values are fetched while the box is up, because its widgets
                               // cannot be relied on after the call returns.
                               XtVaGetValues(box, XmNmarginWidth, &boxMargin, nullptr);
                               Widget ok = XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON);
                               XtVaGetValues(ok, XmNmarginWidth, &okMargin, XmNmarginTop, &okHeight, nullptr);
                               Click(ok);
                           });
    EXPECT_EQ(BwAskYesNo(parent, "Compact?"), 1);
    EXPECT_EQ(boxMargin, 5);
    EXPECT_EQ(okMargin, 5);
    EXPECT_EQ(okHeight, 4);
}

}  // namespace
