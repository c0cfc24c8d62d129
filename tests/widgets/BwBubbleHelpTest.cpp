// Tests of bubble help with real pointer crossings: the delay, help mode, the filter, placement
// and the tip's lifetime.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/support/XtTestApp.h"
#include "widgets/BwBubbleHelp.h"
#include "widgets/BwColors.h"
#include "widgets/BwXmStr.h"

namespace {

// Moves the real pointer over real buttons and checks when and where a tip appears, and what is
// left of it afterwards. The fixture lays out two neighbouring buttons and a third one set apart,
// where the pointer starts, so that entering a button with a tip is a genuine crossing. Tests
// attach a BwBubbleHelp to a button, move the pointer or call show(), and pump events until the
// tip's state or its window changes. Help mode is shared by the whole process, so SetUp waits for
// it to be off before building the buttons.
constexpr int kShellX = 0;
// Leaves room over the buttons for a tip placed above them, while the x of 0 puts aBtn at the
// screen's left edge, where a wide centred tip would start at a negative x.
constexpr int kShellY = 300;

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// x and y are the corner inside the border, so the outer corner is at x - border and the outer
// width is width + 2 * border.
struct Geometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int border = 0;
};

// Where the widget's window is on the screen, and its size without the border.
Geometry screenGeometry(Widget widget) {
    Display* display = XtDisplay(widget);
    Window child = 0;
    Geometry g;
    XTranslateCoordinates(display, XtWindow(widget), DefaultRootWindow(display), 0, 0, &g.x, &g.y, &child);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, XtWindow(widget), &attributes);
    g.width = attributes.width;
    g.height = attributes.height;
    g.border = attributes.border_width;
    return g;
}

class BwBubbleHelpTest : public XtTest {
protected:
    void SetUp() override {
        XtTest::SetUp();
        // Help mode belongs to the process: an earlier test may have left it on.
        ASSERT_TRUE(PumpUntil([] { return !BwBubbleHelpModeOn(); }));
        XtVaSetValues(shell(), XmNx, kShellX, XmNy, kShellY, XmNwidth, 400, XmNheight, 60, nullptr);
        form = XmCreateForm(shell(), const_cast<char*>("form"), nullptr, 0);
        aButton = button("aBtn", nullptr, 0);
        bButton = button("bBtn", aButton, 0);
        rest = button("restBtn", bButton, 100);
        XtManageChild(form);
        realize();
        // Comes after realize() because the pointer can be moved into a widget once it has a
        // window.
        pointerTo(rest);
    }

    Widget button(const char* name, Widget leftOf, int offset) {
        Widget w = XtVaCreateManagedWidget(name, xmPushButtonWidgetClass, form, XmNtopAttachment, XmATTACH_FORM,
                                           XmNleftAttachment, leftOf != nullptr ? XmATTACH_WIDGET : XmATTACH_FORM,
                                           XmNleftWidget, leftOf, XmNleftOffset, offset, nullptr);
        return w;
    }

    static void pointerTo(Widget widget) {
        Dimension width = 0;
        Dimension height = 0;
        XtVaGetValues(widget, XmNwidth, &width, XmNheight, &height, nullptr);
        MovePointer(widget, width / 2, height / 2);
    }

    Widget form = nullptr;
    Widget aButton = nullptr;
    Widget bButton = nullptr;
    Widget rest = nullptr;
};

