// Tests of the list title bar on a real list: the title label, the order of its controls, "U",
// and selection by pattern through the "S" dialog under multiple and browse selection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ListEntries.h"
#include "tests/support/ListInspect.h"
#include "tests/support/MessageBoxes.h"
#include "tests/support/XtTestApp.h"
#include "toolkit/BtFunctionBase.h"
#include "widgets/BwEvents.h"
#include "widgets/BwList.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

namespace {

// Both callbacks append to the same vector, so comparing the log with a literal list checks the
// order and the number of notifications together.
struct Calls {
    std::vector<std::string> log;
};

void onSelection(BwList*, void* data) { static_cast<Calls*>(data)->log.push_back("selection"); }
void onDeselect(BwList*, void* data) { static_cast<Calls*>(data)->log.push_back("deselect"); }

// Returns the neighbour and writes the attachment type through the pointer. Both are constraint
// resources of a form, so the widget must be a child of one. Xt leaves the variables untouched for
// resources it does not know, which is why right starts as null.
Widget rightWidget(Widget widget, unsigned char* attachment) {
    Widget right = nullptr;
    XtVaGetValues(widget, XmNrightAttachment, attachment, XmNrightWidget, &right, nullptr);
    return right;
}

// gtest makes a new fixture for each test, so the log and both counters start empty. Tests that
// need a working list call show() once and then apply() as often as they like.
class BwListTitleTest : public XtTest {
protected:
    void SetUp() override {
        XtTest::SetUp();
        XtVaSetValues(shell(), XmNx, 0, XmNy, 0, XmNwidth, 320, XmNheight, 420, nullptr);
        parent = XmCreateForm(shell(), const_cast<char*>("parentForm"), nullptr, 0);
        XtManageChild(parent);
    }

    // A list with "U", "S" and "All" and the given entries, shown.
    // Attached to every side, the list shows as many entries as the window's height allows.
    void show(BwList& list, int policy, const std::vector<const char*>& texts, const char* sides = "LRTB") {
        // The policy and the title flags are set before create(), because the title widgets are
        // made there from these values.
        list.selectionPolicy = policy;
        list.setTitle("Cameras");
        list.title.hasControls = true;
        list.title.hasUnselectButton = true;
        list.title.hasPatternButton = true;
        list.title.hasAllToggle = true;
        // Browse and multiple selection report through the same function, so the log reads
        // "selection" under either policy.
        list.browseSelectCallback = onSelection;
        list.browseSelectData = &calls;
        list.multipleSelectCallback = onSelection;
        list.multipleSelectData = &calls;
        list.deselectCallback = onDeselect;
        list.deselectData = &calls;
        BwArgList args;
        args.attachForm(sides);
        list.create(parent, "list", args);
        list.setManaged(true);
        realize();
        int n = 0;
        // Entries are numbered from 1 in the order of the texts, so tag(5) names the fifth text
        // and the positions expected from ListSelection() use the same numbers.
        for (const char* text : texts)
            list.addItem(text, tag(++n));
    }
    // Opens "S", types the pattern (partial matches off) and presses Apply.
    void apply(BwList& list, const char* pattern) {
        // The dialog is opened, and partial matching switched off, only when it is not up yet.
        // Later calls in the same test reuse the open dialog and just replace its text.
        BwPatternDialog& dialog = list.title.patternDialog;
        if (!dialog.isShown()) {
            Click(XtNameToWidget(list.title.controlForm, "sBtn"));
            // A failed ASSERT leaves only this helper, not the calling test, which goes on to its
            // own checks.
            ASSERT_TRUE(PumpUntil([&] { return IsWidgetViewable(dialog.patternText); }));
            BwSetToggleQuietly(dialog.matchSubstringsToggle, 0);
        }
        XmTextFieldSetString(dialog.patternText, const_cast<char*>(pattern));
        const int before = ++applies;
        Widget applyButton = XtNameToWidget(dialog.childAreaWidget(), "*applyBtn");
        BwFlushDisplay(app(), applyButton);
        // Cleared right before the click, so the log holds only what Apply itself causes and not
        // the preparation done by the test.
        calls.log.clear();
        appliedCount = 0;
        // Xt runs callbacks in the order they were added, so countApply comes after those the
        // button already has. Once the count is 1 they have returned, even if one of them waited
        // for a message box.
        XtAddCallback(applyButton, XmNactivateCallback, countApply, this);
        Click(applyButton);
        // EXPECT instead of ASSERT lets the removal below run after a timeout too.
        EXPECT_TRUE(PumpUntil([&] { return appliedCount == 1; })) << "apply " << before;
        // Xt removes the entry only if both the procedure and the client data match. If it stayed,
        // the next click would raise the count from 0 to 2 and the wait for exactly 1 would fail.
        XtRemoveCallback(applyButton, XmNactivateCallback, countApply, this);
    }
    // Xt callbacks are plain functions, so the fixture travels as client data.
    static void countApply(Widget, XtPointer clientData, XtPointer) {
        ++static_cast<BwListTitleTest*>(clientData)->appliedCount;
    }

