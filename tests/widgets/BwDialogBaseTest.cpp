// Tests of the dialog base on real form dialogs and top-level shells: the button state machine
// idle and modal, the window manager's close, child dialogs, titles, margins and centring.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/DialogTest.h"
#include "widgets/BwDialog.h"
#include "widgets/BwStyle.h"

namespace {

// A dialog with a label as its contents that counts what its hooks were asked.
class CountingDialog : public BwDialog<CountingDialog> {
public:
    // Adds the label under the child area and hooks the map callback on the outer form, so a test
    // can see both the contents and a callback that reaches a member function.
    void createContents(Widget area) override {
        // Wide enough for every button row, as real contents are.
        contents = XmCreateLabel(area, const_cast<char*>("contentLabel"), nullptr, 0);
        // With XmNrecomputeSize off the label does not shrink to its text, so the width of 360
        // holds.
        XtVaSetValues(contents, XmNrecomputeSize, False, XmNwidth, 360, nullptr);
        XtManageChild(contents);
        // The child area sits in the inner form and that in the dialog's form, so two parents up
        // is the widget formWidget() returns.
        addCallback(XtParent(XtParent(area)), XmNmapCallback, &CountingDialog::onMapped, this);
    }
    // Runs when OK is pressed; 0 refuses the press, and the dialog stays as it was.
    int validateOk() override { return okValid ? 1 : 0; }

    // Copies callbackWidget() while the callback runs, because it is null again once the callback
    // has returned.
    void onMapped(XtPointer clientData, XtPointer) {
        mappedWith = clientData;
        mappedWidget = callbackWidget();
    }

    Widget contents = nullptr;
    bool okValid = true;
    // Null until the form has been mapped, so a test can pump until it is set.
    void* mappedWith = nullptr;
    Widget mappedWidget = nullptr;
};

// The fixture hands its address to each dialog as user data, and the hooks get it back as their
// data argument.
struct HookCounts {
    int applied = 0;
    int cancelled = 0;
    int helped = 0;
    // What the apply hook answers: 1 lets OK hide an idle dialog, 0 keeps the dialog up.
    int applyResult = 1;
};

// Counts before it answers, so that a refused apply is counted too.
int countApply(CountingDialog*, void* data) {
    HookCounts* counts = static_cast<HookCounts*>(data);
    ++counts->applied;
    return counts->applyResult;
}

// Help is counted apart from apply, since it is the one action that still runs during a modal
// wait.
int countHelp(CountingDialog*, void* data) {
    ++static_cast<HookCounts*>(data)->helped;
    return 0;
}

// The counts are shared by the dialogs a test builds through build(), so a test that builds
// several must reset them or allow for the earlier ones.
class BwDialogBaseTest : public DialogTest {
protected:

    // Builds the dialog with the counting hooks over the parent form.
    void build(CountingDialog& dialog, BwDialogButtonSet set, int style = 1) {
        // All settings are made before create(), which builds the button row and the shell from
        // them. Style 1, the default here, gives a modal dialog, and 0 a modeless one.
        dialog.setButtons(set);
        dialog.setDialogStyle(style);
        dialog.setHelpButton(true);
        dialog.setApplyHook(countApply);
        dialog.setHelpHook(countHelp);
        dialog.setUserData(&counts);
        dialog.create(parent, "testDialog");
    }

    // Waits until the widget can take a click.
    bool viewable(Widget widget) {
        return PumpUntil([&] { return IsWidgetViewable(widget); });
    }