TEST_F(BwBubbleHelpTest, BuildsAnOverrideShellWithABorderedLabelUnderTheWidget) {
    BwBubbleHelp help;
    help.hasColour = true;
    help.red = 255;
    help.green = 255;
    help.blue = 192;
    help.create(aButton, "aHelp");
    help.setText("Camera 1", 1);

    EXPECT_EQ(help.widget, aButton);
    EXPECT_STREQ(XtName(help.shell), "aHelp");
    EXPECT_EQ(XtParent(help.shell), aButton);
    Boolean overrideRedirect = False;
    XtVaGetValues(help.shell, XmNoverrideRedirect, &overrideRedirect, nullptr);
    EXPECT_TRUE(overrideRedirect);
    EXPECT_EQ(XtNameToWidget(help.shell, "form.label"), help.label);
    Dimension border = 0;
    Dimension marginWidth = 0;
    // Starts at a value other than the expected 0, so that 0 can only come from the label.
    Dimension marginHeight = 9;
    Pixel background = 0;
    unsigned char alignment = 0;
    XmString text = nullptr;
    XtVaGetValues(help.label, XmNborderWidth, &border, XmNmarginWidth, &marginWidth, XmNmarginHeight, &marginHeight,
                  XmNbackground, &background, XmNalignment, &alignment, XmNlabelString, &text, nullptr);
    EXPECT_EQ(border, 1);
    EXPECT_EQ(marginWidth, 5);
    EXPECT_EQ(marginHeight, 0);
    EXPECT_EQ(background, BwRGBToPixel(help.label, 255, 255, 192));
    EXPECT_EQ(alignment, XmALIGNMENT_BEGINNING);
    EXPECT_EQ(std::string(BwXmStringToStr(text).cStr()), "Camera 1");
    XmStringFree(text);
    // The text is unchanged here, and the alignment still has to follow the second argument: 1
    // gave XmALIGNMENT_BEGINNING, 0 gives XmALIGNMENT_CENTER.
    help.setText("Camera 1", 0);
    XtVaGetValues(help.label, XmNalignment, &alignment, nullptr);
    EXPECT_EQ(alignment, XmALIGNMENT_CENTER);
    EXPECT_FALSE(help.isShown());
}

TEST_F(BwBubbleHelpTest, TheTipAppearsAfterTheDelayAndGoesWhenThePointerLeaves) {
    BwBubbleHelp help;
    help.create(aButton, "aHelp");
    help.setText("Camera 1", 0);

    // Taken before the pointer moves, so the measured time contains the whole delay. Only a lower
    // bound is checked, which a slow machine cannot break.
    const auto entered = std::chrono::steady_clock::now();
    pointerTo(aButton);
    // pendingEvent is set while the delay runs, which tells a crossing that was noticed from one
    // still on its way.
    ASSERT_TRUE(PumpUntil([&] { return help.pendingEvent != nullptr; }));
    EXPECT_FALSE(help.isShown());
    ASSERT_TRUE(PumpUntil([&] { return help.isShown(); }));
    EXPECT_GE(secondsSince(entered), kBwBubbleHelpDelayMs / 1000.0);
    EXPECT_EQ(help.pendingEvent, nullptr);
    // isShown() gives the tip's own state; the server may map the window a little later, so
    // viewability is waited for separately.
    EXPECT_TRUE(PumpUntil([&] { return IsWidgetViewable(help.shell); }));
    EXPECT_TRUE(BwBubbleHelpModeOn());

    pointerTo(rest);
    ASSERT_TRUE(PumpUntil([&] { return !help.isShown(); }));
    EXPECT_TRUE(PumpUntil([&] { return !IsWidgetViewable(help.shell); }));
    // Help mode outlives the tip by the delay.
    EXPECT_TRUE(BwBubbleHelpModeOn());
    EXPECT_TRUE(PumpUntil([] { return !BwBubbleHelpModeOn(); }));
}

// Help mode takes a tip that was really shown: leaving during the delay clears pendingEvent, and
// the mode stays off.
TEST_F(BwBubbleHelpTest, LeavingBeforeTheDelayShowsNothingAndLeavesHelpModeOff) {
    BwBubbleHelp help;
    help.create(aButton, "aHelp");
    help.setText("Camera 1", 0);
    pointerTo(aButton);
    ASSERT_TRUE(PumpUntil([&] { return help.pendingEvent != nullptr; }));
    pointerTo(rest);
    ASSERT_TRUE(PumpUntil([&] { return help.pendingEvent == nullptr; }));
    EXPECT_FALSE(help.isShown());
    EXPECT_FALSE(BwBubbleHelpModeOn());
}