    Widget parent = nullptr;
    Calls calls;
    int applies = 0;
    int appliedCount = 0;
};

// An empty string still gets a label, a null pointer gets none, and the controls do not depend on
// either.
TEST_F(BwListTitleTest, TheTitleLabelIsMadeForAnyTextButTheNullString) {
    const struct {
        const char* label;
        const char* title;
        bool controls;
    } cases[] = {{"empty title", "", false}, {"null title with controls", nullptr, true}, {"a title", "Hosts", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        BwList list;
        list.setTitle(c.title);
        list.title.hasControls = c.controls;
        list.title.hasUnselectButton = c.controls;
        list.create(parent, "list");
        ASSERT_NE(list.title.form, nullptr);
        EXPECT_EQ(list.title.titleLabel != nullptr, c.title != nullptr);
        if (list.title.titleLabel != nullptr) {
            EXPECT_EQ(LabelText(list.title.titleLabel), c.title);
            unsigned char attachment = 0;
            Widget right = rightWidget(list.title.titleLabel, &attachment);
            // With controls the label ends at the control form; without them its right side stays
            // unattached.
            EXPECT_EQ(attachment, c.controls ? XmATTACH_WIDGET : XmATTACH_NONE);
            if (c.controls) {
                EXPECT_EQ(right, list.title.controlForm);
            }
            // A title set after creation has to reach the existing label.
            list.setTitle("Changed");
            EXPECT_EQ(LabelText(list.title.titleLabel), "Changed");
        }
        EXPECT_EQ(list.title.controlForm != nullptr, c.controls);
        // Every pass builds its list in the same parent form, so the widget is removed before the
        // next one is created.
        XtDestroyWidget(list.widget());
    }
}

TEST_F(BwListTitleTest, TheControlsLineUpFromTheRightEdge) {
    BwList list;
    // The callable type is written for a plain function pointer, so the captureless lambda is
    // first converted to one.
    void (*ignore)(int) = [](int) {};
    BtFunctionBase<void(int)>::FunctionObjectCallable<void (*)(int)> help(ignore);
    // Help is set before show() because show() creates the title bar.
    BwSetTitleHelp(list.title, "Help", &help, "More about the cameras");
    show(list, BuListMultipleSelect, {"a"});
    Widget form = list.title.controlForm;
    EXPECT_STREQ(XtName(form), "selUnselForm");
    Widget u = XtNameToWidget(form, "uBtn");
    Widget s = XtNameToWidget(form, "sBtn");
    Widget all = list.title.allToggle;
    Widget helpButton = XtNameToWidget(form, "helpBtn");
    ASSERT_NE(u, nullptr);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(helpButton, nullptr);
    EXPECT_STREQ(XtName(all), "allToggle");
    EXPECT_EQ(LabelText(all), "All");
    unsigned char attachment = 0;
    // Each control is attached to the one on its right. U touches the form's edge and so has no
    // neighbour, then follow S, All and Help; on screen this reads Help, All, S, U from left to
    // right.
    EXPECT_EQ(rightWidget(u, &attachment), nullptr);
    EXPECT_EQ(attachment, XmATTACH_FORM);
    EXPECT_EQ(rightWidget(s, &attachment), u);
    EXPECT_EQ(rightWidget(all, &attachment), s);
    EXPECT_EQ(attachment, XmATTACH_WIDGET);
    EXPECT_EQ(rightWidget(helpButton, &attachment), all);
    // Starts as True so that the check fails if the resource is not read.
    Boolean indicator = True;
    XtVaGetValues(all, XmNindicatorOn, &indicator, nullptr);
    EXPECT_FALSE(indicator);
    EXPECT_STREQ(XtName(list.title.patternDialog.formWidget()), "patternDialog");
    EXPECT_STREQ(list.title.patternDialog.title(), "Select");
    EXPECT_EQ(XtNameToWidget(list.title.patternDialog.childAreaWidget(), "*patternLabel"), nullptr);
}

TEST_F(BwListTitleTest, UnselectClearsTheSelectionWithNotification) {
    BwList list;
    show(list, BuListMultipleSelect, {"a", "b", "c"});
    Widget u = XtNameToWidget(list.title.controlForm, "uBtn");
    // With nothing selected the click must stay silent. Pending events are handled first, since an
    // empty log would prove nothing before the click is processed.
    Click(u);
    PumpPending();
    EXPECT_TRUE(calls.log.empty()) << "nothing to clear: nothing is called";
    // The log is not cleared after this, so the exact comparison below also shows that selecting
    // with false notifies nobody.
    list.selectItem(tag(2), false);
    Click(u);
    ASSERT_TRUE(PumpUntil([&] { return !list.hasSelection(); }));
    EXPECT_EQ(calls.log, (std::vector<std::string>{"deselect", "selection"}));
}

TEST_F(BwListTitleTest, AMultipleSelectionTakesEveryMatchWhateverTheCase) {
    BwList list;
    show(list, BuListMultipleSelect, {"cam1 left", "Cam2 right", "floor", "CAM3", "acam", "b1", "11"});
    // Patterns must cover the whole text: "c*" takes entries 1, 2 and 4 but not "acam".
    // "[[:alpha:]]1" takes "b1" but not "11", while "\w1" takes both. Ignoring case by changing
    // the pattern's letters would break the last two, as \W means the opposite of \w.
    const struct {
        const char* label;
        const char* pattern;
        std::vector<int> selection;
    } cases[] = {
        {"a lower-case letter and a star", "c*", {1, 2, 4}},
        {"upper case matches lower", "FLO*", {3}},
        {"a question mark", "b?", {6}},
        {"a character class keeps its meaning", "[[:alpha:]]1", {6}},
        {"an escaped word class keeps its meaning", "\\w1", {6, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Entry 5, "acam", matches none of the patterns, so there is always an old selection that
        // has to go.
        list.selectItem(tag(5), false);
        apply(list, c.pattern);
        EXPECT_EQ(ListSelection(list.listWidget()), c.selection);
        EXPECT_EQ(calls.log, (std::vector<std::string>{"deselect", "selection"}))
            << "the old selection goes quietly, the new one is notified";
    }
}

TEST_F(BwListTitleTest, ABrowseSelectionWalksThroughTheMatches) {
    BwList list;
    // Three rows, with the bottom side left unattached so that the window's height does not
    // stretch the list. The scrolling check below counts on exactly three.
    list.visibleItemCount = 3;
    show(list, BuListBrowseSelect, {"a", "cam2", "b", "c", "cam5", "d", "cam7", "e"}, "LRT");
    ASSERT_EQ(BwListBoxGetVisibleItemCount(list.handler.box), 3);
    // "CAM*" matches entries 2, 5 and 7. From 5 the search goes on to 7, and from 7 it wraps to 2.
    // Entry 4 is no match, so the search starts over at 2 instead of taking the following match 5.
    const struct {
        const char* label;
        int selected;
        int expected;
    } cases[] = {
        {"nothing selected: the first match", 0, 2},
        {"a match selected: the next", 5, 7},
        {"the last match selected: the first", 7, 2},
        {"no match selected: the first", 4, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        list.deselectAll(false);
        if (c.selected != 0)
            list.selectItem(tag(c.selected), false);
        // Scrolling back to the top puts entry 7 outside the visible rows 1 to 3, so the search
        // has to scroll to show it.
        XmListSetPos(list.listWidget(), 1);
        apply(list, "CAM*");
        EXPECT_EQ(ListSelection(list.listWidget()), std::vector<int>{c.expected});
        // Unlike a multiple selection, a browse selection reports no deselect when the selected
        // entry is replaced.
        EXPECT_EQ(calls.log, std::vector<std::string>{"selection"});
        const int top = BwListBoxGetTopPos(list.handler.box);
        // The visible rows are top to top + 2, so for entry 7 the top may be 5, 6 or 7.
        EXPECT_LE(top, c.expected);
        EXPECT_GT(top + 3, c.expected) << "the selection is scrolled into view";
    }
}

TEST_F(BwListTitleTest, APatternWithoutMatchesClearsTheSelectionAndABrokenOneIsReported) {
    BwList list;
    show(list, BuListMultipleSelect, {"cam1", "cam2", "floor"});
    list.selectItem(tag(3), false);
    apply(list, "x*");
    EXPECT_FALSE(list.hasSelection());
    EXPECT_EQ(calls.log, (std::vector<std::string>{"deselect", "selection"}));

    // This selection must survive both broken patterns, so the loop does not set it again.
    list.selectItem(tag(1), false);
    const struct {
        const char* label;
        const char* pattern;
    } broken[] = {{"an open bracket", "cam["}, {"an unknown class", "[[:nothing:]]"}};
    for (const auto& c : broken) {
        SCOPED_TRACE(c.label);
        std::string shown;
        Widget over = list.title.patternDialog.formWidget();
        // Set up before apply(), because the error box waits for an answer while Apply is being
        // handled.
        ModalAnswerer answerer([over] { return FindMessageBox(over, "errorMessageBox"); },
                               [&shown](Widget box) {
                                   shown = MessageBoxText(box);
                                   Click(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON));
                               });
        apply(list, c.pattern);
        EXPECT_TRUE(answerer.answered());
        EXPECT_EQ(shown, "Invalid pattern.");
        EXPECT_EQ(ListSelection(list.listWidget()), std::vector<int>{1});
        EXPECT_TRUE(calls.log.empty());
    }
}

}  // namespace
