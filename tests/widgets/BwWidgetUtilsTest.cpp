// Tests of the widget utilities: lookup by name, values, labels, creation, geometry, menus,
// protocols, wheel scrolling and row runs.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "toolkit/BtDArray.h"
#include "tests/support/ShownCursor.h"
#include "tests/support/XtTestApp.h"
#include "widgets/BwCreateWidget.h"
#include "widgets/BwIntRanges.h"
#include "widgets/BwWheelScroll.h"
#include "widgets/BwWidgetUtils.h"
#include "widgets/BwXmStr.h"

namespace {

class BwWidgetUtilsTest : public XtTest {
protected:
    void SetUp() override {
        XtTest::SetUp();
        form = BwCreateManagedWidget(XmCreateForm, shell(), "mainForm");
    }

    // Xt hands out a copy of the label's compound string, which the caller frees. The text is
    // converted first, because the compound string is gone afterwards.
    std::string labelOf(Widget widget) {
        XmString label = nullptr;
        XtVaGetValues(widget, XmNlabelString, &label, nullptr);
        const BtStr text = BwXmStringToStr(label);
        XmStringFree(label);
        return text.cStr();
    }

    Widget form = nullptr;
};

struct WheelSeen {
    std::vector<int> values;
};

// Records each reported value in order, so a test sees the number of calls as well as the
// positions. An empty list means that the callback was not called.
void onWheel(int value, void* userData) { static_cast<WheelSeen*>(userData)->values.push_back(value); }

} // namespace

// With a null root the path starts at the shell; with a root given, it starts just below that
// widget, so "mainForm" is left out of the second path.
TEST_F(BwWidgetUtilsTest, WidgetsAreFoundByNameAnywhereBelowTheRoot) {
    Widget inner = BwCreateManagedWidget(XmCreateForm, form, "innerForm");
    Widget button = BwCreateManagedWidget(XmCreatePushButton, inner, "applyBtn");
    EXPECT_EQ(BwWidgetByName(shell(), "applyBtn"), button);
    EXPECT_EQ(BwWidgetExists(shell(), "applyBtn"), 1);
    // A missing name is asked for through BwWidgetExists, because BwWidgetByName aborts the
    // program when it finds nothing.
    EXPECT_EQ(BwWidgetExists(shell(), "cancelBtn"), 0);
    EXPECT_EQ(BwWidgetPath(button, nullptr), BtStr("testShell.mainForm.innerForm.applyBtn"));
    EXPECT_EQ(BwWidgetPath(button, form), BtStr("innerForm.applyBtn"));
}

TEST_F(BwWidgetUtilsTest, AWidgetThatIsNotThereAbortsWithItsName) {
    // The abort would end the whole test program, so the lookup runs in a child process whose
    // error output is compared here.
    const ChildOutcome outcome = RunInDisplayChild([](DisplayChild& child) { BwWidgetByName(child.shell, "ghost"); });
    EXPECT_TRUE(AbortedWith(outcome, "BwWidgetByName(): unable to locate widget with name = 'ghost'\n"))
        << outcome.errors;
}

TEST_F(BwWidgetUtilsTest, ValuesAndLabelsAreSetAndReadBack) {
    Widget label = BwCreateManagedWidget(XmCreateLabel, form, "label");
    // A variable argument list converts nothing to the type the callee reads, so values are cast
    // to XtArgVal, which is wider than int on 64-bit platforms. Turning XmNrecomputeSize off keeps
    // the label from resizing itself to its text.
    BwSetValues(label, XmNwidth, XtArgVal(120), XmNheight, XtArgVal(30), XmNrecomputeSize, XtArgVal(False),
                nullptr);
    Dimension width = 0, height = 0;
    BwGetSize(label, &width, &height);
    EXPECT_EQ(width, 120);
    EXPECT_EQ(height, 30);
    BwSetValue(label, XmNwidth, 90);
    // Either size pointer may be null when the caller does not want that value.
    BwGetSize(label, &width, nullptr);
    EXPECT_EQ(width, 90);
    Boolean recompute = True;
    BwGetValue(label, XmNrecomputeSize, &recompute);
    EXPECT_EQ(recompute, False);

    BwSetLabelString(label, "Threshold");
    EXPECT_EQ(labelOf(label), "Threshold");
    BwSetLabelInt(label, -42);
    EXPECT_EQ(labelOf(label), "-42");
    // The formatted text is cut at 20 characters: "1.50 units and more text" has 24, and the last
    // four, "text", are lost while the blank before them stays.
    BwSetLabelFormat(label, "%.2f units and more text", 1.5f);
    EXPECT_EQ(labelOf(label), "1.50 units and more ");
}

