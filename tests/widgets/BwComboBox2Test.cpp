// Tests of the combo box on real widgets: what the field shows as entries come and go, the pop-up
// list opened with the arrow or Return and chosen from with real clicks and keys, where it opens,
// Up and Down in the field, the value callback, and the widgets' lifetime.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/Arrays.h"
#include "tests/support/ListEntries.h"
#include "tests/support/XtTestApp.h"
#include "widgets/BwComboBox2.h"
#include "widgets/BwListBox.h"

// X headers last (see widgets/BwX11.h).
#include <X11/extensions/XTest.h>

#include "widgets/BwMotif.h"

namespace {

// Drives a combo box with real clicks and keys and compares the field's text, the selected
// position, the state of the pop-up and the number of value callbacks. Entries carry small
// integers cast to pointers as their items, so a test names an entry by its number and owns no
// data for it. Positions count from 1, and 0 means that nothing is selected. Most tests call
// build(), act, and pump events until the result has arrived. The callback counter belongs to the
// fixture, so expected counts add up through a test unless it sets the counter back.
void* tagOf(int n) { return reinterpret_cast<void*>(static_cast<intptr_t>(n)); }

void countCall(BuComboBox2*, void* data) { ++*static_cast<int*>(data); }

// Reads the text field itself instead of asking the combo box, so a check does not depend on what
// its accessors do with the text. The field returns an allocated copy, which is freed after it
// went into the string.
std::string rawText(Widget field) {
    char* text = XmTextFieldGetString(field);
    std::string result = text;
    XtFree(text);
    return result;
}

// The resource is one byte wide, so it is read into an unsigned char and widened on return; an int
// would not be filled as a whole.
int arrowDirection(const BwComboBox2& combo) {
    unsigned char direction = 0;
    XtVaGetValues(combo.arrowButton, XmNarrowDirection, &direction, nullptr);
    return direction;
}

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

Rect screenRect(Widget widget) {
    Rect r;
    Position x = 0, y = 0;
    XtTranslateCoords(widget, 0, 0, &x, &y);
    Dimension width = 0, height = 0;
    XtVaGetValues(widget, XmNwidth, &width, XmNheight, &height, nullptr);
    r.x = x;
    r.y = y;
    r.width = width;
    r.height = height;
    return r;
}

class BwComboBox2Test : public XtTest {
protected:
    // Stops short of create(), so that a test can still set the label, its gap or other fields
    // before build() makes the widgets.
    void SetUp() override {
        XtTest::SetUp();
        combo = std::make_unique<BwComboBox2>();
        combo->valueCallback = countCall;
        combo->valueData = &calls;
    }

    // The combo box in a 300 × 200 window at (x, y), realised; entries "entry 1" .. "entry n".
    void build(int n, bool editable = false, int x = 0, int y = 0) {
        XtVaSetValues(shell(), XmNx, x, XmNy, y, XmNwidth, 300, XmNheight, 200, nullptr);
        parent = XmCreateForm(shell(), const_cast<char*>("parentForm"), nullptr, 0);
        XtManageChild(parent);
        combo->editable = editable;
        combo->columns = 20;
        BwArgList args;
        args.attachForm("LRT");
        combo->create(parent, "combo", args);
        combo->manage();
        realize();
        for (int i = 1; i <= n; ++i)
            combo->addItem(("entry " + std::to_string(i)).c_str(), tagOf(i));
        PumpPending();
    }

    // The flag is the box's own state, and the window may become viewable later. Clicks into the
    // list need both.
    bool shown() const { return combo->poppedUp && IsWidgetViewable(combo->shell); }

    // A failed ASSERT here leaves this helper and not the calling test.
    void popUpWithArrow() {
        Click(combo->arrowButton);
        ASSERT_TRUE(PumpUntil([&] { return shown(); }));
        PumpPending();
    }

    void clickEntry(int position, unsigned int button = 1) {
        ClickListEntry(combo->list.listWidget(), position, 0, button);
        PumpPending();
    }

