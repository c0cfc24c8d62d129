// Tests of the split pane on real widgets: the layout after resizes, dragging the sash with real
// pointer input through XTest, and hidden parts.
#include <algorithm>

#include <gtest/gtest.h>

#include "tests/support/XtTestApp.h"
#include "widgets/BwSplitPane.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

struct Box {
    int x;
    int width;
    int height;
};

Box boxOf(Widget widget) {
    Position x = 0;
    Dimension width = 0;
    Dimension height = 0;
    XtVaGetValues(widget, XmNx, &x, XmNwidth, &width, XmNheight, &height, nullptr);
    return Box{x, width, height};
}

class BwSplitPaneTest : public XtTest {
protected:
    static constexpr int kLeft = 120;
    static constexpr int kHeight = 200;

    // A pane filling the shell of 400 pixels (placed away from the screen's left edge), with
    // forms whose contents are 120 and rightWidth pixels wide.
    void build(int rightWidth = 60, bool rightTakesChange = true, bool leftHidden = false, bool rightHidden = false) {
        XtVaSetValues(shell(), XmNx, 200, XmNy, 100, XmNwidth, 400, XmNheight, kHeight, nullptr);
        split.rightTakesChange = rightTakesChange;
        split.leftHidden = leftHidden;
        split.rightHidden = rightHidden;
        BwArgList args;
        // Smaller than the shell, which resizes it: that resize lays the parts out first.
        args.add(XmNwidth, 300);
        args.add(XmNheight, 100);
        args.add(XmNresizePolicy, XmRESIZE_NONE);
        split.create(shell(), "panedWindow", args);
        content(split.leftForm, kLeft);
        content(split.rightForm, rightWidth);
        split.manage();
        realize();
    }
    static void content(Widget form, int width) {
        Widget inside = XmCreateDrawingArea(form, const_cast<char*>("content"), nullptr, 0);
        XtVaSetValues(inside, XmNwidth, width, XmNheight, 50, XmNresizePolicy, XmRESIZE_NONE, nullptr);
        XtManageChild(inside);
    }

    void resize(int width) { XtVaSetValues(shell(), XmNwidth, width, nullptr); }

    // Waits until the left form and the sash have their places and the right form its width
    // right of the sash; a left part of width 0 is unmapped, a right part of width 0 lies outside
    // the pane.
    void expectLayout(int left, int right) {
        const int paneWidth = boxOf(split.pane).width;
        const bool settled = PumpUntil([&] {
            if (boxOf(split.leftForm).width != std::max(left, 1) || boxOf(split.sash).x != left)
                return false;
            return right != 0 ? boxOf(split.rightForm).width == right : boxOf(split.rightForm).x >= paneWidth;
        });
        EXPECT_TRUE(settled) << "left " << boxOf(split.leftForm).width << " sash at " << boxOf(split.sash).x
                             << " right " << boxOf(split.rightForm).width << " at " << boxOf(split.rightForm).x
                             << " pane " << paneWidth;
        EXPECT_EQ(IsWidgetViewable(split.leftForm), left != 0);
        EXPECT_EQ(boxOf(split.sash).width, BwSplitPane::kSashWidth);
        EXPECT_EQ(boxOf(split.sash).height, boxOf(split.pane).height);
        if (right != 0) {
            EXPECT_EQ(boxOf(split.rightForm).x, left + BwSplitPane::kSashWidth);
            EXPECT_EQ(left + BwSplitPane::kSashWidth + right, paneWidth);
            EXPECT_TRUE(IsWidgetViewable(split.rightForm));
        }
    }

    // Presses button 1 over the sash's centre (with the modifier keys held), moves the pointer
    // by dx and releases the button there.
    void press(unsigned int button = Button1, KeySym modifier = NoSymbol) {
        Display* dpy = display();
        const Box sash = boxOf(split.sash);
        MovePointer(split.sash, sash.width / 2, sash.height / 2);
        if (modifier != NoSymbol)
            XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, modifier), True, CurrentTime);
        XTestFakeButtonEvent(dpy, button, True, CurrentTime);
        if (modifier != NoSymbol)
            XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, modifier), False, CurrentTime);
        XSync(dpy, False);
    }
    void moveBy(int dx) {
        const Box sash = boxOf(split.sash);
        MovePointer(split.sash, sash.width / 2 + dx, sash.height / 2);
    }
    void release(unsigned int button = Button1) {
        XTestFakeButtonEvent(display(), button, False, CurrentTime);
        XSync(display(), False);
    }
    // The pointer's root x, as the pane's drag sees it.
    int pointerX() {
        Window root = 0, child = 0;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned int mask = 0;
        XQueryPointer(display(), DefaultRootWindow(display()), &root, &child, &rootX, &rootY, &x, &y, &mask);
        return rootX;
    }
    int paneRootX() {
        Position x = 0, y = 0;
        XtTranslateCoords(split.pane, 0, 0, &x, &y);
        return x;
    }
    void drag(int dx) {
        press();
        ASSERT_TRUE(PumpUntil([&] { return split.dragging; }));
        moveBy(dx);
        release();
        ASSERT_TRUE(PumpUntil([&] { return !split.dragging; }));
    }

    BwSplitPane split;
};

