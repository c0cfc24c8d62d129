// Tests of the pattern dialog on real widgets: the normalised pattern, Apply and Return running
// the hook, Close and the window manager's close hiding it, and its layout options.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/DialogTest.h"
#include "tests/support/MessageBoxes.h"
#include "widgets/BwPatternDialog.h"
#include "widgets/BwTextField.h"
#include "widgets/BwToggles.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

namespace {

// Drives a BwPatternDialog through real widgets and X events and checks what its owner gets back.
// Each test creates its dialog on the fixture's parent, and those that need it on screen open it
// and wait until the text field is viewable. A HookCalls record, handed over through setUserData,
// collects the call count, the dialog and the pattern as read inside the hook. Input takes effect
// asynchronously, so the tests pump events until the expected state appears, and pump again where
// an unwanted extra call would have to show up.
struct HookCalls {
    int calls = 0;
    BwPatternDialog* dialog = nullptr;
    std::string pattern;
};

// Reads the pattern during the call, so a test sees what a hook gets at that moment. The cast is
// unchecked, so setUserData must have been given a HookCalls before the hook can run. The nonzero
// 7 lets a test tell a result handed through runPatternHook from the 0 it gives without a hook.
int rememberPattern(BwPatternDialog* dialog, void* data) {
    HookCalls* calls = static_cast<HookCalls*>(data);
    ++calls->calls;
    calls->dialog = dialog;
    calls->pattern = dialog->pattern().cStr();
    return 7;
}

class BwPatternDialogTest : public DialogTest {
protected:
    // A failed ASSERT here only leaves this helper, so after a timeout the calling test still goes
    // on.
    void open(BwPatternDialog& dialog) {
        dialog.setDialogStyle(0);
        dialog.create(parent, "patternDialog");
        dialog.show();
        ASSERT_TRUE(PumpUntil([&] { return IsWidgetViewable(dialog.patternText); }));
    }
    // Replaces the whole text at once instead of sending keys; the cast is there because the Motif
    // call takes a non-const char pointer.
    static void type(BwPatternDialog& dialog, const char* text) {
        XmTextFieldSetString(dialog.patternText, const_cast<char*>(text));
    }
};

TEST_F(BwPatternDialogTest, ThePatternIsTrimmedAtTheEndAndWrappedInStarsForPartialMatches) {
    BwPatternDialog dialog;
    dialog.create(parent, "patternDialog");
    EXPECT_EQ(BwToggleIsSet(dialog.matchSubstringsToggle), 1) << "partial matches are on at first";
    const struct {
        const char* label;
        const char* text;
        int partial;
        const char* pattern;
    } cases[] = {
        {"empty, partial", "", 1, "*"},
        {"empty, whole", "", 0, "*"},
        {"blanks only, partial", "   ", 1, "*"},
        {"blanks only, whole", " \t ", 0, "*"},
        {"a word, partial", "cam", 1, "*cam*"},
        {"a word, whole", "cam", 0, "cam"},
        {"blanks after the word go", "cam  ", 1, "*cam*"},
        {"blanks before it stay", "  cam ", 1, "*  cam*"},
        {"a wildcard pattern, whole", "c?m*", 0, "c?m*"},
    };
    // One dialog serves all rows, so each row sets both the toggle and the text before reading.
    // For "  cam " with partial matches only the trailing blank goes, leaving "  cam", and the
    // stars then make "*  cam*". Text that trims to nothing gives a single "*" in both modes, not
    // "**".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        BwSetToggleQuietly(dialog.matchSubstringsToggle, c.partial);
        type(dialog, c.text);
        EXPECT_EQ(std::string(dialog.pattern().cStr()), c.pattern);
    }
}

