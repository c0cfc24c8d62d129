// Tests of the option menu: its widget tree, the value of the choice, picking with the mouse and
// the number-named buttons.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/XtTestApp.h"
#include "widgets/BwOptionMenu.h"
#include "widgets/BwStyle.h"

// X headers last (see widgets/BwX11.h).
#include <X11/extensions/XTest.h>

namespace {

const BwOptionMenu::OptionsEntry kGains[] = {
    {"Low", "lowBtn", 10},
    {"Medium", "mediumBtn", 20},
    {"High", "highBtn", 30},
    {"Also low", "alsoLowBtn", 10},
    {nullptr, nullptr, 0},
};

struct Picks {
    int count = 0;
    void* userData = nullptr;
    BwOptionMenu* menu = nullptr;
    int value = -1;
};

void recordPick(void* userData, BwOptionMenu* menu) {
    Picks* picks = static_cast<Picks*>(userData);
    ++picks->count;
    picks->userData = userData;
    picks->menu = menu;
    picks->value = menu->value();
}

class BwOptionMenuTest : public XtTest {
protected:
    void build(const BwOptionMenu::OptionsEntry* options) {
        menu.callback = recordPick;
        menu.userData = &picks;
        menu.createManaged(shell(), "gainForm", "Gain:", options);
        realize();
    }

    // Picks the named button with the mouse: press on the option button, which posts the menu,
    // drag onto the button and release there. Motif takes a release within the multi-click time
    // of the press for a click that leaves the menu posted, so that time is 0 meanwhile.
    void pick(const char* buttonName) {
        struct NoClickTime {
            explicit NoClickTime(Display* display) : display(display), saved(XtGetMultiClickTime(display)) {
                XtSetMultiClickTime(display, 0);
            }
            ~NoClickTime() { XtSetMultiClickTime(display, saved); }
            Display* display;
            int saved;
        } noClickTime(display());
        Widget optionButton = XtNameToWidget(menu.optionMenu, "OptionButton");
        ASSERT_NE(optionButton, nullptr);
        Widget button = XtNameToWidget(menu.form, (std::string("*") + buttonName).c_str());
        ASSERT_NE(button, nullptr);
        Dimension width = 0;
        Dimension height = 0;
        XtVaGetValues(optionButton, XmNwidth, &width, XmNheight, &height, nullptr);
        MovePointer(optionButton, width / 2, height / 2);
        XTestFakeButtonEvent(display(), 1, True, CurrentTime);
        ASSERT_TRUE(PumpUntil([&] { return IsWidgetViewable(XtParent(button)); }));
        XtVaGetValues(button, XmNwidth, &width, XmNheight, &height, nullptr);
        MovePointer(button, width / 2, height / 2);
        XTestFakeButtonEvent(display(), 1, False, CurrentTime);
        ASSERT_TRUE(PumpUntil([&] { return !IsWidgetViewable(XtParent(button)); }));
    }

    Widget historyButton() const {
        Widget history = nullptr;
        XtVaGetValues(menu.optionMenu, XmNmenuHistory, &history, nullptr);
        return history;
    }