TEST_F(BwWidgetUtilsTest, DialogTitlesAreSetAsCompoundStrings) {
    Widget dialog = XmCreateFormDialog(shell(), const_cast<char*>("someDialog"), nullptr, 0);
    BwSetDialogTitle(dialog, "Camera Settings");
    XmString title = nullptr;
    // The title is a resource of the form inside the dialog shell, and the value read is a copy
    // that is freed below.
    XtVaGetValues(dialog, XmNdialogTitle, &title, nullptr);
    EXPECT_EQ(BwXmStringToStr(title), BtStr("Camera Settings"));
    XmStringFree(title);
}

// The plain functions leave a widget unmanaged, those with "Managed" in their name manage it.
// Where a list and trailing arguments set the same resource, the trailing one wins: width 10 in
// the list, 70 behind it, 70 in the widget.
TEST_F(BwWidgetUtilsTest, CreationFunctionsManageOnRequestAndLetLaterArgsWin) {
    Widget plain = BwCreateWidget(XmCreateLabel, form, "plain");
    EXPECT_FALSE(XtIsManaged(plain));
    Widget managed = BwVaCreateManagedWidget(XmCreateLabel, form, "managed", XmNwidth, XtArgVal(40), nullptr);
    EXPECT_TRUE(XtIsManaged(managed));
    Dimension width = 0;
    BwGetSize(managed, &width, nullptr);
    EXPECT_EQ(width, 40);

    BwArgList list;
    list.add(XmNwidth, 10);
    list.add(XmNrecomputeSize, False);
    Widget both = BwVaCreateWidgetArgs(XmCreateLabel, form, "both", &list, XmNwidth, XtArgVal(70), nullptr);
    EXPECT_FALSE(XtIsManaged(both));
    BwGetSize(both, &width, nullptr);
    EXPECT_EQ(width, 70);
    Arg args[1];
    XtSetArg(args[0], XmNwidth, 33);
    Widget fromArray = BwCreateManagedWidgetArgs(XmCreateLabel, form, "fromArray", args, 1);
    BwGetSize(fromArray, &width, nullptr);
    EXPECT_EQ(width, 33);
    BwDestroyWidget(fromArray);
    // Xt destroys widgets in two phases, and the second can be put off until event dispatch is
    // done, so pending work is finished before the lookup.
    PumpPending();
    EXPECT_EQ(BwWidgetExists(form, "fromArray"), 0);
}

TEST_F(BwWidgetUtilsTest, PulldownMenusAreNamedAfterTheirMenuAndCarryItsLabel) {
    Widget bar = XmCreateMenuBar(form, const_cast<char*>("menuBar"), nullptr, 0);
    XtManageChild(bar);
    // The functions return the menu pane, "file_pulldown"; the button in the bar that opens it is
    // a separate widget, "file_cascade". A mnemonic of 0, as for Help, stands for none.
    Widget file = BwCreatePulldownMenu(bar, "file", "File", 'F');
    Widget help = BwCreateHelpPulldownMenu(bar, "help", "Help", 0);
    EXPECT_STREQ(XtName(file), "file_pulldown");
    EXPECT_STREQ(XtName(help), "help_pulldown");
    Widget cascade = BwWidgetByName(bar, "file_cascade");
    EXPECT_EQ(labelOf(cascade), "File");
    KeySym mnemonic = 0;
    Widget subMenu = nullptr;
    XtVaGetValues(cascade, XmNmnemonic, &mnemonic, XmNsubMenuId, &subMenu, nullptr);
    EXPECT_EQ(mnemonic, static_cast<KeySym>('F'));
    EXPECT_EQ(subMenu, file);
    Widget helpWidget = nullptr;
    // The bar's help widget is the cascade button, not the pane. Motif puts that button at the end
    // of the bar.
    XtVaGetValues(bar, XmNmenuHelpWidget, &helpWidget, nullptr);
    EXPECT_EQ(helpWidget, BwWidgetByName(bar, "help_cascade"));

    int activated = 0;
    // The caller chooses both the creation function and the name of the callback list, so the same
    // call can make other kinds of items.
    Widget item = BwCreateMenuItem(
        file, "exitItem", "Exit", [](Widget, XtPointer data, XtPointer) { ++*static_cast<int*>(data); }, &activated,
        'x', XmCreatePushButton, XmNactivateCallback);
    EXPECT_TRUE(XtIsManaged(item));
    EXPECT_EQ(labelOf(item), "Exit");
    // Runs the callback list directly, which spares posting the menu and clicking the item.
    XtCallCallbacks(item, XmNactivateCallback, nullptr);
    EXPECT_EQ(activated, 1);
}