TEST_F(BwSplitPaneTest, TheLeftPartKeepsItsWidthAndTheRightTakesTheRest) {
    build();
    EXPECT_STREQ(XtName(split.pane), "panedWindow");
    EXPECT_TRUE(XmIsDrawingArea(split.pane));
    EXPECT_NE(XtNameToWidget(split.sash, "sashSep"), nullptr);
    expectLayout(kLeft, 400 - kLeft - 9);

    // Widening gives the extra width to the right part.
    resize(500);
    expectLayout(kLeft, 500 - kLeft - 9);
    resize(200);
    expectLayout(kLeft, 200 - kLeft - 9);
    // Narrower than the left part and the sash: the sash is pinned to the right edge and the
    // right part has nothing.
    resize(100);
    expectLayout(100 - 9, 0);
    resize(300);
    expectLayout(100 - 9, 300 - 100);
}

TEST_F(BwSplitPaneTest, WithoutRightTakesChangeTheLeftPartAbsorbsResizes) {
    build(150, false);
    expectLayout(400 - 9 - 150, 150);
    resize(500);
    expectLayout(500 - 9 - 150, 150);
    // Pinned to the right edge, the right part keeps its width for the next widening.
    resize(300);
    expectLayout(300 - 9, 0);
    resize(450);
    expectLayout(450 - 9 - 150, 150);
    // Narrowing by more than the left part has: the left gets nothing, the right all but the sash.
    drag(50 - (450 - 9 - 150));
    expectLayout(50, 450 - 9 - 50);
    resize(300);
    expectLayout(0, 300 - 9);
    resize(450);
    expectLayout(450 - 9 - 291, 291);
}

TEST_F(BwSplitPaneTest, DraggingTheSashMovesTheBorderOnRelease) {
    build();
    expectLayout(kLeft, 400 - kLeft - 9);

    press();
    ASSERT_TRUE(PumpUntil([&] { return split.dragging; }));
    EXPECT_EQ(split.dragStartX, pointerX());
    EXPECT_EQ(split.guideX, pointerX() - paneRootX());
    moveBy(60);
    // The guide line follows the pointer; the border stays until the button is released.
    EXPECT_TRUE(PumpUntil([&] { return split.guideX == pointerX() - paneRootX(); }));
    EXPECT_EQ(boxOf(split.sash).x, kLeft);
    release();
    ASSERT_TRUE(PumpUntil([&] { return !split.dragging; }));
    EXPECT_EQ(split.guideX, -1);
    expectLayout(kLeft + 60, 400 - kLeft - 60 - 9);

    drag(-100);
    expectLayout(kLeft - 40, 400 - kLeft + 40 - 9);
}

TEST_F(BwSplitPaneTest, DraggingPastTheEdgesLeavesOnlyTheSashOrNoLeftPart) {
    build();
    expectLayout(kLeft, 400 - kLeft - 9);
    // Past the right edge: the guide line stays inside the pane, the sash keeps its 9 pixels
    // at the right edge and the right part gets nothing.
    press();
    ASSERT_TRUE(PumpUntil([&] { return split.dragging; }));
    moveBy(400);
    EXPECT_TRUE(PumpUntil([&] { return split.guideX == 399; }));
    release();
    ASSERT_TRUE(PumpUntil([&] { return !split.dragging; }));
    expectLayout(400 - 9, 0);

    // Past the left edge: the left part gets width 0 and the right part all but the sash.
    drag(-500);
    expectLayout(0, 400 - 9);
    drag(80);
    expectLayout(80, 400 - 80 - 9);
}

TEST_F(BwSplitPaneTest, OnlyAPlainButtonOnePressStartsADrag) {
    const struct {
        const char* label;
        unsigned int button;
        KeySym modifier;
    } cases[] = {
        {"Shift", Button1, XK_Shift_L},
        {"Control", Button1, XK_Control_L},
        {"Mod1", Button1, XK_Alt_L},
        {"button 2", Button2, NoSymbol},
        {"button 3", Button3, NoSymbol},
    };
    build();
    expectLayout(kLeft, 400 - kLeft - 9);
    // The releases that reached the sash: each case waits for its own before it looks.
    int releases = 0;
    XtAddEventHandler(
        split.sash, ButtonReleaseMask, False,
        [](Widget, XtPointer data, XEvent*, Boolean*) { ++*static_cast<int*>(data); }, &releases);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(c.modifier == NoSymbol || ModifierMaskOf(c.modifier) != 0);
        const int before = releases;
        press(c.button, c.modifier);
        moveBy(50);
        release(c.button);
        ASSERT_TRUE(PumpUntil([&] { return releases == before + 1; }));
        EXPECT_FALSE(split.dragging);
        EXPECT_EQ(boxOf(split.sash).x, kLeft);
    }
}

// With one part hidden the other fills the pane and the sash is not shown.
class BwSplitPaneHiddenTest : public BwSplitPaneTest, public testing::WithParamInterface<bool> {};

TEST_P(BwSplitPaneHiddenTest, AHiddenPartLeavesTheWholeWidthToTheOtherAndNoSash) {
    const bool leftHidden = GetParam();
    build(60, true, leftHidden, !leftHidden);
    Widget shown = leftHidden ? split.rightForm : split.leftForm;
    Widget hidden = leftHidden ? split.leftForm : split.rightForm;
    EXPECT_TRUE(PumpUntil([&] { return boxOf(shown).width == 400; }));
    EXPECT_EQ(boxOf(shown).x, 0);
    EXPECT_EQ(boxOf(shown).height, kHeight);
    EXPECT_FALSE(XtIsManaged(hidden));
    EXPECT_FALSE(XtIsManaged(split.sash));
    resize(300);
    EXPECT_TRUE(PumpUntil([&] { return boxOf(shown).width == 300; }));
}

INSTANTIATE_TEST_SUITE_P(EitherPart, BwSplitPaneHiddenTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "LeftHidden" : "RightHidden"; });

}  // namespace
