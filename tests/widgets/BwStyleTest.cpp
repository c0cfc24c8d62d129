// Tests of the style settings and of the functions that apply them.
#include <gtest/gtest.h>

#include "tests/support/XtTestApp.h"
#include "widgets/BwColors.h"
#include "widgets/BwStyle.h"

namespace {

// Applies the style functions to freshly made Motif widgets and reads the resulting resources
// back. The settings are kept outside the widgets, so a test first calls the BwSet functions it
// needs, then creates a widget, styles it and compares. TearDown() puts the settings back for the
// next test. The colour tests compare pixels obtained from BwStringToPixel(), not colour names.
class BwStyleTest : public XtTest {
protected:
    // The toggle test sets nothing itself and expects thicknesses of 2, so it relies on these
    // values being restored. The base class is torn down last.
    void TearDown() override {
        BwSetShadowThickness(2);
        BwSetHighlightThickness(2);
        BwSetCompactSpacing(0);
        BwSetCompactMargins(0);
        XtTest::TearDown();
    }

    // Fits only resources of type Dimension, because XtVaGetValues writes a value of the
    // resource's own size to the address it is given.
    Dimension dimension(Widget widget, const char* name) {
        Dimension value = 0;
        XtVaGetValues(widget, name, &value, nullptr);
        return value;
    }

    // The pulldown menu has to exist before the option menu that names it as its submenu.
    // Everything hangs under a new form, so destroying the parent of the returned menu removes it
    // all.
    Widget optionMenu() {
        Widget form = XmCreateForm(shell(), const_cast<char*>("form"), nullptr, 0);
        Widget pulldown = XmCreatePulldownMenu(form, const_cast<char*>("menu"), nullptr, 0);
        Widget item = XmCreatePushButtonGadget(pulldown, const_cast<char*>("item"), nullptr, 0);
        XtManageChild(item);
        separator = XmCreateSeparatorGadget(pulldown, const_cast<char*>("separator"), nullptr, 0);
        XtManageChild(separator);
        Arg args[1];
        XtSetArg(args[0], XmNsubMenuId, pulldown);
        Widget menu = XmCreateOptionMenu(form, const_cast<char*>("optionMenu"), args, 1);
        XtManageChild(menu);
        return menu;
    }

    // Set by optionMenu() to the separator made last, and usable until that menu's form is
    // destroyed.
    Widget separator = nullptr;
};

} // namespace