    HookCounts counts;
};

// Two rounds with one dialog. In the first the hook answers 1, so OK applies and hides. In the
// second it answers 0, so the count goes to 2 but the dialog stays.
TEST_F(BwDialogBaseTest, OkInAnIdleDialogAppliesAndThenHides) {
    CountingDialog dialog;
    build(dialog, BwButtonsOkCancel, 0);
    dialog.show();
    ASSERT_TRUE(viewable(dialog.okButton()));
    clickSettled(dialog.okButton());
    EXPECT_TRUE(PumpUntil([&] { return !dialog.isShown(); }));
    EXPECT_EQ(counts.applied, 1);
    EXPECT_TRUE(dialog.isAccepted());
    EXPECT_EQ(dialog.state(), BwDialogIdle);

    counts.applyResult = 0;
    dialog.show();
    // Showing the dialog again clears the acceptance left from the first round.
    EXPECT_FALSE(dialog.isAccepted());
    ASSERT_TRUE(viewable(dialog.okButton()));
    clickSettled(dialog.okButton());
    // A dialog that stays up gives nothing to wait for, so the wait is on the hook's count. The
    // pending events are then handled, so that a hide following the refused apply would be seen.
    ASSERT_TRUE(PumpUntil([&] { return counts.applied == 2; }));
    PumpPending();
    EXPECT_TRUE(dialog.isShown());
}

// In a modal run a button ends the wait with its own code instead of doing its action. Only OK
// counts as accepted: Apply returns BwDialogApply, yet isAccepted() stays false.
TEST_F(BwDialogBaseTest, AModalRunEndsWithTheAnswerOfThePressedButton) {
    const struct {
        const char* label;
        BwDialogButtonSet set;
        int button;  // 0 OK, 1 Cancel or Close, 2 Apply, 3 Help
        int result;
        bool accepted;
        int helped;
    } cases[] = {
        {"OK", BwButtonsOkCancel, 0, BwDialogOk, true, 0},
        {"Cancel", BwButtonsOkCancel, 1, BwDialogCancel, false, 0},
        {"Close", BwButtonsClose, 1, BwDialogCancel, false, 0},
        {"Apply", BwButtonsOkApplyCancel, 2, BwDialogApply, false, 0},
        {"Help still helps", BwButtonsOkCancel, 3, BwDialogHelp, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The fixture's counts outlive one pass of the loop, so each case starts from zero.
        counts = HookCounts();
        CountingDialog dialog;
        build(dialog, c.set);
        // Picks the button when the answerer asks for it, by the case's number; Close uses the
        // same widget slot as Cancel.
        auto buttonOf = [&]() -> Widget {
            switch (c.button) {
            case 0:
                return dialog.okButton();
            case 1:
                return dialog.cancelButton();
            case 2:
                return dialog.applyButton();
            default:
                return dialog.helpButton();
            }
        };
        // Must exist before runModal(), which does not come back until something has answered it.
        ModalAnswerer answer(buttonOf, clickSettled);
        EXPECT_EQ(dialog.runModal(), c.result);
        EXPECT_TRUE(answer.answered());
        EXPECT_EQ(dialog.isAccepted(), c.accepted);
        EXPECT_EQ(dialog.state(), BwDialogIdle);
        // The press only answered: no action ran and the dialog is still up.
        EXPECT_EQ(counts.applied, 0);
        // Help is the exception: its hook runs once, and the run still ends with BwDialogHelp.
        EXPECT_EQ(counts.helped, c.helped);
        EXPECT_TRUE(dialog.isShown());
    }
}

// Unlike runModal(), which leaves the dialog up, this call takes it down. The acceptance must
// survive the hide, since callers read it afterwards.
TEST_F(BwDialogBaseTest, RunModalAndHideHidesTheDialogAfterTheAnswer) {
    CountingDialog dialog;
    build(dialog, BwButtonsOkCancel);
    ModalAnswerer answer([&] { return dialog.okButton(); }, clickSettled);
    EXPECT_EQ(dialog.runModalAndHide(), BwDialogOk);
    EXPECT_FALSE(dialog.isShown());
    EXPECT_TRUE(dialog.isAccepted());
}

// Both ways out give BwDialogCancel whichever buttons there are, even in a dialog with only OK.
TEST_F(BwDialogBaseTest, EscAndTheWindowManagerCloseAnswerCancel) {
    const struct {
        const char* label;
        BwDialogButtonSet set;
        bool esc;
    } cases[] = {
        {"Esc in OK and Cancel", BwButtonsOkCancel, true},
        {"Esc in Close", BwButtonsClose, true},
        {"window close", BwButtonsOk, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        CountingDialog dialog;
        build(dialog, c.set);
        ModalAnswerer answer([&] { return dialog.formWidget(); },
                             [&](Widget form) {
                                 if (c.esc) {
                                     // A key goes to the window with the focus, so the form must
                                     // have it before Esc is tapped.
                                     ASSERT_TRUE(FocusWindow(form));
                                     TapKey(XK_Escape);
                                 } else {
                                     // Sends the window manager's close message to the shell,
                                     // which is the window it is addressed to, not to the form.
                                     SendDeleteWindow(dialog.shellWidget());
                                 }
                             });
        EXPECT_EQ(dialog.runModal(), BwDialogCancel);
    }
}

TEST_F(BwDialogBaseTest, CancelInAnIdleDialogHidesItAndAPressWhileHiddenDoesNothing) {
    CountingDialog dialog;
    build(dialog, BwButtonsClose, 0);
    // The dialog has been created but not shown, so the press must neither act nor mark it as
    // shown.
    dialog.press(BwDialogCancel);
    EXPECT_FALSE(dialog.wasShown());
    dialog.show();
    ASSERT_TRUE(viewable(dialog.cancelButton()));
    clickSettled(dialog.cancelButton());
    EXPECT_TRUE(PumpUntil([&] { return !dialog.isShown(); }));

    // Hidden: OK does not apply.
    CountingDialog other;
    build(other, BwButtonsOkCancel, 0);
    // Here an accepted press would have left a trace: the apply count would be 1 and isAccepted()
    // true.
    other.press(BwDialogOk);
    EXPECT_EQ(counts.applied, 0);
    EXPECT_FALSE(other.isAccepted());
}

// The first answer wins. Both presses come from one callback, so the modal loop has no chance to
// look at the answer between them.
TEST_F(BwDialogBaseTest, ASecondPressBeforeTheRunPicksUpTheAnswerIsIgnored) {
    CountingDialog dialog;
    build(dialog, BwButtonsOkCancel);
    // The ignored press shows only as a message on stderr, so the output is captured around the
    // whole run.
    testing::internal::CaptureStderr();
    ModalAnswerer answer([&] { return dialog.formWidget(); },
                         [&](Widget) {
                             dialog.press(BwDialogOk);
                             dialog.press(BwDialogCancel);
                         });
    const int result = dialog.runModal();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, BwDialogOk);
    EXPECT_NE(errors.find("Ignoring second click\n"), std::string::npos);
}

TEST_F(BwDialogBaseTest, ARefusedOkLeavesTheModalWaitRunning) {
    CountingDialog dialog;
    build(dialog, BwButtonsOkCancel);
    // Makes validateOk() return 0, so the press on OK is turned down before it can become an
    // answer.
    dialog.okValid = false;
    bool refused = false;
    ModalAnswerer answer([&] { return dialog.formWidget(); },
                         [&](Widget) {
                             dialog.press(BwDialogOk);
                             // Read straight after the refused press: the state must still be
                             // waiting. The Cancel that follows is what ends the run, or the test
                             // would go on waiting.
                             refused = dialog.state() == BwDialogWaiting;
                             dialog.press(BwDialogCancel);
                         });
    EXPECT_EQ(dialog.runModal(), BwDialogCancel);
    EXPECT_TRUE(refused);
}

// Unmanaging the parent form takes away a managed ancestor of the dialog, which ends the nested
// wait without an answer. The run then gives 0, and the state must be idle again for the next use.
TEST_F(BwDialogBaseTest, AnAbandonedModalRunReturnsZeroAndIsNotAccepted) {
    CountingDialog dialog;
    build(dialog, BwButtonsOkCancel);
    ModalAnswerer answer([&] { return dialog.formWidget(); }, [&](Widget) { XtUnmanageChild(parent); });
    EXPECT_EQ(dialog.runModal(), 0);
    EXPECT_FALSE(dialog.isAccepted());
    EXPECT_EQ(dialog.state(), BwDialogIdle);
}

// The same close message hides the outer dialog when its child is modeless and is dropped when the
// child is modal.
TEST_F(BwDialogBaseTest, TheWindowCloseIsIgnoredWhileAModalChildDialogIsOpen) {
    CountingDialog outer;
    build(outer, BwButtonsOkCancel, 0);
    const struct {
        const char* label;
        int childStyle;
        bool modal;
    } cases[] = {{"modeless child", 0, false}, {"modal child", 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The outer dialog is shared by both cases. The first one hides it, so it has to be shown
        // again for the second.
        outer.show();
        ASSERT_TRUE(viewable(outer.formWidget()));
        EXPECT_FALSE(outer.hasOpenChildDialog());
        // Lives for one pass only, so the next case starts with no open child, as the check above
        // it demands.
        CountingDialog child;
        child.setButtons(BwButtonsOk);
        child.setDialogStyle(c.childStyle);
        // Creating the child under the outer dialog's child area makes it a descendant, which is
        // how the two are tied together.
        child.create(outer.childAreaWidget(), "childDialog");
        child.show();
        ASSERT_TRUE(viewable(child.formWidget()));
        EXPECT_TRUE(outer.hasOpenChildDialog());
        EXPECT_EQ(outer.hasModalChildDialog(), c.modal);

        // Sent while the child is open in both cases; only what becomes of it differs.
        SendDeleteWindow(outer.shellWidget());
        if (c.modal) {
            // Events are handled in order: once the child's own close has hidden it, the outer
            // close has been handled too, and ignored.
            SendDeleteWindow(child.shellWidget());
            ASSERT_TRUE(PumpUntil([&] { return !child.isShown(); }));
            EXPECT_TRUE(outer.isShown());
        } else {
            EXPECT_TRUE(PumpUntil([&] { return !outer.isShown(); }));
        }
    }
}

TEST_F(BwDialogBaseTest, TheTitleChangesAtOnceAfterCreate) {
    CountingDialog dialog;
    dialog.setTitle("First");
    build(dialog, BwButtonsOk, 0);
    // Reads the title from the shell widget itself, not from the dialog's own copy, and copies it
    // at once because the pointer belongs to the shell.
    auto shellTitle = [&] {
        char* title = nullptr;
        XtVaGetValues(dialog.shellWidget(), XmNtitle, &title, nullptr);
        return std::string(title != nullptr ? title : "");
    };
    // A title set before create() must reach the shell when it is made; the second call then
    // changes a shell that exists.
    EXPECT_EQ(shellTitle(), "First");
    dialog.setTitle("Second");
    EXPECT_EQ(shellTitle(), "Second");
    EXPECT_STREQ(dialog.title(), "Second");
    CountingDialog untitled;
    // Without a title the result is an empty string, not null, so callers can use it unchecked.
    EXPECT_STREQ(untitled.title(), "");
}

// A margin of -1 means none was given: 15 is used, or 5 with compact margins. A given margin wins
// over both, so 8 stays 8 in compact mode.
TEST_F(BwDialogBaseTest, TheInnerFormKeepsTheMarginFromTheFormsEdges) {
    const struct {
        const char* label;
        int compact;
        int margin;
        int expected;
    } cases[] = {
        {"default", 0, -1, 15},
        {"compact", 1, -1, 5},
        {"given", 1, 8, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A setting for all dialogs rather than one, so it is made before the dialog is built.
        BwSetCompactMargins(c.compact);
        CountingDialog dialog;
        dialog.setMargin(c.margin);
        build(dialog, BwButtonsOk, 0);
        Widget inner = XtNameToWidget(dialog.formWidget(), "innerForm");
        ASSERT_NE(inner, nullptr);
        for (const char* name : {XmNleftOffset, XmNrightOffset, XmNtopOffset, XmNbottomOffset}) {
            int offset = 0;
            XtVaGetValues(inner, name, &offset, nullptr);
            EXPECT_EQ(offset, c.expected) << name;
        }
        Widget area = XtNameToWidget(inner, "childArea");
        int gap = 0;
        Widget below = nullptr;
        XtVaGetValues(area, XmNbottomOffset, &gap, XmNbottomWidget, &below, nullptr);
        // The gap between contents and buttons follows the compact setting alone: in the third
        // case the margin is 8 but the gap is 5.
        EXPECT_EQ(gap, c.compact ? 5 : 10);
        EXPECT_EQ(below, dialog.buttonRowWidget());
        EXPECT_EQ(XtNameToWidget(inner, "btnForm"), dialog.buttonRowWidget());
    }
}

// With no button row there is nothing to attach the child area to, so its bottom goes to the form.
// The inner form's top hangs below the menu bar instead of the form's edge.
TEST_F(BwDialogBaseTest, ADialogWithoutButtonsHasNoRowAndItsChildAreaReachesTheBottom) {
    CountingDialog dialog;
    dialog.setMenuBar();
    dialog.setButtons(BwButtonsNone);
    dialog.create(parent, "plainDialog");
    EXPECT_EQ(dialog.buttonRowWidget(), nullptr);
    EXPECT_EQ(dialog.okButton(), nullptr);
    ASSERT_NE(dialog.menuBarWidget(), nullptr);
    EXPECT_STREQ(XtName(dialog.menuBarWidget()), "menuBar");
    // XtVaGetValues writes as many bytes as the resource has, and an attachment is an unsigned
    // char, so the variable must be of that type.
    unsigned char attachment = 0;
    XtVaGetValues(dialog.childAreaWidget(), XmNbottomAttachment, &attachment, nullptr);
    EXPECT_EQ(attachment, XmATTACH_FORM);
    Widget above = nullptr;
    XtVaGetValues(XtNameToWidget(dialog.formWidget(), "innerForm"), XmNtopWidget, &above, nullptr);
    EXPECT_EQ(above, dialog.menuBarWidget());
}

TEST_F(BwDialogBaseTest, CallbacksReachTheOwnersMemberFunctionWithTheirWidgetAndData) {
    CountingDialog dialog;
    build(dialog, BwButtonsOk, 0);
    dialog.show();
    ASSERT_TRUE(PumpUntil([&] { return dialog.mappedWith != nullptr; }));
    EXPECT_EQ(dialog.mappedWith, &dialog);
    EXPECT_EQ(dialog.mappedWidget, dialog.formWidget());
    // The widget and call data are there only during the callback; afterwards both are null, so
    // that no later code picks up stale values.
    EXPECT_EQ(dialog.callbackWidget(), nullptr);
    EXPECT_EQ(dialog.callbackCallData(), nullptr);
}

// Each window is centred over the widget it was created for, not over the parent form.
TEST_F(BwDialogBaseTest, TopLevelWindowsPopUpAndEachKeepsItsOwnCentredPlace) {
    Widget left = XmCreateDrawingArea(parent, const_cast<char*>("leftArea"), nullptr, 0);
    XtVaSetValues(left, XmNwidth, 100, XmNheight, 100, XmNleftAttachment, XmATTACH_FORM, XmNtopAttachment,
                  XmATTACH_FORM, nullptr);
    Widget right = XmCreateDrawingArea(parent, const_cast<char*>("rightArea"), nullptr, 0);
    // Differs from the left area in place and size, so that the two centres differ both across and
    // down.
    XtVaSetValues(right, XmNwidth, 200, XmNheight, 160, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 180,
                  XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 60, nullptr);
    XtManageChild(left);
    XtManageChild(right);
    PumpPending();

    struct Placed {
        Widget over;
        CountingDialog dialog;
        std::string expected;
    };
    // Both dialogs are created before either geometry is read. If they shared one position string,
    // the first would show the second's place.
    Placed placed[2];
    placed[0].over = left;
    placed[1].over = right;
    for (Placed& p : placed) {
        p.dialog.setButtons(BwButtonsOk);
        p.dialog.setTopLevel("icon", true);
        p.dialog.setTitle("Centred");
        p.dialog.create(p.over, "topDialog");
        Position x = 0, y = 0;
        // The geometry is in root coordinates, so the area's corner is translated from its own
        // window first.
        XtTranslateCoords(p.over, 0, 0, &x, &y);
        Dimension overWidth = 0, overHeight = 0, width = 0, height = 0;
        XtVaGetValues(p.over, XmNwidth, &overWidth, XmNheight, &overHeight, nullptr);
        XtVaGetValues(p.dialog.formWidget(), XmNwidth, &width, XmNheight, &height, nullptr);
        // Half the area minus half the dialog, from the area's corner: at x 300, an area 200 wide
        // and a dialog 360 wide give 300 + 100 - 180, so "+220". A negative result reads "+-20",
        // which X takes as left of the screen's edge.
        p.expected = "+" + std::to_string(x + overWidth / 2 - width / 2) + "+" +
                     std::to_string(y + overHeight / 2 - height / 2);
    }
    for (Placed& p : placed) {
        char* geometry = nullptr;
        XtVaGetValues(p.dialog.shellWidget(), XmNgeometry, &geometry, nullptr);
        ASSERT_NE(geometry, nullptr);
        EXPECT_EQ(std::string(geometry), p.expected);
        EXPECT_STREQ(XtName(p.dialog.shellWidget()), "topDialogShell");
    }
    EXPECT_NE(placed[0].expected, placed[1].expected);

    CountingDialog& dialog = placed[1].dialog;
    EXPECT_FALSE(dialog.isTopLevelPoppedUp());
    BwGeometry frame;
    // Before the window is popped up there is no frame to measure, and the call reports that by
    // returning false.
    EXPECT_FALSE(dialog.frameGeometry(&frame));
    dialog.show();
    EXPECT_TRUE(dialog.isTopLevelPoppedUp());
    EXPECT_TRUE(dialog.isShown());
    ASSERT_TRUE(viewable(dialog.formWidget()));
    ASSERT_TRUE(dialog.frameGeometry(&frame));
    // The frame's corner must land on the computed place once the window is really up.
    EXPECT_EQ("+" + std::to_string(frame.x) + "+" + std::to_string(frame.y), placed[1].expected);
    char* iconName = nullptr;
    XtVaGetValues(dialog.shellWidget(), XmNiconName, &iconName, nullptr);
    EXPECT_STREQ(iconName, "icon");

    // The window is already up, so this checks that a modal run works on a shown top-level window
    // and pops it down at the end.
    ModalAnswerer answer([&] { return dialog.okButton(); }, clickSettled);
    EXPECT_EQ(dialog.runModalAndHide(), BwDialogOk);
    EXPECT_FALSE(dialog.isTopLevelPoppedUp());
    EXPECT_FALSE(placed[0].dialog.isShown());
}

// The dialog must notice that its form was destroyed by someone else and drop the pointer. After
// that hide() does nothing harmful and runModal() gives 0 instead of waiting on a widget that is
// gone.
TEST_F(BwDialogBaseTest, AFormDestroyedFromOutsideIsForgotten) {
    CountingDialog dialog;
    build(dialog, BwButtonsOk, 0);
    dialog.show();
    XtDestroyWidget(dialog.formWidget());
    PumpPending();
    EXPECT_EQ(dialog.formWidget(), nullptr);
    dialog.hide();
    EXPECT_FALSE(dialog.isShown());
    EXPECT_EQ(dialog.runModal(), 0);
}

}  // namespace
