// Tests of the list control on real widgets: its layout, selection by real clicks under each
// policy and the callbacks it makes, the buttons that follow the selection, the move button,
// the default action, scrolling, item help and the widgets' lifetime.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ListEntries.h"
#include "tests/support/ListInspect.h"
#include "tests/support/MessageBoxes.h"
#include "tests/support/XtTestApp.h"
#include "widgets/BwBubbleHelp.h"
#include "widgets/BwList.h"
#include "widgets/BwStyle.h"
#include "widgets/BwXmStr.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

namespace {

std::string textOf(int n) { return "entry " + std::to_string(n); }

// What the list's callbacks were called with, in order.
struct Calls {
    std::vector<std::string> log;
    bool sensitive = false;
    // The answer of moveState(): 0 leaves only the up arrow on, 1 only the down arrow, 2 both, and
    // 3 switches the whole pair off.
    int moveState = 2;
    bool canMove = true;
};

// A callback is not told which slot it was called from, so each name gets a function of its own.
// The name is a template argument, which a string literal cannot be; that is why the names below
// are constexpr arrays.
template <const char* kName>
void record(BwList*, void* data) {
    static_cast<Calls*>(data)->log.push_back(kName);
}
constexpr char kBrowse[] = "browse";
constexpr char kSingle[] = "single";
constexpr char kMultiple[] = "multiple";
constexpr char kExtended[] = "extended";
constexpr char kDeselect[] = "deselect";
constexpr char kDefault[] = "default";
constexpr char kFirst[] = "first";
constexpr char kSecond[] = "second";
constexpr char kThird[] = "third";

bool bySensitivity(BwList*, void* data) { return static_cast<Calls*>(data)->sensitive; }
int moveState(BwList*, void* data) { return static_cast<Calls*>(data)->moveState; }
bool canMove(BwList*, void* data, int) { return static_cast<Calls*>(data)->canMove; }
// Direction 0 is up and anything else is logged as down.
void afterMove(BwList*, void* data, int direction) {
    static_cast<Calls*>(data)->log.push_back(direction == 0 ? "after up" : "after down");
}
// It only logs and leaves the entries where they are, so a test can tell that the built-in swap
// did not run.
void ownMove(BwList*, void* data, int direction) {
    static_cast<Calls*>(data)->log.push_back(direction == 0 ? "own up" : "own down");
}

// Motif puts a scrolled list inside a scrolled window, and it is that window, not the list, that
// carries the attachments to its neighbours.
Widget scrolledWindowOf(const BwList& list) { return XtParent(list.listWidget()); }

// Reads the widget's own flag. XtIsSensitive would also look at the ancestors and report an arrow
// as off whenever the form around the pair is off, hiding whether the arrow itself was changed.
bool sensitiveFlag(Widget widget) {
    Boolean sensitive = False;
    XtVaGetValues(widget, XmNsensitive, &sensitive, nullptr);
    return sensitive != False;
}

struct Attachment {
    unsigned char kind = 0;
    Widget widget = nullptr;
    int offset = 0;
};

// Neighbour and offset are filled in only for top and bottom; the sides are asked for their kind
// alone, and any name not listed reads the right side.
Attachment attachment(Widget widget, const char* side) {
    Attachment a;
    const std::string s = side;
    if (s == "top")
        XtVaGetValues(widget, XmNtopAttachment, &a.kind, XmNtopWidget, &a.widget, XmNtopOffset, &a.offset, nullptr);
    else if (s == "bottom")
        XtVaGetValues(widget, XmNbottomAttachment, &a.kind, XmNbottomWidget, &a.widget, XmNbottomOffset, &a.offset,
                      nullptr);
    else if (s == "left")
        XtVaGetValues(widget, XmNleftAttachment, &a.kind, nullptr);
    else
        XtVaGetValues(widget, XmNrightAttachment, &a.kind, nullptr);
    return a;
}

class BwListTest : public XtTest {
protected:
    void SetUp() override {
        XtTest::SetUp();
        XtVaSetValues(shell(), XmNx, 0, XmNy, 0, XmNwidth, 320, XmNheight, 420, nullptr);
        parent = XmCreateForm(shell(), const_cast<char*>("parentForm"), nullptr, 0);
        XtManageChild(parent);
    }
    void TearDown() override {
        // The compact setting belongs to no single list, so it is put back here, where it is
        // reached even when a test stops at a failed assertion.
        BwSetCompactSpacing(0);
        XtTest::TearDown();
    }

