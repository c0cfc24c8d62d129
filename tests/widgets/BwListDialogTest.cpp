// Tests of the list dialog on real widgets: its layout with and without the extra area and the
// separator, the list through the neutral interface, hiding with the pattern dialog open, the
// standard actions and the window manager's resize functions.
#include <gtest/gtest.h>

#include "tests/support/DialogTest.h"
#include "widgets/BwListDialog.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

#include <Xm/MwmUtil.h>

namespace {

// XtVaGetValues writes as many bytes as the resource has, so the field types must match the
// resources: an attachment is an unsigned char and an offset an int.
struct Attachment {
    unsigned char kind;
    Widget widget;
    int offset;
};

Attachment bottomOf(Widget widget) {
    Attachment a{0, nullptr, 0};
    XtVaGetValues(widget, XmNbottomAttachment, &a.kind, XmNbottomWidget, &a.widget, XmNbottomOffset, &a.offset,
                  nullptr);
    return a;
}

// A global because the hook is a plain function. The test that uses it sets it back to 0 first.
int okHookCalls = 0;

int countOk(BwListDialog* dialog, void*) {
    ++okHookCalls;
    dialog->hide();
    return 1;
}

class BwListDialogTest : public DialogTest {};

// The widgets form a chain from the list through the extra area and the separator to the form's
// bottom edge. A part that is switched off drops out, and its upper neighbour attaches to the next
// one.
TEST_F(BwListDialogTest, TheListSitsAboveTheExtraAreaAndTheSeparator) {
    const struct {
        const char* label;
        bool extraArea;
        bool separator;
        // This is the gap between the list and the extra area. Without an extra area it plays no
        // part above the separator: the default case sets 10 and still expects 5.
        short bottomOffset;
    } cases[] = {
        {"defaults", false, true, 10},
        {"extra area and separator", true, true, 10},
        {"extra area, other gap", true, true, 3},
        {"extra area without separator", true, false, 10},
        {"neither", false, false, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        BwListDialog dialog;
        // The options are set before create(), which builds the widgets from them.
        dialog.withExtraArea = c.extraArea;
        dialog.withSeparator = c.separator;
        dialog.listBottomOffset = c.bottomOffset;
        dialog.create(parent, "hostListDialog");
        Widget child = dialog.childAreaWidget();
        // XtNameToWidget returns null when there is no such widget, which is how a separator that
        // was switched off is recognised.
        Widget list = XtNameToWidget(child, "list");
        Widget separator = XtNameToWidget(child, "separator");
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list, dialog.list()->widget());
        EXPECT_TRUE(XtIsManaged(list));
        EXPECT_EQ(separator != nullptr, c.separator);
        EXPECT_EQ(dialog.extraArea != nullptr, c.extraArea);
        if (separator != nullptr) {
            unsigned char orientation = 0;
            XtVaGetValues(separator, XmNorientation, &orientation, nullptr);
            EXPECT_EQ(orientation, XmHORIZONTAL);
            const Attachment a = bottomOf(separator);
            EXPECT_EQ(a.kind, XmATTACH_FORM);
            EXPECT_EQ(a.offset, 5);
        }
        const Attachment listBottom = bottomOf(list);
        if (c.extraArea) {
            EXPECT_STREQ(XtName(dialog.extraArea), "childArea");
            EXPECT_EQ(XtParent(dialog.extraArea), child);
            EXPECT_EQ(listBottom.kind, XmATTACH_WIDGET);
            EXPECT_EQ(listBottom.widget, dialog.extraArea);
            // With a gap of 3 the list ends 3 above the extra area, while the area stays 5 above
            // the separator and the separator 5 above the form's edge.
            EXPECT_EQ(listBottom.offset, c.bottomOffset);
            const Attachment area = bottomOf(dialog.extraArea);
            EXPECT_EQ(area.kind, c.separator ? XmATTACH_WIDGET : XmATTACH_FORM);
            if (c.separator) {
                EXPECT_EQ(area.widget, separator);
                EXPECT_EQ(area.offset, 5);
            }
        } else if (c.separator) {
            EXPECT_EQ(listBottom.kind, XmATTACH_WIDGET);
            EXPECT_EQ(listBottom.widget, separator);
            EXPECT_EQ(listBottom.offset, 5);
        } else {
            EXPECT_EQ(listBottom.kind, XmATTACH_FORM);
        }
        EXPECT_EQ(dialog.widget(), dialog.formWidget());
    }
}

TEST_F(BwListDialogTest, TheListIsUsedThroughTheNeutralInterfaceAndOkRunsTheHook) {
    okHookCalls = 0;
    BwListDialog dialog;
    dialog.listControl.setTitle("Hosts");
    dialog.setButtons(BwButtonsOkCancel);
    dialog.setOkHook(countOk);
    dialog.create(parent, "hostListDialog");
    // From here on the list is filled and the dialog shown through the base class alone. The
    // buttons and the shell are still reached through the concrete dialog.
    BuListDialog& neutral = dialog;
    // The addresses of these variables serve as item pointers, and their values don't matter. They
    // must differ so that selecting "beta" can be told from "alpha".
    int first = 0, second = 0;
    neutral.list()->addItem("alpha", &first);
    neutral.list()->addItem("beta", &second);
    neutral.list()->selectItem(&second, false);
    const BuListDialog& constant = dialog;
    EXPECT_EQ(constant.list()->itemCount(), 2);
    EXPECT_EQ(constant.list()->selectedItem(), &second);

    neutral.show();
    // A window becomes viewable only after the X server has handled the map request, so events are
    // pumped before a click is sent to the button.
    ASSERT_TRUE(PumpUntil([&] { return IsWidgetViewable(dialog.okButton()); }));
    clickSettled(dialog.okButton());
    ASSERT_TRUE(PumpUntil([&] { return okHookCalls == 1; }));
    EXPECT_FALSE(dialog.isShown());

    // Without hooks Cancel hides, and so does the window manager's close.
    dialog.setOkHook(nullptr);
    neutral.show();
    ASSERT_TRUE(PumpUntil([&] { return IsWidgetViewable(dialog.cancelButton()); }));
    clickSettled(dialog.cancelButton());
    ASSERT_TRUE(PumpUntil([&] { return !dialog.isShown(); }));
    neutral.show();
    ASSERT_TRUE(PumpUntil([&] { return IsWidgetViewable(dialog.formWidget()); }));
    // The close request reaches the client as a message to the shell, so the result has to be
    // awaited in the event loop like a click.
    SendDeleteWindow(dialog.shellWidget());
    ASSERT_TRUE(PumpUntil([&] { return !dialog.isShown(); }));
    EXPECT_EQ(okHookCalls, 1);
}

TEST_F(BwListDialogTest, HidingTheDialogHidesTheOpenPatternDialogToo) {
    BwListDialog dialog;
    dialog.listControl.selectionPolicy = BuListMultipleSelect;
    dialog.listControl.setTitle("Hosts");
    // The title's options, like those of the dialog, are set before create(). The pattern dialog
    // checked below is a member of the title.
    dialog.listControl.title.hasControls = true;
    dialog.listControl.title.hasPatternButton = true;
    dialog.create(parent, "hostListDialog");
    dialog.show();
    BwPatternDialog& pattern = dialog.listControl.title.patternDialog;
    // The pattern dialog must already have its widgets here, before it has been shown for the
    // first time.
    ASSERT_NE(pattern.formWidget(), nullptr);
    pattern.show();
    ASSERT_TRUE(PumpUntil([&] { return IsWidgetViewable(pattern.formWidget()); }));
    dialog.hide();
    // Both flags must change within hide() itself. The window disappears only after the server's
    // events have been handled, so that check pumps.
    EXPECT_FALSE(pattern.isShown());
    EXPECT_FALSE(dialog.isShown());
    EXPECT_TRUE(PumpUntil([&] { return !IsWidgetViewable(pattern.formWidget()); }));
}

TEST_F(BwListDialogTest, TheWindowManagerMayResizeAndMaximiseIt) {
    BwListDialog dialog;
    dialog.create(parent, "hostListDialog");
    int functions = 0;
    XtVaGetValues(dialog.shellWidget(), XmNmwmFunctions, &functions, nullptr);
    // The functions are listed one by one (not "all but"), resizing and maximising among them.
    EXPECT_EQ(functions & MWM_FUNC_ALL, 0);
    // When MWM_FUNC_ALL is set, the other bits name functions to take away. These two bits mean
    // "allowed" only because of the check before them.
    EXPECT_NE(functions & MWM_FUNC_RESIZE, 0);
    EXPECT_NE(functions & MWM_FUNC_MAXIMIZE, 0);
    unsigned char policy = 0;
    XtVaGetValues(dialog.formWidget(), XmNresizePolicy, &policy, nullptr);
    // Under XmRESIZE_NONE the form does not change its own size when its children ask for more or
    // less room, so the size the user gave the window stays.
    EXPECT_EQ(policy, XmRESIZE_NONE);

    // Growing the window grows the list with it.
    dialog.show();
    ASSERT_TRUE(PumpUntil([&] { return IsWidgetViewable(dialog.listControl.listWidget()); }));
    // Layout events that are still waiting could change the width after it was measured, so they
    // are handled before "before" is taken.
    PumpPending();
    Dimension before = 0, after = 0;
    BwGetSize(dialog.list()->widget(), &before, nullptr);
    Dimension shellWidth = 0;
    BwGetSize(dialog.shellWidget(), &shellWidth, nullptr);
    // Just the width grows, and the list must receive all of the 100 extra pixels, not a share of
    // them.
    XtVaSetValues(dialog.shellWidget(), XmNwidth, shellWidth + 100, nullptr);
    // The condition measures "after" anew on each pass, so a failure message shows the last width
    // that was reached.
    EXPECT_TRUE(PumpUntil([&] {
        BwGetSize(dialog.list()->widget(), &after, nullptr);
        return after == before + 100;
    })) << before << " -> " << after;
}

}  // namespace