    std::unique_ptr<BwComboBox2> combo;
    Widget parent = nullptr;
    int calls = 0;
};

TEST_F(BwComboBox2Test, FirstEntryIsShownAtOnceOnlyInAReadOnlyBox) {
    struct Case {
        const char* label;
        bool editable;
        std::string shown;
        int position;
    } cases[] = {{"read-only", false, "entry 1", 1}, {"editable", true, "", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new box replaces the fixture's, so the callback and its data have to be set again.
        combo = std::make_unique<BwComboBox2>();
        combo->valueCallback = countCall;
        combo->valueData = &calls;
        calls = 0;
        combo->editable = c.editable;
        combo->create(shell(), "combo");
        combo->addItem("entry 1", tagOf(1));
        combo->addItem("entry 2", tagOf(2));
        EXPECT_EQ(rawText(combo->textField), c.shown);
        EXPECT_EQ(combo->selectedPosition, c.position);
        EXPECT_EQ(calls, 0);
        BtDArray<BtStr> texts;
        texts.append(BtStr("x"));
        BtArray<void*> items;
        items.setSize(1);
        items[0] = tagOf(9);
        // Emptied first, so that adding several entries together meets the same rule as adding the
        // first one: the read-only box shows "x", the editable one nothing.
        combo->deleteAllItems();
        combo->addItems(texts, items);
        EXPECT_EQ(rawText(combo->textField), c.editable ? "" : "x");
        EXPECT_EQ(calls, 0);
        XtDestroyWidget(combo->widget());
    }
}

TEST_F(BwComboBox2Test, ChoosingAnEntryShowsItAndCallsBackWhenItChangedOrAlways) {
    for (bool always : {false, true}) {
        SCOPED_TRACE(always ? "always notify" : "notify on change");
        combo->alwaysNotify = always;
        // The widgets are built in the first pass and used again in the second, so alwaysNotify
        // also has to work when changed on a finished box.
        if (parent == nullptr)
            build(3);
        calls = 0;
        // Back to entry 1 without a callback, so that the first click on entry 2 is a change in
        // both passes. The second click on it changes nothing and counts only with alwaysNotify,
        // which makes 1 or 2 calls.
        combo->selectPosition(1, false);

        popUpWithArrow();
        EXPECT_EQ(arrowDirection(*combo), XmARROW_UP);
        clickEntry(2);
        ASSERT_TRUE(PumpUntil([&] { return !combo->poppedUp; }));
        EXPECT_EQ(rawText(combo->textField), "entry 2");
        EXPECT_EQ(combo->selectedPosition, 2);
        EXPECT_EQ(combo->selectedItem(), tagOf(2));
        EXPECT_EQ(calls, 1);

        popUpWithArrow();
        clickEntry(2);
        ASSERT_TRUE(PumpUntil([&] { return !combo->poppedUp; }));
        EXPECT_EQ(calls, always ? 2 : 1);
        EXPECT_FALSE(IsWidgetViewable(combo->shell));
    }
}

TEST_F(BwComboBox2Test, TypingCallsBackForEveryChangeButTextSetByTheProgramDoesNot) {
    build(2, true);
    focus(combo->textField);
    TapKey(XK_a);
    TapKey(XK_b);
    ASSERT_TRUE(PumpUntil([&] { return calls == 2; }));
    EXPECT_EQ(combo->fieldText(), "ab");
    // Neither this nor selectText() with false may count as typing; the pump that follows gives a
    // late callback the chance to show up before the count is checked.
    combo->setFieldText("typed by program  ");
    combo->selectText("entry 2", false);
    PumpPending();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(combo->fieldText(), "entry 2");
    EXPECT_EQ(combo->selectedPosition, 2);
}

TEST_F(BwComboBox2Test, WheelKeepsThePopupOutsideClickClosesItArrowClickTakesTheSelection) {
    build(15, true);
    combo->selectPosition(1, false);
    popUpWithArrow();
    // A wheel step arrives as a press of button 5. It must neither choose the entry under the
    // pointer nor close the list.
    clickEntry(2, Button5);
    PumpPending();
    EXPECT_TRUE(shown());
    EXPECT_EQ(rawText(combo->textField), "entry 1");

    // Far from every window of the program: the grab brings the click to the pop-up all the same.
    const Rect popup = screenRect(combo->shell);
    const int screenWidth = WidthOfScreen(DefaultScreenOfDisplay(display()));
    const int screenHeight = HeightOfScreen(DefaultScreenOfDisplay(display()));
    // The click goes 5 pixels from the screen's corner, so a pop-up that ends more than 10 pixels
    // before both edges cannot be under it.
    ASSERT_LT(popup.x + popup.width, screenWidth - 10);
    ASSERT_LT(popup.y + popup.height, screenHeight - 10);
    XTestFakeMotionEvent(display(), DefaultScreen(display()), screenWidth - 5, screenHeight - 5, CurrentTime);
    ClickHere(display());
    ASSERT_TRUE(PumpUntil([&] { return !combo->poppedUp; }));
    EXPECT_EQ(rawText(combo->textField), "entry 1");
    EXPECT_EQ(calls, 0);

    popUpWithArrow();
    // Selects in the list without closing it. The field follows when the arrow is clicked, which
    // takes the list's selection and counts one call, whereas the click outside dropped the list
    // without a choice.
    BwListBoxSelectPos(combo->list.handler.box, 3, 0);
    Click(combo->arrowButton);
    ASSERT_TRUE(PumpUntil([&] { return !combo->poppedUp; }));
    EXPECT_EQ(rawText(combo->textField), "entry 3");
    EXPECT_EQ(combo->selectedPosition, 3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(arrowDirection(*combo), XmARROW_DOWN);

    // After the arrow closed it, the first click of the next pop-up still chooses.
    focus(combo->textField);
    TapKey(XK_Return);
    ASSERT_TRUE(PumpUntil([&] { return shown(); }));
    clickEntry(4);
    ASSERT_TRUE(PumpUntil([&] { return !combo->poppedUp; }));
    EXPECT_EQ(rawText(combo->textField), "entry 4");
    EXPECT_EQ(calls, 2);
}

TEST_F(BwComboBox2Test, PopupOpensBelowTheFieldOrAboveItNearTheBottomOfTheScreen) {
    const int screenHeight = HeightOfScreen(DefaultScreenOfDisplay(display()));
    build(12, false, 20, 0);
    struct Case {
        const char* label;
        // The lower window starts 40 pixels above the end of the screen, too close for a list of
        // 12 entries to open below the field.
        int windowY;
        bool above;
    } cases[] = {{"top of the screen", 0, false}, {"bottom of the screen", screenHeight - 40, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        XtVaSetValues(shell(), XmNy, c.windowY, nullptr);
        // The pop-up is placed by the field's position on the screen, so the window has to have
        // arrived before the list is opened.
        ASSERT_TRUE(PumpUntil([&] { return screenRect(shell()).y == c.windowY; }));
        popUpWithArrow();
        const Rect field = screenRect(combo->textField);
        const Rect popup = screenRect(combo->shell);
        const Rect inner = screenRect(combo->innerForm);
        // The list reaches 4 pixels further left than the field and is 4 wider than the inner
        // form, so its right end is at field.x + inner.width: a field at 24 and a form of 200 give
        // a list from 20 to 224.
        EXPECT_EQ(popup.x, field.x - 4);
        EXPECT_EQ(popup.width, inner.width + 4);
        const int expectedY = c.above ? field.y - popup.height : field.y + field.height;
        EXPECT_EQ(popup.y, expectedY);
        combo->popDown();
        PumpPending();
        EXPECT_FALSE(combo->poppedUp);
        EXPECT_FALSE(IsWidgetViewable(combo->shell));
    }

    // Moving the window while the list is up (as a window manager would) carries the list along.
    popUpWithArrow();
    // The window is still at the bottom of the screen, where the list opened above the field. At y
    // = 100 it is expected below, so the side is chosen anew and the list is not just shifted
    // along.
    XMoveWindow(display(), XtWindow(shell()), 20, 100);
    EXPECT_TRUE(PumpUntil([&] {
        const Rect field = screenRect(combo->textField);
        return field.y >= 100 && screenRect(combo->shell).y == field.y + field.height;
    }));
}

TEST_F(BwComboBox2Test, UpAndDownInTheFieldStepThroughTheEntriesAndStopAtTheEnds) {
    build(3);
    focus(combo->textField);
    TapKey(XK_Up);
    PumpPending();
    EXPECT_EQ(combo->selectedPosition, 1);
    EXPECT_EQ(calls, 0);
    TapKey(XK_Down);
    ASSERT_TRUE(PumpUntil([&] { return calls == 1; }));
    EXPECT_EQ(rawText(combo->textField), "entry 2");
    TapKey(XK_KP_Down);
    ASSERT_TRUE(PumpUntil([&] { return calls == 2; }));
    TapKey(XK_Down);
    PumpPending();
    EXPECT_EQ(combo->selectedPosition, 3);
    EXPECT_EQ(rawText(combo->textField), "entry 3");
    EXPECT_EQ(calls, 2);

    // Turning the arrow off also stops the keys in the field from stepping.
    combo->setArrowSensitive(false);
    TapKey(XK_Up);
    PumpPending();
    EXPECT_EQ(combo->selectedPosition, 3);

    // Nothing shown: Up has nothing to step from.
    combo->setArrowSensitive(true);
    // The list's selection and the box's own position are both cleared, so that neither gives Up a
    // place to start from.
    XmListDeselectAllItems(combo->list.listWidget());
    combo->selectedPosition = 0;
    TapKey(XK_Up);
    PumpPending();
    EXPECT_EQ(combo->selectedPosition, 0);
    EXPECT_EQ(calls, 2);
}

// Six entries with entry 4 shown. Deleting two from entry 1 moves it to position 2; three from
// entry 3 take it away, which gives 0 and an empty field. Nine from entry 5 stop at the end of the
// list, and a count of 0 still deletes entry 2, so entry 4 moves to 3.
TEST_F(BwComboBox2Test, DeletingEntriesKeepsTheShownPositionOnTheShownEntry) {
    struct Case {
        const char* label;
        int first;
        int count;
        int position;
        std::string shown;
    } cases[] = {
        {"two before the shown one", 1, 2, 2, "entry 4"},
        {"the shown one among them", 3, 3, 0, ""},
        {"after the shown one", 5, 9, 4, "entry 4"},
        {"a count below one deletes one", 2, 0, 3, "entry 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (parent == nullptr)
            build(0);
        combo->deleteAllItems();
        for (int i = 1; i <= 6; ++i)
            combo->addItem(("entry " + std::to_string(i)).c_str(), tagOf(i));
        combo->selectItem(tagOf(4), false);
        combo->deleteItems(tagOf(c.first), c.count);
        EXPECT_EQ(combo->selectedPosition, c.position);
        EXPECT_EQ(rawText(combo->textField), c.shown);
        if (c.position > 0) {
            EXPECT_EQ(combo->itemAt(combo->selectedPosition), tagOf(4));
        }
    }

    combo->deleteAllItems();
    combo->addItem("a", tagOf(1));
    combo->addItem("b", tagOf(2));
    combo->deleteItem(tagOf(1));
    // The shown entry is gone, and the remaining "b" does not take its place, although a read-only
    // box shows the first entry added to it.
    EXPECT_EQ(combo->selectedPosition, 0);
    EXPECT_EQ(rawText(combo->textField), "");
    combo->deleteItem(tagOf(2));
    // The types follow the resources: XmNcolumns is a short and XmNmaxLength an int.
    short fieldColumns = 0;
    int maxLength = 0;
    XtVaGetValues(combo->textField, XmNcolumns, &fieldColumns, XmNmaxLength, &maxLength, nullptr);
    EXPECT_EQ(fieldColumns, 1);
    EXPECT_EQ(maxLength, 1);
    EXPECT_EQ(combo->columns, 1);
    EXPECT_EQ(combo->itemCount(), 0);
}

TEST_F(BwComboBox2Test, AnEditableBoxEmptiedAndRefilledTakesWholeWordsAgain) {
    build(1, true);
    short columnsBefore = 0;
    int maxLengthBefore = 0;
    XtVaGetValues(combo->textField, XmNcolumns, &columnsBefore, XmNmaxLength, &maxLengthBefore, nullptr);
    ASSERT_EQ(columnsBefore, 20);
    ASSERT_GT(maxLengthBefore, 5);
    // Deleting the last entry shrinks the field to one column, the state from which both ways of
    // adding have to recover.
    combo->deleteItem(tagOf(1));
    ASSERT_EQ(combo->columns, 1);

    const struct {
        const char* label;
        bool several;
    } refills[] = {{"one entry added", false}, {"entries added together", true}};
    for (const auto& r : refills) {
        SCOPED_TRACE(r.label);
        if (r.several) {
            // Deletes the entry added by the case before, so the order of the two cases matters.
            combo->deleteItem(tagOf(2));
            ASSERT_EQ(combo->columns, 1);
            BtDArray<BtStr> texts;
            texts.append("entry 3");
            texts.append("entry 4");
            combo->addItems(texts, arrayOf<void*>({tagOf(3), tagOf(4)}));
        } else {
            combo->addItem("entry 2", tagOf(2));
        }
        short fieldColumns = 0;
        int maxLength = 0;
        XtVaGetValues(combo->textField, XmNcolumns, &fieldColumns, XmNmaxLength, &maxLength, nullptr);
        EXPECT_EQ(fieldColumns, columnsBefore);
        EXPECT_EQ(maxLength, maxLengthBefore);
        EXPECT_EQ(combo->columns, 20);

        combo->setFieldText("");
        focus(combo->textField);
        // Typing five letters tests the length limit in use: a field still limited to one
        // character would stop at "h".
        for (KeySym key : {XK_h, XK_e, XK_l, XK_l, XK_o})
            TapKey(key);
        EXPECT_TRUE(PumpUntil([&] { return combo->fieldText() == "hello"; })) << combo->fieldText().cStr();
    }
}

TEST_F(BwComboBox2Test, ReturnOpensTheListAndReturnInTheListChooses) {
    build(4, true);
    combo->selectPosition(1, false);
    focus(combo->textField);
    TapKey(XK_Return);
    ASSERT_TRUE(PumpUntil([&] { return shown(); }));
    // Moves the selection in the list while the field stays as it is; the keypad's Enter then
    // takes entry 3 and closes the list.
    BwListBoxSelectPos(combo->list.handler.box, 3, 0);
    TapKey(XK_Escape);
    // Gives Esc time to act, since a check made at once would pass even if the key closed the
    // list.
    PumpPending();
    EXPECT_TRUE(shown());
    TapKey(XK_KP_Enter);
    ASSERT_TRUE(PumpUntil([&] { return !combo->poppedUp; }));
    EXPECT_EQ(rawText(combo->textField), "entry 3");
    EXPECT_EQ(calls, 1);
}

TEST_F(BwComboBox2Test, ProgramChoicesAndEntryEditsKeepTheFieldInStep) {
    build(3);
    // true asks for the callback, which comes only on a change: entry 1 to 2 counts one, the same
    // entry again none, and the move to entry 3 passes false.
    combo->selectItem(tagOf(2), true);
    EXPECT_EQ(calls, 1);
    combo->selectItem(tagOf(2), true);
    EXPECT_EQ(calls, 1);
    combo->selectItem(tagOf(3), false);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(combo->text(), "entry 3");
    combo->setItemText(tagOf(3), "renamed");
    EXPECT_EQ(rawText(combo->textField), "renamed");
    EXPECT_TRUE(combo->textExists("renamed"));
    EXPECT_FALSE(combo->textExists("entry 3"));
    // Exchanges the item behind the entry and leaves the entry at position 3.
    combo->replaceItem(tagOf(3), tagOf(7));
    EXPECT_TRUE(combo->contains(tagOf(7)));
    EXPECT_EQ(combo->itemPosition(tagOf(7)), 3);
    // An unknown text leaves the result to the list's selection: with entry 3 selected there the
    // position stays 3, and after the list is cleared the same call gives 0.
    combo->selectText("no such entry", false);
    EXPECT_EQ(combo->selectedPosition, 3);
    XmListDeselectAllItems(combo->list.listWidget());
    combo->selectText("no such entry", false);
    EXPECT_EQ(combo->selectedPosition, 0);
    EXPECT_FALSE(combo->hasSelection());
    EXPECT_EQ(calls, 1);
}

TEST_F(BwComboBox2Test, TheLabelSitsLeftOfTheFieldAtItsGap) {
    combo->label = "Dir History";
    combo->labelGap = 7;
    build(1);
    ASSERT_TRUE(combo->hasLabel());
    const Rect label = screenRect(combo->labelWidget);
    const Rect inner = screenRect(combo->innerForm);
    // The gap is measured from the label's right end to the form that holds the field, not to the
    // field itself.
    EXPECT_EQ(inner.x, label.x + label.width + 7);
    combo->setLabel("Other");
    XmString text = nullptr;
    XtVaGetValues(combo->labelWidget, XmNlabelString, &text, nullptr);
    // The string and its plain form are two separate allocations: the first goes to XmStringFree,
    // the second to XtFree.
    char* plain = static_cast<char*>(XmStringUnparse(text, nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT, nullptr, 0,
                                                     XmOUTPUT_ALL));
    EXPECT_STREQ(plain, "Other");
    XtFree(plain);
    XmStringFree(text);
}

TEST_F(BwComboBox2Test, WidgetsDestroyedWhileThePopupIsUpLeaveTheBoxSafeToDelete) {
    build(3);
    popUpWithArrow();
    // Destroys the widgets under the box while its list holds the grab. The object stays and has
    // to notice the loss, so created() is false before it is deleted.
    XtDestroyWidget(parent);
    parent = nullptr;
    PumpPending();
    EXPECT_FALSE(combo->created());
    combo.reset();
    // The grab went with the widgets: a click elsewhere reaches its window again.
    PumpPending();
}

}  // namespace