// A window manager would reparent the shell into a frame of its own. Without one the outermost
// window is the shell's, and position and size must be those of the shell even though the form is
// passed in.
TEST_F(BwWidgetUtilsTest, WithoutAWindowManagerTheFrameIsTheShellsOwnWindow) {
    XtVaSetValues(shell(), XmNx, 30, XmNy, 40, nullptr);
    Widget button = BwCreateManagedWidget(XmCreatePushButton, form, "button");
    realize();
    EXPECT_EQ(BwFrameWindow(button), XtWindow(shell()));
    const BwGeometry geometry = BwShellGeometry(form);
    Dimension width = 0, height = 0;
    BwGetSize(shell(), &width, &height);
    EXPECT_EQ(geometry.width, width);
    EXPECT_EQ(geometry.height, height);
    EXPECT_EQ(geometry.x, 30);
    EXPECT_EQ(geometry.y, 40);
}

// The redraw calls the expose callback directly, before the event loop runs again. Before
// realization there is no window, so nothing is called.
TEST_F(BwWidgetUtilsTest, RedrawingCallsTheExposeProcedureAtOnce) {
    Widget area = BwVaCreateManagedWidget(XmCreateDrawingArea, form, "area", XmNwidth, XtArgVal(60), XmNheight,
                                          XtArgVal(50), nullptr);
    int exposed = 0;
    XtAddCallback(
        area, XmNexposeCallback, [](Widget, XtPointer data, XtPointer) { ++*static_cast<int*>(data); }, &exposed);
    BwRedrawWidget(area);
    EXPECT_EQ(exposed, 0) << "a widget without a window is not redrawn";
    realize();
    // Lets the server's own expose events from mapping the window arrive first; the counter is
    // then reset so that the 1 below belongs to BwRedrawWidget.
    PumpPending();
    exposed = 0;
    BwRedrawWidget(area);
    EXPECT_EQ(exposed, 1);
}

TEST_F(BwWidgetUtilsTest, TheDeleteWindowProtocolCallsTheCallback) {
    // The message is sent to the shell's window, so that must exist first.
    realize();
    int closed = 0;
    BwAddDeleteWindowCallback(
        shell(), [](Widget, XtPointer data, XtPointer) { ++*static_cast<int*>(data); }, &closed);
    SendDeleteWindow(shell());
    EXPECT_TRUE(PumpUntil([&] { return closed == 1; }));
}

// Compares the images the server really shows under the pointer, so the pointer has to be over the
// form. The two assertions after the first image check that a cursor is visible there and that it
// differs from the watch; without that the comparisons below would prove nothing.
TEST_F(BwWidgetUtilsTest, CursorsAreDefinedAndUndefinedOnTheWindow) {
    realize();
    Display* display = XtDisplay(form);
    const CursorImage watch = FontCursorImage(display, XC_watch);
    MovePointer(form, 5, 5);
    const CursorImage inherited = ShownCursor(display);
    ASSERT_TRUE(inherited.showsAnything()) << "the server shows no cursor over the window";
    ASSERT_FALSE(inherited == watch) << "the watch cannot be told from the window's own cursor";

    BwSetFontCursor(form, XC_watch);
    EXPECT_TRUE(ShownCursor(display) == watch);
    // The second time from the cache of cursors made.
    BwSetFontCursor(form, XC_watch);
    EXPECT_TRUE(ShownCursor(display) == watch);
    BwSetBlankCursor(form);
    const CursorImage blank = ShownCursor(display);
    EXPECT_FALSE(blank == watch);
    EXPECT_FALSE(blank.showsAnything()) << "the blank cursor shows pixels";
    // With no cursor of its own, the window shows the inherited one again.
    BwUndefineCursor(form);
    EXPECT_TRUE(ShownCursor(display) == inherited);
}