// Records whether the tip was already shown when its widget's own enter handler ran, which
// comes after the tip's.
void recordShownAtEnter(Widget, XtPointer clientData, XEvent*, Boolean*) {
    auto* record = static_cast<std::pair<BwBubbleHelp*, int>*>(clientData);
    record->second = record->first->isShown() ? 1 : 0;
}

// The full delay on aBtn turns help mode on. Crossing to bBtn then has to hide one tip and show
// the other while the crossing is handled, not after a new delay.
TEST_F(BwBubbleHelpTest, InHelpModeNeighboursShowAtOnceUntilThePointerPausedOutside) {
    BwBubbleHelp a;
    a.create(aButton, "aHelp");
    a.setText("Camera 1", 0);
    BwBubbleHelp b;
    b.create(bButton, "bHelp");
    b.setText("Camera 2", 0);
    // -1 means that the handler has not run. It stores 0 or 1, so waiting for at least 0 ends
    // whether or not the tip was shown.
    std::pair<BwBubbleHelp*, int> shownAtEnter(&b, -1);
    XtAddEventHandler(bButton, EnterWindowMask, False, recordShownAtEnter, &shownAtEnter);

    pointerTo(aButton);
    ASSERT_TRUE(PumpUntil([&] { return a.isShown(); }));
    pointerTo(bButton);
    ASSERT_TRUE(PumpUntil([&] { return shownAtEnter.second >= 0; }));
    EXPECT_EQ(shownAtEnter.second, 1);
    EXPECT_FALSE(a.isShown());
    EXPECT_TRUE(b.isShown());

    // A pause outside longer than the delay ends help mode, and the delay is back.
    pointerTo(rest);
    ASSERT_TRUE(PumpUntil([] { return !BwBubbleHelpModeOn(); }));
    pointerTo(aButton);
    ASSERT_TRUE(PumpUntil([&] { return a.pendingEvent != nullptr; }));
    EXPECT_FALSE(a.isShown());
    pointerTo(rest);
    ASSERT_TRUE(PumpUntil([&] { return a.pendingEvent == nullptr; }));
}

struct FilterCalls {
    int count = 0;
    BwBubbleHelp* help = nullptr;
};

bool refuse(BwBubbleHelp* help, void* data) {
    FilterCalls* calls = static_cast<FilterCalls*>(data);
    ++calls->count;
    calls->help = help;
    return false;
}

// The filter is asked once, when the delay is over. After its refusal no delay is pending, and
// help mode stays off because no tip was shown.
TEST_F(BwBubbleHelpTest, AFilterThatRefusesKeepsTheTipHiddenAfterTheDelay) {
    BwBubbleHelp help;
    FilterCalls calls;
    help.showFilter = refuse;
    help.filterData = &calls;
    help.create(aButton, "aHelp");
    help.setText("Camera 1", 0);
    pointerTo(aButton);
    ASSERT_TRUE(PumpUntil([&] { return calls.count > 0; }));
    EXPECT_EQ(calls.count, 1);
    EXPECT_EQ(calls.help, &help);
    EXPECT_EQ(help.pendingEvent, nullptr);
    EXPECT_FALSE(help.isShown());
    EXPECT_FALSE(BwBubbleHelpModeOn());
}