TEST_F(BwPatternDialogTest, ApplyAndReturnRunTheHookOnceEachAndTheDialogStaysUp) {
    BwPatternDialog dialog;
    HookCalls calls;
    dialog.patternHook = rememberPattern;
    dialog.setUserData(&calls);
    open(dialog);
    EXPECT_TRUE(PumpUntil([&] { return XmGetFocusWidget(dialog.patternText) == dialog.patternText; }))
        << "showing puts the keyboard focus in the field";
    type(dialog, "floor");
    // The leading "*" is a loose binding, so the button is found at any depth below the child
    // area.
    Widget apply = XtNameToWidget(dialog.childAreaWidget(), "*applyBtn");
    ASSERT_NE(apply, nullptr);
    EXPECT_EQ(LabelText(apply), "Apply");
    clickSettled(apply);
    ASSERT_TRUE(PumpUntil([&] { return calls.calls == 1; }));
    EXPECT_EQ(calls.dialog, &dialog);
    EXPECT_EQ(calls.pattern, "*floor*");

    // The key goes to whatever holds the focus, so after the click the shell needs the X focus and
    // the field the Motif focus before Return is tapped.
    ASSERT_TRUE(FocusWindow(dialog.shellWidget()));
    XmProcessTraversal(dialog.patternText, XmTRAVERSE_CURRENT);
    ASSERT_TRUE(PumpUntil([&] { return XmGetFocusWidget(dialog.patternText) == dialog.patternText; }));
    TapKey(XK_Return);
    ASSERT_TRUE(PumpUntil([&] { return calls.calls == 2; }));
    // A second call caused by the same Return could still be pending when the count reaches 2, so
    // the events are drained before the exact check.
    PumpPending();
    EXPECT_EQ(calls.calls, 2);
    EXPECT_TRUE(dialog.isShown());
    // This direct call hands back the hook's result and is the third call, which the last check of
    // the test counts on.
    EXPECT_EQ(dialog.runPatternHook(), 7);

    dialog.patternHook = nullptr;
    EXPECT_EQ(dialog.runPatternHook(), 0);
    clickSettled(apply);
    PumpPending();
    EXPECT_EQ(calls.calls, 3) << "only the direct entry above ran it";
}

TEST_F(BwPatternDialogTest, CloseAndTheWindowManagerHideTheDialogWithoutTheHook) {
    const struct {
        const char* label;
        bool windowManager;
    } cases[] = {{"Close button", false}, {"window manager", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh dialog and record for each row, so that the zero count belongs to this one way
        // of closing.
        BwPatternDialog dialog;
        HookCalls calls;
        dialog.patternHook = rememberPattern;
        dialog.setUserData(&calls);
        // Read before open() creates the widgets: the title and the button set are already there
        // on a fresh dialog.
        EXPECT_STREQ(dialog.title(), "Select By Pattern");
        EXPECT_EQ(dialog.buttonSet(), BwButtonsClose);
        open(dialog);
        if (c.windowManager)
            SendDeleteWindow(dialog.shellWidget());
        else
            clickSettled(dialog.cancelButton());
        ASSERT_TRUE(PumpUntil([&] { return !dialog.isShown(); }));
        EXPECT_EQ(calls.calls, 0);
    }
}

TEST_F(BwPatternDialogTest, TheLabelAndTheExtraAreaAreOptional) {
    const struct {
        const char* label;
        bool withoutLabel;
        bool withExtraArea;
    } cases[] = {{"plain", false, false}, {"without label, with extra area", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        BwPatternDialog dialog;
        // Both options shape what create builds, so they are set before it.
        dialog.withoutLabel = c.withoutLabel;
        dialog.withExtraArea = c.withExtraArea;
        dialog.create(parent, "patternDialog");
        Widget patternForm = XtParent(dialog.patternText);
        EXPECT_STREQ(XtName(patternForm), "patternForm");
        Widget label = XtNameToWidget(patternForm, "patternLabel");
        unsigned char left = 0;
        Widget leftWidget = nullptr;
        XtVaGetValues(dialog.patternText, XmNleftAttachment, &left, XmNleftWidget, &leftWidget, nullptr);
        if (c.withoutLabel) {
            EXPECT_EQ(label, nullptr);
            EXPECT_EQ(left, XmATTACH_FORM) << "the field starts at the row's left edge";
        } else {
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(LabelText(label), "Pattern:");
            EXPECT_EQ(left, XmATTACH_WIDGET);
            EXPECT_EQ(leftWidget, label);
        }
        EXPECT_EQ(LabelText(dialog.matchSubstringsToggle), "Allow partial matches");
        EXPECT_EQ(dialog.extraArea != nullptr, c.withExtraArea);
        if (dialog.extraArea != nullptr) {
            EXPECT_STREQ(XtName(dialog.extraArea), "childArea");
            Widget above = nullptr;
            XtVaGetValues(dialog.extraArea, XmNtopWidget, &above, nullptr);
            EXPECT_EQ(above, dialog.matchSubstringsToggle);
        }
        EXPECT_TRUE(BwIsEditable(dialog.patternText));
    }
}

}  // namespace