    // Creates the list attached to the sides of the parent, shows it and realises the window.
    // Attached to every side, the list shows as many entries as the window's height allows.
    void show(BwList& list, const char* sides = "LRTB") {
        BwArgList args;
        args.attachForm(sides);
        list.create(parent, "list", args);
        // create() leaves the form unmanaged, so nothing would appear without this.
        list.setManaged(true);
        // The window is realised once. A list shown later in the same test is realised by Xt when
        // it is managed under the realised parent.
        if (!XtIsRealized(shell()))
            realize();
        // Clicks and pointer moves go to real places on the screen, so they must wait until the
        // list can be seen.
        ASSERT_TRUE(PumpUntil([&] { return IsWidgetViewable(list.listWidget()); }));
        // Double clicks are asked for by the one test that makes them: quick clicks in a row
        // must not count as one.
        XtVaSetValues(list.listWidget(), XmNdoubleClickInterval, doubleClickInterval, nullptr);
    }
    // In an empty list entry n gets position n, the item of n and the text "entry n". Many
    // expectations rest on these three agreeing.
    static void fill(BwList& list, int n) {
        for (int i = 1; i <= n; ++i)
            list.addItem(textOf(i).c_str(), tag(i));
    }
    // The slots share one log, so a callback of the wrong kind or in the wrong order shows up as
    // well as a missing one.
    static void listen(BwList& list, Calls& calls) {
        list.browseSelectCallback = record<kBrowse>;
        list.browseSelectData = &calls;
        list.singleSelectCallback = record<kSingle>;
        list.singleSelectData = &calls;
        list.multipleSelectCallback = record<kMultiple>;
        list.multipleSelectData = &calls;
        list.extendedSelectCallback = record<kExtended>;
        list.extendedSelectData = &calls;
        list.deselectCallback = record<kDeselect>;
        list.deselectData = &calls;
    }
    // Clicks the entry and waits until the selection is what is expected.
    static void clickTo(BwList& list, int position, unsigned int modifiers, const std::vector<int>& expected) {
        ClickListEntry(list.listWidget(), position, modifiers);
        EXPECT_TRUE(PumpUntil([&] { return ListSelection(list.listWidget()) == expected; }))
            << "click on " << position;
        // Handles whatever is still queued, so that a second callback for the same click would be
        // in the log before the caller reads it.
        PumpPending();
    }