TEST_F(BwWidgetUtilsTest, TheWheelMovesTheScrollBarByAQuarterOfItsSlider) {
    // With a slider of 20 a wheel step is 20 / 4 = 5, and the highest value is 100 - 20 = 80. So
    // 78 + 5 = 83 is held at 80, and 2 - 5 = -3 at the minimum 0. A step that cannot move the bar,
    // from 10 with minimum 10, makes no call at all.
    const struct {
        const char* label;
        int value;
        int minimum;
        unsigned button;
        bool barManaged;
        std::vector<int> expected;
    } cases[] = {
        {"down, kept within the maximum", 78, 0, Button5, true, {80}},
        {"down by a quarter", 50, 0, Button5, true, {55}},
        {"up, at least the minimum", 2, 0, Button4, true, {0}},
        {"up by a quarter", 50, 10, Button4, true, {45}},
        {"up at the minimum changes nothing", 10, 10, Button4, true, {}},
        {"another button", 50, 0, Button1, true, {}},
        {"an unmanaged scroll bar", 50, 0, Button5, false, {}},
    };
    Widget area = BwVaCreateManagedWidget(XmCreateDrawingArea, form, "wheelArea", XmNwidth, XtArgVal(80), XmNheight,
                                          XtArgVal(60), nullptr);
    // Left unmanaged, as each case decides whether the bar is managed.
    Widget bar = BwCreateWidget(XmCreateScrollBar, form, "bar");
    realize();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Range, slider size and value go in one call, so Motif checks them against each other as
        // a set and not halfway between two cases.
        XtVaSetValues(bar, XmNminimum, c.minimum, XmNmaximum, 100, XmNsliderSize, 20, XmNvalue, c.value, nullptr);
        if (c.barManaged)
            XtManageChild(bar);
        else
            XtUnmanageChild(bar);
        WheelSeen seen;
        BwWheelScroll* wheel = BwAddWheelScroll(area, bar, onWheel, &seen);
        // The pointer wanders to the area and a click of button 1 marks the end of the case.
        int clicks = 0;
        // Stored in one variable because Xt removes a handler only when procedure and client data
        // both match those it was added with.
        XtEventHandler marker = [](Widget, XtPointer data, XEvent* event, Boolean*) {
            if (event->xbutton.button == Button1)
                ++*static_cast<int*>(data);
        };
        XtAddEventHandler(area, ButtonReleaseMask, False, marker, &clicks);
        Click(area, c.button);
        // In the button 1 case the click under test is itself the end mark. In the others the
        // extra click comes after the wheel click, so its release shows that the wheel event has
        // been handled.
        if (c.button != Button1)
            Click(area, Button1);
        ASSERT_TRUE(PumpUntil([&] { return clicks >= 1; }));
        XtRemoveEventHandler(area, ButtonReleaseMask, False, marker, &clicks);
        // Removed within the case, before seen, whose address the record holds, goes out of scope.
        BwRemoveWheelScroll(wheel);
        EXPECT_EQ(seen.values, c.expected);
    }
}

// The record belongs to the caller, not to the widget. Destroying the widget merely sets the
// record's widget pointer to null, and the record stays readable until BwRemoveWheelScroll, which
// must therefore cope with a null widget.
TEST_F(BwWidgetUtilsTest, AWheelRecordOutlivesItsWidget) {
    Widget area = BwCreateManagedWidget(XmCreateDrawingArea, form, "area");
    Widget bar = BwCreateManagedWidget(XmCreateScrollBar, form, "bar");
    WheelSeen seen;
    BwWheelScroll* wheel = BwAddWheelScroll(area, bar, onWheel, &seen);
    EXPECT_EQ(wheel->tag, BwWheelScroll::kTag);
    XtDestroyWidget(area);
    PumpPending();
    EXPECT_EQ(wheel->widget, nullptr);
    BwRemoveWheelScroll(wheel);
}

// A run grows while the next value is exactly one more than the last, and both its ends belong to
// it: 3, 4, 5, 9, 10 gives 3 to 5 and 9 to 10. A repeated value is not one more, so 2, 2, 3 gives
// 2 to 2 and 2 to 3.
TEST(BwIntRangesTest, AscendingNumbersBecomeRunsOfConsecutiveValues) {
    const struct {
        const char* label;
        std::vector<int> values;
        std::vector<std::pair<int, int>> runs;
    } cases[] = {
        {"empty", {}, {}},
        {"one value", {7}, {{7, 7}}},
        {"two runs", {3, 4, 5, 9, 10}, {{3, 5}, {9, 10}}},
        {"a repeat starts a new run", {2, 2, 3}, {{2, 2}, {2, 3}}},
        {"negative values", {-2, -1, 0, 4}, {{-2, 0}, {4, 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        BtDArray<int> values;
        for (int v : c.values)
            values.append(v);
        const BtDArray<BwIntRange> runs = BwIntRanges(values);
        // Stops the test on a different count, since the loop below indexes both lists with the
        // same i.
        ASSERT_EQ(runs.size, static_cast<int>(c.runs.size()));
        for (int i = 0; i < runs.size; ++i) {
            EXPECT_EQ(runs[i].first, c.runs[i].first);
            EXPECT_EQ(runs[i].last, c.runs[i].second);
        }
    }
}