TEST_F(BwStyleTest, OptionMenusGetTheThicknessesButSeparatorsKeepTheirShadow) {
    const struct {
        const char* label;
        int thickness;
    } cases[] = {{"defaults", 2}, {"the program's start-up values", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        BwSetShadowThickness(c.thickness);
        BwSetHighlightThickness(c.thickness);
        Widget menu = optionMenu();
        // 5 differs from both tested thicknesses, so a separator that had been styled would show
        // it.
        XtVaSetValues(separator, XmNshadowThickness, 5, nullptr);
        BwStyleOptionMenu(menu);
        Widget button = XtNameToWidget(menu, "OptionButton");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(dimension(button, XmNshadowThickness), c.thickness);
        EXPECT_EQ(dimension(button, XmNhighlightThickness), c.thickness);
        Widget pulldown = nullptr;
        XtVaGetValues(menu, XmNsubMenuId, &pulldown, nullptr);
        EXPECT_EQ(dimension(pulldown, XmNshadowThickness), c.thickness);
        EXPECT_EQ(dimension(XtNameToWidget(pulldown, "item"), XmNshadowThickness), c.thickness);
        EXPECT_EQ(dimension(separator, XmNshadowThickness), 5);
        XtDestroyWidget(XtParent(menu));
    }
}

TEST_F(BwStyleTest, CompactSpacingNarrowsScrolledWindowsAndTheirBars) {
    BwSetShadowThickness(1);
    BwSetHighlightThickness(1);
    BwSetCompactSpacing(1);
    Arg args[1];
    // The scrolling policy can be given only at creation. With the automatic policy the window
    // makes its own scroll bars, which are fetched below.
    XtSetArg(args[0], XmNscrollingPolicy, XmAUTOMATIC);
    Widget window = XmCreateScrolledWindow(shell(), const_cast<char*>("scrolled"), args, 1);
    XtManageChild(window);
    BwStyleScrolledWindow(window);
    Widget horizontal = nullptr;
    Widget vertical = nullptr;
    XtVaGetValues(window, XmNhorizontalScrollBar, &horizontal, XmNverticalScrollBar, &vertical, nullptr);
    ASSERT_NE(horizontal, nullptr);
    ASSERT_NE(vertical, nullptr);
    EXPECT_EQ(dimension(window, XmNshadowThickness), 1);
    EXPECT_EQ(dimension(window, XmNspacing), 1);
    EXPECT_EQ(dimension(horizontal, XmNheight), 15);
    EXPECT_EQ(dimension(vertical, XmNwidth), 15);
    EXPECT_EQ(dimension(vertical, XmNhighlightThickness), 1);
}

TEST_F(BwStyleTest, SelectColoursContrastWithTheForeground) {
    const struct {
        const char* label;
        const char* foreground;
        const char* select;
        // For the light grey, 0xcc is 204 and 0x7a is 122, about four tenths of the way to black.
        // For the dark grey, 0x33 is 51 and 0x84 is 132, about four tenths of the way to white.
        const char* expected;
    } cases[] = {
        {"white under black stays", "black", "white", "#ffffff"},
        {"light grey under white goes toward black", "white", "#cccccc", "#7a7a7a"},
        {"dark grey under black goes toward white", "black", "#333333", "#848484"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        XtVaSetValues(shell(), XtNforeground, BwStringToPixel(shell(), c.foreground), nullptr);
        Widget label = XmCreateLabel(shell(), const_cast<char*>("label"), nullptr, 0);
        XtVaSetValues(label, XmNforeground, BwStringToPixel(shell(), c.foreground), nullptr);
        const Pixel result = BwContrastSelectColor(label, BwStringToPixel(shell(), c.select));
        EXPECT_EQ(result, BwStringToPixel(shell(), c.expected));
        XtDestroyWidget(label);
    }
}

TEST_F(BwStyleTest, OnlyFilledTogglesHaveTheirSelectColourAdjusted) {
    const struct {
        const char* label;
        unsigned char indicator;
        bool shifted;
    } cases[] = {{"filled toggle", XmINDICATOR_NONE, true}, {"toggle with indicator", XmINDICATOR_FILL, false}};
    const Pixel lightGrey = BwStringToPixel(shell(), "#cccccc");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Widget toggle = XmCreateToggleButton(shell(), const_cast<char*>("toggle"), nullptr, 0);
        // Light grey under white is a pair that the contrast function shifts, so an unchanged
        // select colour means that the toggle was passed over.
        XtVaSetValues(toggle, XmNindicatorOn, c.indicator, XmNfillOnSelect, True, XmNselectColor, lightGrey,
                      XmNforeground, BwStringToPixel(shell(), "white"), XmNshadowThickness, 4, nullptr);
        BwStyleToggle(toggle, 0);
        Pixel select = 0;
        XtVaGetValues(toggle, XmNselectColor, &select, nullptr);
        EXPECT_EQ(select != lightGrey, c.shifted);
        EXPECT_EQ(dimension(toggle, XmNshadowThickness), 4);
        EXPECT_EQ(dimension(toggle, XmNhighlightThickness), 2);
        // With 0 the shadow of 4 was kept; with 1 it takes the shadow setting, which is 2 here.
        BwStyleToggle(toggle, 1);
        EXPECT_EQ(dimension(toggle, XmNshadowThickness), 2);
        XtDestroyWidget(toggle);
    }
}