    Widget parent = nullptr;
    int doubleClickInterval = 0;
};

TEST_F(BwListTest, TheListHangsBetweenTitleChildAreaAndButtonsWithTheStyleGaps) {
    const struct {
        const char* label;
        int compact;
        bool full;
        short titleGap;
        short childGap;
        short buttonsGap;
    } cases[] = {
        {"bare", 0, false, 5, 10, 10},
        {"full", 0, true, 5, 10, 10},
        {"full, compact spacing", 1, true, 2, 5, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The gaps already have their values when the list is constructed, so the spacing has to
        // be chosen before that.
        BwSetCompactSpacing(c.compact);
        BwList list;
        EXPECT_EQ(list.titleGap, c.titleGap);
        EXPECT_EQ(list.childAreaGap, c.childGap);
        EXPECT_EQ(list.buttonsGap, c.buttonsGap);
        if (c.full) {
            list.setTitle("Cameras");
            // Title, child area and button are asked for before create(), which builds a part only
            // if it is wanted; the bare case checks that the others stay null.
            list.hasChildArea = true;
            list.addButton("Remove", nullptr, nullptr, 1, false);
        }
        BwArgList args;
        args.attachForm("LRTB");
        list.create(parent, "list", args);
        // From the inside out the widgets are list, scrolled window, innerForm and the control's
        // own form.
        Widget window = scrolledWindowOf(list);
        Widget inner = XtParent(window);
        EXPECT_STREQ(XtName(inner), "innerForm");
        EXPECT_EQ(XtParent(inner), list.widget());
        EXPECT_FALSE(XtIsManaged(list.widget()));
        EXPECT_STREQ(XtName(list.listWidget()), "scrolledList");
        EXPECT_EQ(attachment(window, "left").kind, XmATTACH_FORM);
        EXPECT_EQ(attachment(window, "right").kind, XmATTACH_FORM);
        const Attachment top = attachment(window, "top");
        const Attachment bottom = attachment(window, "bottom");
        if (!c.full) {
            EXPECT_EQ(top.kind, XmATTACH_FORM);
            EXPECT_EQ(bottom.kind, XmATTACH_FORM);
            EXPECT_EQ(list.title.form, nullptr);
            EXPECT_EQ(list.buttons.form, nullptr);
            EXPECT_EQ(list.childArea, nullptr);
            // Without title, child area and buttons there is no further neighbour to check: the
            // scrolled window reaches the form at both ends.
            continue;
        }
        EXPECT_STREQ(XtName(list.title.form), "listTitle");
        EXPECT_STREQ(XtName(list.buttons.form), "btnForm");
        EXPECT_STREQ(XtName(list.childArea), "childArea");
        // The chain runs downwards from the title to the scrolled window, the child area, the
        // buttons and the form's edge. In the full case its gaps are 5, 10 and 10, with compact
        // spacing 2, 5 and 5.
        EXPECT_EQ(top.kind, XmATTACH_WIDGET);
        EXPECT_EQ(top.widget, list.title.form);
        EXPECT_EQ(top.offset, c.titleGap);
        EXPECT_EQ(bottom.widget, list.childArea);
        EXPECT_EQ(bottom.offset, c.childGap);
        const Attachment childBottom = attachment(list.childArea, "bottom");
        EXPECT_EQ(childBottom.widget, list.buttons.form);
        EXPECT_EQ(childBottom.offset, c.buttonsGap);
        EXPECT_EQ(attachment(list.buttons.form, "bottom").kind, XmATTACH_FORM);
    }
}

TEST_F(BwListTest, SizingEntriesAreGoneAfterCreateButTheWidthStays) {
    const struct {
        const char* label;
        int sizingChars;
    } cases[] = {{"empty sizing text", 0}, {"forty characters", 40}};
    Dimension widths[2] = {0, 0};
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        BwList list;
        list.sizingChars = c.sizingChars;
        list.visibleItemCount = 10;
        list.create(parent, "list");
        // The count is checked both at the control and in the handler's box, since a sizing entry
        // left in either would shift later positions.
        EXPECT_EQ(list.itemCount(), 0);
        EXPECT_EQ(list.handler.box->count, 0);
        int visible = 0;
        XtVaGetValues(list.listWidget(), XmNvisibleItemCount, &visible, nullptr);
        EXPECT_EQ(visible, 10);
        // The first real entry has to be the widget's only text, which a leftover sizing entry
        // would spoil.
        list.addItem("a", tag(1));
        EXPECT_EQ(ListTexts(list.listWidget()), std::vector<std::string>{"a"});
        BwGetSize(list.listWidget(), &widths[i++], nullptr);
    }
    EXPECT_GT(widths[1], widths[0]) << "forty sizing characters make a wider list";
}

TEST_F(BwListTest, ClicksSelectUnderEachPolicyAndCallTheirCallbacks) {
    const struct {
        const char* label;
        int policy;
        // One click with its modifiers and the whole selection expected after it. Steps build on
        // each other within a case.
        struct Step {
            int position;
            unsigned int modifiers;
            std::vector<int> selection;
        };
        std::vector<Step> steps;
        const char* callback;
    } cases[] = {
        {"browse", BuListBrowseSelect, {{3, 0, {3}}, {5, 0, {5}}}, kBrowse},
        {"single", BuListSingleSelect, {{2, 0, {2}}, {2, 0, {}}}, kSingle},
        {"multiple", BuListMultipleSelect, {{2, 0, {2}}, {4, 0, {2, 4}}, {2, 0, {4}}}, kMultiple},
        {"extended", BuListExtendedSelect,
         {{2, 0, {2}}, {4, ShiftMask, {2, 3, 4}}, {6, ControlMask, {2, 3, 4, 6}}, {1, 0, {1}}},
         kExtended},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        BwList list;
        Calls calls;
        listen(list, calls);
        list.selectionPolicy = c.policy;
        // The all toggle is used below and exists only if both flags are set before the list is
        // created.
        list.title.hasControls = true;
        list.title.hasAllToggle = true;
        show(list);
        fill(list, 8);
        std::vector<std::string> expected;
        for (const auto& step : c.steps) {
            // The toggle is switched on again before each click, without its callback running, so
            // the log holds nothing but the clicks.
            BwSetToggleQuietly(list.title.allToggle, 1);
            clickTo(list, step.position, step.modifiers, step.selection);
            expected.push_back(c.callback);
            // Only policies that can hold several entries take back "all" on a click. Browse and
            // single leave the toggle as it was.
            const bool clearsToggle = c.policy == BuListMultipleSelect || c.policy == BuListExtendedSelect;
            EXPECT_EQ(BwToggleIsSet(list.title.allToggle), clearsToggle ? 0 : 1);
        }
        EXPECT_EQ(calls.log, expected);
        // The form is destroyed while the control still exists; the control must forget its
        // widgets, or its destructor would deal with dead ones.
        XtDestroyWidget(list.widget());
        EXPECT_EQ(list.widget(), nullptr);
    }
}

TEST_F(BwListTest, DeselectingCallsTheDeselectCallbackAndWithNotifyThePolicyCallback) {
    BwList list;
    Calls calls;
    listen(list, calls);
    show(list);
    fill(list, 4);
    // Selecting with false logs nothing, so the deselect callback is the only entry expected.
    list.selectItem(tag(2), false);
    list.deselectAll(false);
    EXPECT_EQ(calls.log, std::vector<std::string>{kDeselect});
    EXPECT_FALSE(list.hasSelection());
    calls.log.clear();
    list.selectItem(tag(2), false);
    list.deselectAll(true);
    // Browse notifies only with a selection: a notification without one calls nothing more.
    EXPECT_EQ(calls.log, (std::vector<std::string>{kDeselect, kBrowse}));
    calls.log.clear();
    // Runs the widget's browse callbacks by hand with no selection and null call data. The control
    // must neither pass the call on nor depend on the data.
    XtCallCallbacks(list.listWidget(), XmNbrowseSelectionCallback, nullptr);
    EXPECT_TRUE(calls.log.empty());
}

TEST_F(BwListTest, SelectingAllCallsTheMultipleCallbackOnceAndAClickClearsTheAllToggle) {
    BwList list;
    Calls calls;
    listen(list, calls);
    list.selectionPolicy = BuListMultipleSelect;
    list.title.hasControls = true;
    list.title.hasAllToggle = true;
    show(list);
    fill(list, 5);
    Click(list.title.allToggle);
    ASSERT_TRUE(PumpUntil([&] { return list.selectedCount() == 5; }));
    // One call for the whole selection, not one for each of the five entries.
    EXPECT_EQ(calls.log, std::vector<std::string>{kMultiple});
    EXPECT_EQ(BwToggleIsSet(list.title.allToggle), 1);
    EXPECT_EQ(list.selectedPositions().size, 5);
    // Under the multiple policy a click on a selected entry takes it out, so the toggle no longer
    // tells the truth and goes off.
    clickTo(list, 3, 0, {1, 2, 4, 5});
    EXPECT_EQ(BwToggleIsSet(list.title.allToggle), 0);
    // Switching the toggle off leaves the selection alone.
    Click(list.title.allToggle);
    // Each wait lets one change of the toggle arrive before the next click. Switching it on has
    // selected entry 3 again, which is why five are left after it is switched off.
    ASSERT_TRUE(PumpUntil([&] { return BwToggleIsSet(list.title.allToggle) == 1; }));
    Click(list.title.allToggle);
    ASSERT_TRUE(PumpUntil([&] { return BwToggleIsSet(list.title.allToggle) == 0; }));
    EXPECT_EQ(list.selectedCount(), 5);

    BwList browse;
    Calls browseCalls;
    listen(browse, browseCalls);
    browse.create(parent, "browse");
    fill(browse, 3);
    // This list is created but never shown, so its log can only come from the call itself.
    browse.selectAll();
    EXPECT_TRUE(browseCalls.log.empty()) << "browse lists are not told of selectAll";
}

TEST_F(BwListTest, ButtonsFollowTheSelectionAndTheirCallbacks) {
    BwList list;
    Calls calls;
    // The number is the button's mode: 0 is left alone, 1 is on while something is selected, and 2
    // asks a callback.
    list.addButton("Fixed", nullptr, nullptr, 0, false);
    list.addButton("Selection", nullptr, nullptr, 1, false);
    list.buttons.addCallbackButton("By Callback", nullptr, bySensitivity, &calls, false);
    list.addButton("No Callback", nullptr, nullptr, 2, false);
    show(list);
    Widget fixed = list.buttons.buttonList[0]->pushButton;
    Widget selection = list.buttons.buttonList[1]->pushButton;
    Widget byCallback = list.buttons.buttonList[2]->pushButton;
    Widget noCallback = list.buttons.buttonList[3]->pushButton;
    // Switched off by hand: an update that touched mode 0 would switch it on again and be noticed.
    XtSetSensitive(fixed, False);
    list.updateButtons();
    EXPECT_FALSE(sensitiveFlag(fixed)) << "the area never touches a fixed button";
    EXPECT_FALSE(sensitiveFlag(selection));
    EXPECT_FALSE(sensitiveFlag(byCallback));
    EXPECT_FALSE(sensitiveFlag(noCallback));

    fill(list, 3);
    clickTo(list, 2, 0, {2});
    EXPECT_TRUE(sensitiveFlag(selection));
    // Changing the answer does nothing by itself. A button sees it at the next update, which is
    // how the test tells addItem from addItems.
    calls.sensitive = true;
    list.addItem("more", tag(9));
    EXPECT_FALSE(sensitiveFlag(byCallback)) << "addItem does not update the buttons";
    BtDArray<BtStr> texts;
    texts.resize(1);
    texts[0] = "last";
    BtArray<void*> items;
    items.setSize(1);
    items[0] = tag(10);
    list.addItems(texts, items);
    EXPECT_TRUE(sensitiveFlag(byCallback)) << "addItems does";
    EXPECT_FALSE(sensitiveFlag(noCallback)) << "a mode-2 button without a callback stays off";
    // Deselecting updates the buttons too, so the one that follows the selection goes off without
    // an explicit call.
    list.deselectAll(false);
    EXPECT_FALSE(sensitiveFlag(selection));
    EXPECT_FALSE(sensitiveFlag(fixed));
}

TEST_F(BwListTest, ButtonsAreNamedByPlaceAndSpreadInRows) {
    const struct {
        const char* label;
        bool rowBreak;
    } cases[] = {{"one row", false}, {"a row break before the third", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        BwList list;
        list.addButton("Add", nullptr, nullptr, 0, false);
        list.addButton("Remove", nullptr, nullptr, 0, false);
        if (c.rowBreak)
            list.buttons.addRowBreak();
        list.addButton("Up", nullptr, nullptr, 0, false);
        // The hidden button takes the next number, button3. A row break takes none, so the third
        // button is button2 in both cases.
        list.buttons.addHiddenButton();
        show(list);
        PumpPending();
        Widget hidden = XtNameToWidget(list.buttons.form, "button3");
        ASSERT_NE(hidden, nullptr);
        EXPECT_EQ(LabelText(hidden), "X");
        EXPECT_FALSE(IsWidgetViewable(hidden)) << "a hidden button keeps its place unseen";
        Widget b[3];
        for (int i = 0; i < 3; ++i) {
            b[i] = XtNameToWidget(list.buttons.form, ("button" + std::to_string(i)).c_str());
            ASSERT_NE(b[i], nullptr);
        }
        Dimension w0 = 0, w1 = 0, w2 = 0;
        BwGetSize(b[0], &w0, nullptr);
        BwGetSize(b[1], &w1, nullptr);
        BwGetSize(b[2], &w2, nullptr);
        // The texts differ in length, yet the buttons share one width.
        EXPECT_EQ(w0, w1);
        EXPECT_EQ(w1, w2);
        Position x0 = 0, x1 = 0, x2 = 0, y0 = 0, y2 = 0;
        XtVaGetValues(b[0], XmNx, &x0, XmNy, &y0, nullptr);
        XtVaGetValues(b[1], XmNx, &x1, nullptr);
        XtVaGetValues(b[2], XmNx, &x2, XmNy, &y2, nullptr);
        EXPECT_GT(x0, 0) << "spread across the form, not packed at its edge";
        EXPECT_GT(x1, x0);
        EXPECT_EQ(attachment(b[0], "top").kind, XmATTACH_FORM);
        EXPECT_EQ(attachment(b[1], "top").kind, XmATTACH_FORM);
        const Attachment third = attachment(b[2], "top");
        // A new row hangs below a button of the row before, here the second one, at the distance
        // given by rowSpacing. The hidden button follows the third into that row.
        if (c.rowBreak) {
            EXPECT_EQ(third.kind, XmATTACH_WIDGET);
            EXPECT_EQ(third.widget, b[1]);
            EXPECT_EQ(third.offset, list.buttons.rowSpacing);
            EXPECT_GT(y2, y0) << "the second row lies below the first";
            Position hiddenX = 0, hiddenY = 0;
            XtVaGetValues(hidden, XmNx, &hiddenX, XmNy, &hiddenY, nullptr);
            EXPECT_EQ(hiddenY, y2);
            EXPECT_GT(hiddenX, x2) << "the second row is spread on its own";
        } else {
            EXPECT_EQ(third.kind, XmATTACH_FORM);
            EXPECT_GT(x2, x1);
        }
        // The next case builds buttons with the same names in the same window, so this form has to
        // go first.
        XtDestroyWidget(list.widget());
    }
}

TEST_F(BwListTest, ADoubleClickActivatesTheSensitiveDefaultButtonsThenTheDefaultCallback) {
    BwList list;
    Calls calls;
    // The last argument makes a button a default one. Third is not, so it may be logged only when
    // it is clicked itself.
    list.addButton("First", record<kFirst>, &calls, 0, true);
    list.addButton("Second", record<kSecond>, &calls, 0, true);
    list.addButton("Third", record<kThird>, &calls, 0, false);
    list.buttons.defaultCallback = record<kDefault>;
    list.buttons.defaultData = &calls;
    // Has to be set before show(), which hands it to the widget. Five seconds are ample for both
    // clicks even on a slow machine.
    doubleClickInterval = 5000;
    show(list);
    fill(list, 3);
    // Second is a default button too, but an insensitive one is passed over.
    XtSetSensitive(list.buttons.buttonList[1]->pushButton, False);
    ClickListEntry(list.listWidget(), 2);
    // The pointer has not moved, so this click completes the double click on entry 2.
    ClickHere(display());
    ASSERT_TRUE(PumpUntil([&] { return !calls.log.empty(); }));
    // The wait ends at the first entry in the log. The rest is let in here, so a call from Second
    // or Third would be seen.
    PumpPending();
    EXPECT_EQ(calls.log, (std::vector<std::string>{kFirst, kDefault}));
    Click(list.buttons.buttonList[2]->pushButton);
    ASSERT_TRUE(PumpUntil([&] { return calls.log.size() == 3; }));
    EXPECT_EQ(calls.log.back(), kThird);
}

TEST_F(BwListTest, TheMoveButtonSwapsWithTheNeighbourAndKeepsTheEntryInView) {
    BwList list;
    Calls calls;
    list.visibleItemCount = 10;
    list.buttons.setMoveButton("Move", afterMove, &calls, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    // Not attached at the bottom, the list keeps its ten visible entries instead of growing with
    // the window. The expected top positions rest on that.
    show(list, "LRT");
    fill(list, 30);
    ASSERT_TRUE(list.buttons.hasMoveButton());
    Widget up = list.buttons.moveButton.upButton;
    Widget down = list.buttons.moveButton.downButton;
    EXPECT_STREQ(XtName(list.buttons.moveButton.form), "moveButton");
    EXPECT_EQ(XtNameToWidget(list.buttons.form, "moveButton.outerForm.innerForm.incBtn"), up);
    list.updateButtons();
    EXPECT_FALSE(XtIsSensitive(up)) << "without a selection the move button is off";

    const struct {
        const char* label;
        int top;
        int selected;
        Widget arrow;
        int newSelected;
        int newTop;
        std::vector<std::string> log;
    } cases[] = {
        {"the first entry up: nothing", 1, 1, up, 1, 1, {}},
        {"the last entry down: nothing", 21, 30, down, 30, 21, {}},
        {"the top entry up scrolls", 5, 5, up, 4, 4, {"after up"}},
        {"the bottom entry down scrolls", 5, 14, down, 15, 6, {"after down"}},
        {"inside the view", 5, 8, down, 9, 5, {"after down"}},
    };
    // The cases share one list and their moves add up, so texts are compared with a copy taken
    // just before the click.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        calls.log.clear();
        XmListSetPos(list.listWidget(), c.top);
        BtArray<int> one;
        one.setSize(1);
        one[0] = c.selected;
        list.selectPositions(one, false);
        // The arrows stay on at both ends of the list; there a click simply moves nothing.
        ASSERT_TRUE(XtIsSensitive(c.arrow));
        const std::vector<std::string> textsBefore = ListTexts(list.listWidget());
        Click(c.arrow);
        // A move that does nothing gives no sign to wait for, so in those cases only pending
        // events are handled.
        if (!c.log.empty()) {
            ASSERT_TRUE(PumpUntil([&] { return calls.log.size() == c.log.size(); }));
        }
        PumpPending();
        EXPECT_EQ(calls.log, c.log);
        EXPECT_EQ(ListSelection(list.listWidget()), std::vector<int>{c.newSelected});
        EXPECT_EQ(BwListBoxGetTopPos(list.handler.box), c.newTop);
        std::vector<std::string> expected = textsBefore;
        // When nothing moves both indexes are the same, and the swap leaves the expected texts
        // unchanged.
        std::swap(expected[static_cast<size_t>(c.selected - 1)], expected[static_cast<size_t>(c.newSelected - 1)]);
        EXPECT_EQ(ListTexts(list.listWidget()), expected);
        // This works because no case starts at a position an earlier one disturbed, so the item
        // there still has its position's number. A new case has to keep to that.
        EXPECT_EQ(untag(list.handler.box->items[c.newSelected - 1]), c.selected) << "the item moved with its text";
    }
}

TEST_F(BwListTest, MoveCallbacksDecideTheStateAndMayRefuseOrTakeOverTheMove) {
    BwList list;
    Calls calls;
    // Callback and data alternate: after the move, permission, state and the move itself.
    list.buttons.setMoveButton("Move", afterMove, &calls, canMove, &calls, moveState, &calls, ownMove, &calls);
    show(list);
    fill(list, 5);
    BwArrowPair& pair = list.buttons.moveButton;
    const struct {
        int state;
        bool pair;
        bool up;
        bool down;
    } states[] = {{0, true, true, false}, {1, true, false, true}, {2, true, true, true}};
    for (const auto& s : states) {
        SCOPED_TRACE(s.state);
        calls.moveState = s.state;
        list.updateButtons();
        EXPECT_EQ(sensitiveFlag(pair.form), s.pair);
        EXPECT_EQ(sensitiveFlag(pair.upButton), s.up);
        EXPECT_EQ(sensitiveFlag(pair.downButton), s.down);
    }
    // Only the form around the arrows goes off. The arrows keep the flags that state 2 gave them,
    // which sensitiveFlag() can read separately.
    calls.moveState = 3;
    list.updateButtons();
    EXPECT_FALSE(sensitiveFlag(pair.form));
    EXPECT_TRUE(sensitiveFlag(pair.upButton)) << "state 3 leaves the arrows alone";
    EXPECT_TRUE(sensitiveFlag(pair.downButton));
    // The pair has to be on again before the up arrow can be clicked.
    calls.moveState = 2;
    list.updateButtons();

    list.selectItem(tag(3), false);
    Click(pair.upButton);
    ASSERT_TRUE(PumpUntil([&] { return calls.log.size() == 2; }));
    // The own move runs first, and the callback after the move still follows it.
    EXPECT_EQ(calls.log, (std::vector<std::string>{"own up", "after up"}));
    EXPECT_EQ(ListTexts(list.listWidget())[2], textOf(3)) << "the own move replaces the swap";
    calls.log.clear();
    calls.canMove = false;
    // The state changes without an update, so the form can only go off if the refused move itself
    // brings the button up to date.
    calls.moveState = 3;
    list.buttons.move(BuListMoveDown);
    EXPECT_TRUE(calls.log.empty()) << "a refused move calls nothing";
    EXPECT_FALSE(sensitiveFlag(pair.form)) << "but the move button is brought up to date";
}

TEST_F(BwListTest, ShowingTheSelectionScrollsOnlyWhenAnEntryIsOutOfView) {
    BwList list;
    list.visibleItemCount = 10;
    list.selectionPolicy = BuListMultipleSelect;
    show(list, "LRT");
    fill(list, 40);
    const struct {
        const char* label;
        int top;
        int position;
        int newTop;
    } cases[] = {
        {"in view", 5, 9, 5},
        {"above", 20, 3, 3},
        {"below", 1, 25, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        XmListSetPos(list.listWidget(), c.top);
        list.makePositionVisible(c.position);
        EXPECT_EQ(BwListBoxGetTopPos(list.handler.box), c.newTop);
    }
    BtArray<int> both;
    both.setSize(2);
    both[0] = 12;
    both[1] = 30;
    list.selectPositions(both, false);
    // Both entries are out of view from here. Showing 30 gives top 21, and showing 12 afterwards
    // pulls the top back to 12, so 30 is out of view again.
    XmListSetPos(list.listWidget(), 1);
    list.showSelection();
    EXPECT_EQ(BwListBoxGetTopPos(list.handler.box), 12) << "the last, then the first selected entry in view";
    list.makeItemVisible(tag(40));
    // Entry 40 lies below the view of 12 to 21 and becomes its last line, hence 31.
    EXPECT_EQ(BwListBoxGetTopPos(list.handler.box), 31);
}

TEST_F(BwListTest, TheWheelScrollsTheList) {
    BwList list;
    list.visibleItemCount = 10;
    show(list, "LRT");
    fill(list, 100);
    int x = 0, y = 0;
    ASSERT_TRUE(ListEntryCentre(list.listWidget(), 3, &x, &y));
    // Wheel events go to the window under the pointer, so the pointer has to be over the list
    // first.
    MovePointer(list.listWidget(), x, y);
    // X reports the wheel as buttons, 5 for down and 4 for up. How far one turn scrolls is left
    // open, so only the direction is checked.
    ClickHere(display(), Button5);
    ASSERT_TRUE(PumpUntil([&] { return BwListBoxGetTopPos(list.handler.box) > 1; }));
    const int scrolled = BwListBoxGetTopPos(list.handler.box);
    ClickHere(display(), Button4);
    EXPECT_TRUE(PumpUntil([&] { return BwListBoxGetTopPos(list.handler.box) < scrolled; }));
}

TEST_F(BwListTest, ItemHelpShowsTheFullTextOfTheEntryUnderThePointer) {
    BwList list;
    // Has to be set before the list is created, since the help shell is expected to exist right
    // after show().
    list.itemBubbles = true;
    list.visibleItemCount = 10;
    show(list, "LRT");
    fill(list, 3);
    list.setItemText(tag(2), "a rather long entry that a narrow list cuts off", false);
    ASSERT_NE(list.itemBubble.help.shell, nullptr);
    EXPECT_STREQ(XtName(list.itemBubble.help.shell), "itemBubble");
    int x = 0, y = 0;
    ASSERT_TRUE(ListEntryCentre(list.listWidget(), 2, &x, &y));
    MovePointer(list.listWidget(), x, y);
    ASSERT_TRUE(PumpUntil([&] { return list.itemBubble.help.text == "a rather long entry that a narrow list cuts off"; }));
    ASSERT_TRUE(ListEntryCentre(list.listWidget(), 3, &x, &y));
    int entryHeight = 0;
    {
        int x1 = 0, y1 = 0;
        ListEntryCentre(list.listWidget(), 2, &x1, &y1);
        // The difference between the centres of entries 3 and 2 is the height of one entry.
        entryHeight = y - y1;
    }
    // Three heights below entry 3 is the sixth line: still inside a list of ten lines, but without
    // an entry.
    MovePointer(list.listWidget(), x, y + 3 * entryHeight);
    EXPECT_TRUE(PumpUntil([&] { return list.itemBubble.help.text == ""; })) << "below the last entry: no text";
    // Coming back from the empty part has to bring the text back.
    MovePointer(list.listWidget(), x, y);
    EXPECT_TRUE(PumpUntil([&] { return list.itemBubble.help.text == textOf(3).c_str(); }));
}

TEST_F(BwListTest, DestroyingTheFormEmptiesTheButtonArea) {
    Calls calls;
    {
        BwList list;
        list.addButton("Remove", record<kFirst>, &calls, 1, false);
        list.buttons.setMoveButton("Move", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        show(list);
        fill(list, 3);
        // The form goes while the control lives on. The button area must drop its buttons and its
        // move button, or later calls would use destroyed widgets.
        XtDestroyWidget(list.widget());
        EXPECT_EQ(list.widget(), nullptr);
        EXPECT_EQ(list.buttons.buttonList.count, 0);
        EXPECT_EQ(list.buttons.form, nullptr);
        EXPECT_FALSE(list.buttons.withMoveButton);
        EXPECT_FALSE(list.buttons.hasMoveButton());
    }
    // A list that still has its widgets takes them with it.
    {
        BwList list;
        list.addButton("Remove", record<kFirst>, &calls, 1, false);
        list.itemBubbles = true;
        // Created but never managed. The form can still be found by name under the parent, so the
        // last check really tells whether the destructor removed it.
        list.create(parent, "second");
        fill(list, 2);
        EXPECT_NE(XtNameToWidget(parent, "second"), nullptr);
    }
    EXPECT_EQ(XtNameToWidget(parent, "second"), nullptr);
}

TEST_F(BwListTest, MouseButtonThreePopsUpTheListMenu) {
    BwList list;
    show(list);
    fill(list, 3);
    Widget menu = list.createPopupMenu(BwArgList());
    EXPECT_EQ(list.popupMenu, menu);
    EXPECT_STREQ(XtName(menu), "popupMenu");
    XtManageChild(XmCreatePushButton(menu, const_cast<char*>("rename"), nullptr, 0));
    ClickListEntry(list.listWidget(), 2, 0, Button3);
    EXPECT_TRUE(PumpUntil([&] { return XtIsManaged(menu); }));
    // An open popup menu holds a grab, so it is taken down before the next click is made.
    XtUnmanageChild(menu);
    PumpPending();
    // This only detaches the menu. The widget itself stays, which is why it can still be asked
    // below whether it is managed.
    list.setPopupMenu(nullptr);
    EXPECT_EQ(list.popupMenu, nullptr);
    ClickListEntry(list.listWidget(), 2, 0, Button3);
    PumpPending();
    EXPECT_FALSE(XtIsManaged(menu)) << "without a menu button 3 does nothing";
}

TEST_F(BwListTest, ThePolicyChangesAfterCreateAndEntriesReadBack) {
    BwList list;
    show(list);
    fill(list, 4);
    // The change has to reach both the widget and the handler, so each is asked.
    list.setSelectionPolicy(BuListExtendedSelect);
    unsigned char policy = 0;
    XtVaGetValues(list.listWidget(), XmNselectionPolicy, &policy, nullptr);
    EXPECT_EQ(policy, XmEXTENDED_SELECT);
    EXPECT_EQ(list.handler.policy, XmEXTENDED_SELECT);
    // 7 is outside the known policies and has to fall back to browse, replacing the extended
    // policy set before.
    list.setSelectionPolicy(7);
    XtVaGetValues(list.listWidget(), XmNselectionPolicy, &policy, nullptr);
    EXPECT_EQ(policy, XmBROWSE_SELECT) << "an unknown policy is browse";

    // Inserted in front, entry 9 moves the others down, giving 9, 1, 2, 3, 4. Deleting the
    // selected 3 leaves 9, 1, 2, 4, so the last text is "entry 4".
    list.insertItem("entry 9", tag(9), 1);
    EXPECT_EQ(list.itemCount(), 5);
    EXPECT_TRUE(list.containsItem(tag(9)));
    EXPECT_EQ(list.itemText(tag(9)), "entry 9");
    list.selectItem(tag(3), false);
    EXPECT_EQ(untag(list.selectedItem()), 3);
    const BtDArray<BtStr> selectedTexts = list.selectedTexts();
    ASSERT_EQ(selectedTexts.size, 1);
    EXPECT_EQ(selectedTexts[0], "entry 3");
    list.deleteSelected();
    EXPECT_FALSE(list.containsItem(tag(3)));
    const BtDArray<BtStr> texts = list.itemTexts();
    ASSERT_EQ(texts.size, 4);
    EXPECT_EQ(texts[0], "entry 9");
    EXPECT_EQ(texts[3], "entry 4");
    // Handing the list its own items empties it, and it can be filled again afterwards.
    list.deleteItems(list.items());
    EXPECT_EQ(list.itemCount(), 0);
    fill(list, 2);
    list.deleteAllItems();
    EXPECT_EQ(list.itemCount(), 0);
    EXPECT_EQ(list.verticalScrollBar() != nullptr, true);
}

TEST_F(BwListTest, OperationsOnTheListWidgetBeforeCreateEndTheProcess) {
    // The call ends its process, so it runs in a child, and the message tells the intended end
    // from any other crash.
    EXPECT_TRUE(AbortedWith(RunInPlainChild([] { BwList().makePositionVisible(1); }), "has not been created"));
    EXPECT_TRUE(AbortedWith(RunInPlainChild([] { BwList().verticalScrollBar(); }), "has not been created"));
    EXPECT_TRUE(AbortedWith(RunInPlainChild([] { BwList().createPopupMenu(BwArgList()); }), "has not been created"));
    // A menu handed over before create would never pop up: keeping it is refused as loudly.
    EXPECT_TRUE(AbortedWith(RunInDisplayChild([](DisplayChild& child) {
                                BwList().setPopupMenu(XmCreatePopupMenu(child.shell, const_cast<char*>("menu"),
                                                                        nullptr, 0));
                            }),
                            "has not been created"));
}

}  // namespace