TEST_F(BwBubbleHelpTest, TipsArePlacedCentredBelowOrAboveOrAtAnOffset) {
    const struct {
        const char* label;
        bool onA;
        bool centred;
        bool below;
        const char* text;
    } cases[] = {
        {"centred below", false, true, true, "Two"},
        {"centred above", false, true, false, "Two"},
        // Wider than the button at the screen's left edge: the tip starts at 0.
        {"left edge", true, true, true, "A tip that is much wider than its button"},
        {"offset", false, false, true, "Two"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Widget widget = c.onA ? aButton : bButton;
        BwBubbleHelp help;
        help.centred = c.centred;
        help.below = c.below;
        // Set in the centred cases too, whose expected places leave the offsets out.
        help.offsetX = 7;
        help.offsetY = -3;
        help.create(widget, "tip");
        help.setText(c.text, 0);
        help.show();
        ASSERT_TRUE(PumpUntil([&] { return IsWidgetViewable(help.shell); }));
        PumpPending();
        const Geometry of = screenGeometry(widget);
        const Geometry tip = screenGeometry(help.shell);
        const int outerWidth = of.width + 2 * of.border;
        const int outerHeight = of.height + 2 * of.border;
        if (c.centred) {
            // With an outer left edge at 100, an outer width of 60 and a tip 40 wide this gives
            // 100 + 30 - 20 = 110; a tip 300 wide gives 100 + 30 - 150 = -20, which becomes 0.
            const int x = of.x - of.border + outerWidth / 2 - tip.width / 2;
            EXPECT_EQ(tip.x, x < 0 ? 0 : x);
            EXPECT_EQ(tip.y, c.below ? of.y - of.border + outerHeight : of.y - of.border - of.border - tip.height);
        } else {
            Position ownX = 0;
            Position ownY = 0;
            XtVaGetValues(widget, XmNx, &ownX, XmNy, &ownY, nullptr);
            // Taking the button's own position off its screen position leaves the corner of its
            // parent, from which the offsets count: a parent at (0, 300) puts the tip at (7, 297).
            EXPECT_EQ(tip.x, of.x - of.border - ownX + 7);
            EXPECT_EQ(tip.y, of.y - of.border - ownY - 3);
        }
        help.hide();
        // The button is used again by later cases, so the tip's shell is destroyed by hand, and
        // the pointer is cleared so that help does not keep a destroyed widget.
        XtDestroyWidget(help.shell);
        help.shell = nullptr;
    }
}

TEST_F(BwBubbleHelpTest, TheSameTextAgainDoesNotPlaceTheTipAnew) {
    BwBubbleHelp help;
    help.create(bButton, "bHelp");
    help.setText("Camera 2", 0);
    help.show();
    ASSERT_TRUE(PumpUntil([&] { return IsWidgetViewable(help.shell); }));
    Position placedX = 0;
    XtVaGetValues(help.shell, XmNx, &placedX, nullptr);

    // Moves the button away from its tip. The same text must leave the tip where it was; a
    // different one must place it at the button's new position.
    XtVaSetValues(bButton, XmNleftOffset, 60, nullptr);
    PumpPending();
    help.setText("Camera 2", 0);
    Position x = 0;
    XtVaGetValues(help.shell, XmNx, &x, nullptr);
    EXPECT_EQ(x, placedX);

    help.setText("Camera 22", 0);
    XtVaGetValues(help.shell, XmNx, &x, nullptr);
    // The button moved 60 to the right. A centred tip moves less by half the width that the extra
    // character adds, and the bound of 40 leaves 20 pixels for that.
    EXPECT_GT(x, placedX + 40);
}

TEST_F(BwBubbleHelpTest, DestroyingTheWidgetLetsGoOfItAndCancelsTheDelay) {
    BwBubbleHelp help;
    help.create(aButton, "aHelp");
    help.setText("Camera 1", 0);
    BwBubbleHelp* heap = BwAddBubbleHelp(bButton, "bHelp", "Camera 2", 0);
    EXPECT_EQ(XtNameToWidget(bButton, "bHelp"), heap->shell);
    pointerTo(aButton);
    ASSERT_TRUE(PumpUntil([&] { return help.pendingEvent != nullptr; }));

    // Destroyed while the delay is still running. The tip object outlives its button here, so it
    // has to drop its pointers, its text and the pending event.
    XtDestroyWidget(aButton);
    XtDestroyWidget(bButton);
    PumpPending();
    EXPECT_EQ(help.widget, nullptr);
    EXPECT_EQ(help.shell, nullptr);
    EXPECT_EQ(help.pendingEvent, nullptr);
    EXPECT_EQ(std::string(help.text.cStr()), "");
}

}  // namespace