    BwOptionMenu menu;
    Picks picks;
};

TEST_F(BwOptionMenuTest, BuildsALabelAndAStyledOptionMenuOfTheTableInOrder) {
    build(kGains);
    EXPECT_STREQ(XtName(menu.form), "gainForm");
    EXPECT_EQ(XtParent(menu.optionMenu), menu.form);
    Widget label = XtNameToWidget(menu.form, "label");
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(XtName(menu.optionMenu), "optionMenu");
    unsigned char leftAttachment = 0;
    Widget leftWidget = nullptr;
    XtVaGetValues(menu.optionMenu, XmNleftAttachment, &leftAttachment, XmNleftWidget, &leftWidget, nullptr);
    EXPECT_EQ(leftAttachment, XmATTACH_WIDGET);
    EXPECT_EQ(leftWidget, label);

    const char* const names[] = {"lowBtn", "mediumBtn", "highBtn", "alsoLowBtn"};
    const int values[] = {10, 20, 30, 10};
    ASSERT_EQ(menu.entries.size, 4);
    Widget pulldown = nullptr;
    XtVaGetValues(menu.optionMenu, XmNsubMenuId, &pulldown, nullptr);
    ASSERT_NE(pulldown, nullptr);
    EXPECT_STREQ(XtName(pulldown), "menu");
    for (int i = 0; i < menu.entries.size; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_STREQ(XtName(menu.entries[i].button), names[i]);
        EXPECT_EQ(XtParent(menu.entries[i].button), pulldown);
        EXPECT_EQ(menu.entries[i].value, values[i]);
    }

    Dimension shadow = 0;
    XtVaGetValues(XtNameToWidget(menu.optionMenu, "OptionButton"), XmNshadowThickness, &shadow, nullptr);
    EXPECT_EQ(shadow, BwGetShadowThickness());
    // Building calls nobody; the first button is the choice.
    EXPECT_EQ(picks.count, 0);
    EXPECT_EQ(menu.value(), 10);
}

TEST_F(BwOptionMenuTest, PickingAnEntryCallsTheCallbackOnceWithTheUserData) {
    build(kGains);
    pick("highBtn");
    ASSERT_TRUE(PumpUntil([&] { return picks.count > 0; }));
    EXPECT_EQ(picks.count, 1);
    EXPECT_EQ(picks.userData, &picks);
    EXPECT_EQ(picks.menu, &menu);
    EXPECT_EQ(picks.value, 30);

    // Without a callback a pick only changes the choice.
    menu.callback = nullptr;
    pick("mediumBtn");
    EXPECT_TRUE(PumpUntil([&] { return menu.value() == 20; }));
    EXPECT_EQ(picks.count, 1);
}

TEST_F(BwOptionMenuTest, ValueFollowsTheChoiceAndEntriesMayShareAValue) {
    build(kGains);
    const struct {
        int set;
        const char* button;
        int value;
    } cases[] = {
        {30, "highBtn", 30},
        // The first entry with the value wins, so the later "Also low" is never chosen this way.
        {10, "lowBtn", 10},
        // A value no entry has leaves the choice alone.
        {99, "lowBtn", 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        menu.setValue(c.set);
        EXPECT_STREQ(XtName(historyButton()), c.button);
        EXPECT_EQ(menu.value(), c.value);
    }
    XtVaSetValues(menu.optionMenu, XmNmenuHistory, menu.entries[3].button, nullptr);
    EXPECT_EQ(menu.value(), 10);
    EXPECT_EQ(picks.count, 0);
    menu.notify();
    EXPECT_EQ(picks.count, 1);
}

TEST_F(BwOptionMenuTest, AnEmptyTableGivesNoButtonsAndTheValueZero) {
    const BwOptionMenu::OptionsEntry empty[] = {{nullptr, "unused", 5}};
    build(empty);
    EXPECT_EQ(menu.entries.size, 0);
    EXPECT_EQ(menu.value(), 0);
    EXPECT_EQ(BwOptionMenuGetIndex(menu.optionMenu), -1);
}

TEST_F(BwOptionMenuTest, NumberNamedButtonsAreChosenAndReadByTheirNumber) {
    const BwOptionMenu::OptionsEntry numbered[] = {
        {"Zero", "button_0", 0}, {"Seven", "button_7", 7}, {"Odd", "button_x", 1}, {"Short", "btn", 2},
        {nullptr, nullptr, 0},
    };
    build(numbered);
    EXPECT_EQ(BwOptionMenuGetIndex(menu.optionMenu), 0);
    EXPECT_EQ(BwOptionMenuSetIndex(menu.optionMenu, 7), menu.entries[1].button);
    EXPECT_EQ(BwOptionMenuGetIndex(menu.optionMenu), 7);
    EXPECT_EQ(menu.value(), 7);
    // No such button: nothing changes.
    EXPECT_EQ(BwOptionMenuSetIndex(menu.optionMenu, 3), nullptr);
    EXPECT_EQ(BwOptionMenuGetIndex(menu.optionMenu), 7);
    // Names whose rest is no number, or that are shorter than the prefix, read as 0.
    menu.setValue(1);
    EXPECT_EQ(BwOptionMenuGetIndex(menu.optionMenu), 0);
    menu.setValue(2);
    EXPECT_EQ(BwOptionMenuGetIndex(menu.optionMenu), 0);
}

}  // namespace
