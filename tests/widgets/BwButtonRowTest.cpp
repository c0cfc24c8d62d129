// Tests of the button-row layout and the standard dialog buttons on real forms and push buttons.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/XtTestApp.h"
#include "widgets/BwAccelerator.h"
#include "widgets/BwButtonRow.h"
#include "widgets/BwDialogButtons.h"
#include "widgets/BwStyle.h"

namespace {

// Checks on real widgets how push buttons are spread across a form and which standard buttons a
// dialog gets. The row tests give the buttons fixed preferred sizes, so that the offsets written
// by the layout can be worked out by hand, and wait for those offsets after realising the form.
// The dialog tests build button forms in a common parent and read back names, the default button,
// margins and the effect of Esc. Compact margins are set through a free function and outlast a
// test's buttons, so TearDown sets them back to 0.
int intResource(Widget widget, const char* name) {
    int value = 0;
    XtVaGetValues(widget, name, &value, nullptr);
    return value;
}

// XtVaGetValues writes as many bytes as the resource has. A Dimension is shorter than an int, so
// widths and heights need this reader and offsets the one for int.
Dimension dimensionResource(Widget widget, const char* name) {
    Dimension value = 0;
    XtVaGetValues(widget, name, &value, nullptr);
    return value;
}

class BwButtonRowTest : public XtTest {
protected:
    // A form as wide as the shell, holding nothing yet.
    void makeForm(int width) {
        XtVaSetValues(shell(), XmNwidth, width, XmNheight, 80, nullptr);
        form = XmCreateForm(shell(), const_cast<char*>("rowForm"), nullptr, 0);
        XtManageChild(form);
    }

    // A push button whose preferred size is the given one.
    Widget fixedButton(int width, int height = 25) {
        Widget button = XmCreatePushButton(form, const_cast<char*>("rowBtn"), nullptr, 0);
        // Keeps the label text from deciding the size. It is set before the button is managed, so
        // the form's first layout already meets the wanted size.
        XtVaSetValues(button, XmNrecomputeSize, False, XmNwidth, width, XmNheight, height, nullptr);
        XtManageChild(button);
        return button;
    }

    // Waits until the buttons have the offsets, each of them the width.
    bool laidOut(const std::vector<Widget>& buttons, const std::vector<int>& offsets, int width) {
        // Offsets and widths have to be right in the same pass, so a layout caught halfway goes on
        // waiting. offsets is indexed without a check and needs an entry for each button.
        return PumpUntil([&] {
            for (size_t i = 0; i < buttons.size(); ++i) {
                if (intResource(buttons[i], XmNleftOffset) != offsets[i] ||
                    dimensionResource(buttons[i], XmNwidth) != width)
                    return false;
            }
            return true;
        });
    }

    Widget form = nullptr;
    BwButtonRow row;
};

// The free width is the form's width less n times the largest button width. Divided by 3n - 1, it
// gives shares: n for the margin on either side and one for a gap. Three buttons of 80 in 400
// leave 160, so a share is 20, the margins are 60 and the last button ends at 340. When the
// buttons do not fit, margin and gaps are 0.
TEST_F(BwButtonRowTest, ButtonsGetTheLargestWidthAndAreSpreadAcrossTheForm) {
    const struct {
        const char* label;
        int formWidth;
        std::vector<int> widths;
        std::vector<int> offsets;
        int common;
    } cases[] = {
        // 3 × (400 - 240) / 8 = 60, gaps 20.
        {"three in a wide form", 400, {60, 80, 70}, {60, 160, 260}, 80},
        // (300 - 100) / 2 = 100 on both sides.
        {"one is centred", 300, {100}, {100}, 100},
        // 250 < 3 × 90: packed from the left without gaps.
        {"a narrow form packs from the left", 250, {90, 50, 50}, {0, 90, 180}, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        makeForm(c.formWidth);
        BwButtonRow layout;
        std::vector<Widget> buttons;
        for (int width : c.widths) {
            buttons.push_back(fixedButton(width));
            layout.add(buttons.back());
        }
        realize();
        EXPECT_TRUE(laidOut(buttons, c.offsets, c.common));
        for (Widget button : buttons) {
            unsigned char attachment = 0;
            XtVaGetValues(button, XmNleftAttachment, &attachment, nullptr);
            // The buttons hang on the form, not on their left neighbours, so an offset counts from
            // the form's edge and can be compared directly.
            EXPECT_EQ(attachment, XmATTACH_FORM);
        }
        // The next case sets another width and realises a new form, so the form is destroyed and
        // the shell unrealised first.
        XtDestroyWidget(form);
        XtUnrealizeWidget(shell());
        PumpPending();
    }
}

TEST_F(BwButtonRowTest, EachRowIsSpreadAcrossTheFullWidthByItself) {
    makeForm(400);
    std::vector<Widget> buttons;
    for (int i = 0; i < 5; ++i) {
        if (i == 2)
            row.startRow();
        buttons.push_back(fixedButton(80));
        row.add(buttons.back());
    }
    // Opens a row that stays empty; the spacing of the two filled rows must not change because of
    // it.
    row.startRow();
    realize();
    // Two buttons: 2 × (400 - 160) / 5 = 96, gaps 48; three: 3 × 160 / 8 = 60, gaps 20.
    EXPECT_TRUE(laidOut(buttons, {96, 224, 60, 160, 260}, 80));
}

// The width grows from 70 to 100 with the third button, while the common height stays at the 30
// found by the first layout: the first button was raised to it from 20, and the third keeps its
// own 40.
TEST_F(BwButtonRowTest, AnAddedButtonMakesTheWidthComputedAgainButNotTheHeight) {
    makeForm(400);
    Widget first = fixedButton(60, 20);
    Widget second = fixedButton(70, 30);
    row.add(first);
    row.add(second);
    realize();
    // 2 × (400 - 140) / 5 = 104, gap 52.
    ASSERT_TRUE(laidOut({first, second}, {104, 226}, 70));
    EXPECT_EQ(row.commonHeight(), 30);
    EXPECT_EQ(dimensionResource(first, XmNheight), 30);

    Widget third = fixedButton(100, 40);
    row.add(third);
    // The divisions drop the fractions of 37.5 and 12.5, and the right margin takes what is left:
    // the last button ends at 361, which leaves 39.
    row.relayout();
    // 3 × (400 - 300) / 8 = 37, gaps 12.
    EXPECT_TRUE(laidOut({first, second, third}, {37, 149, 261}, 100));
    EXPECT_EQ(row.commonHeight(), 30);
    EXPECT_EQ(dimensionResource(third, XmNheight), 40);
    EXPECT_TRUE(row.allChildrenOf(form));
}

TEST_F(BwButtonRowTest, ARowLetsGoOfItsFormWhenTheFormIsDestroyed) {
    makeForm(300);
    row.add(fixedButton(50));
    realize();
    XtDestroyWidget(form);
    PumpPending();
    EXPECT_EQ(row.count(), 0);
    // No form and no buttons are left, so there is nothing to lay out; the test is that the call
    // returns.
    row.relayout();
}

class BwDialogButtonsTest : public XtTest {
protected:
    void SetUp() override {
        XtTest::SetUp();
        XtVaSetValues(shell(), XmNwidth, 420, XmNheight, 60, nullptr);
        parent = XmCreateForm(shell(), const_cast<char*>("parentForm"), nullptr, 0);
        XtManageChild(parent);
    }

    void TearDown() override {
        BwSetCompactMargins(0);
        XtTest::TearDown();
    }

    // Gives a missing button a visible name, so that the table can also say which buttons must not
    // exist.
    static std::string nameOf(Widget widget) { return widget != nullptr ? XtName(widget) : "-"; }

    Widget parent = nullptr;
};

// Apply is the default in the sets that have it, even beside OK; otherwise it is OK or Close. A
// Help button alone is not made the default. Close is reported by cancelButton().
TEST_F(BwDialogButtonsTest, EachSetMakesItsButtonsAndMarksItsDefaultButton) {
    const struct {
        BwDialogButtonSet set;
        bool help;
        std::vector<std::string> names;
        const char* ok;
        const char* apply;
        const char* cancel;
        const char* help_;
        const char* marked;
    } cases[] = {
        {BwButtonsNone, false, {}, "-", "-", "-", "-", "-"},
        {BwButtonsNone, true, {"Help...Btn"}, "-", "-", "-", "Help...Btn", "-"},
        {BwButtonsOk, false, {"OKBtn"}, "OKBtn", "-", "-", "-", "OKBtn"},
        {BwButtonsOkCancel, true, {"OKBtn", "CancelBtn", "Help...Btn"}, "OKBtn", "-", "CancelBtn", "Help...Btn", "OKBtn"},
        {BwButtonsClose, false, {"CloseBtn"}, "-", "-", "CloseBtn", "-", "CloseBtn"},
        {BwButtonsOkApplyCancel, false, {"OKBtn", "ApplyBtn", "CancelBtn"}, "OKBtn", "ApplyBtn", "CancelBtn", "-", "ApplyBtn"},
        {BwButtonsApplyCancel, false, {"ApplyBtn", "CancelBtn"}, "-", "ApplyBtn", "CancelBtn", "-", "ApplyBtn"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.set) + (c.help ? " with help" : ""));
        BwDialogButtons buttons(c.set);
        buttons.setHelp(c.help);
        buttons.setDefaultButton(true);
        buttons.create(parent, "btnForm");
        std::vector<std::string> names;
        for (Widget b : buttons.widgets())
            names.push_back(XtName(b));
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(nameOf(buttons.okButton()), c.ok);
        EXPECT_EQ(nameOf(buttons.applyButton()), c.apply);
        EXPECT_EQ(nameOf(buttons.cancelButton()), c.cancel);
        EXPECT_EQ(nameOf(buttons.helpButton()), c.help_);
        Widget marked = nullptr;
        XtVaGetValues(buttons.widget(), XmNdefaultButton, &marked, nullptr);
        EXPECT_EQ(nameOf(marked), c.marked);
        XtDestroyWidget(buttons.widget());
    }
}

// A replaced label changes the widget's name too: "Create" makes "CreateBtn", so a lookup by the
// name "OKBtn" would fail while okButton() still returns the button.
TEST_F(BwDialogButtonsTest, WithoutTheDefaultFlagNoButtonIsTheDefaultAndLabelsCanBeReplaced) {
    BwDialogButtons buttons(BwButtonsOkCancel);
    buttons.setOkLabel("Create");
    buttons.setCancelLabel("Exit");
    buttons.create(parent, "btnForm");
    Widget marked = nullptr;
    XtVaGetValues(buttons.widget(), XmNdefaultButton, &marked, nullptr);
    EXPECT_EQ(marked, nullptr);
    EXPECT_EQ(nameOf(buttons.okButton()), "CreateBtn");
    EXPECT_EQ(nameOf(buttons.cancelButton()), "ExitBtn");
}

TEST_F(BwDialogButtonsTest, ButtonMarginsFollowTheCompactSetting) {
    const struct {
        int compact;
        int width;
        int height;
    } cases[] = {{0, 10, 2}, {1, 5, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.compact);
        // Comes before create(), because the margins are checked on buttons made under the
        // setting.
        BwSetCompactMargins(c.compact);
        BwDialogButtons buttons(BwButtonsOk);
        buttons.create(parent, "btnForm");
        EXPECT_EQ(dimensionResource(buttons.okButton(), XmNmarginWidth), c.width);
        EXPECT_EQ(dimensionResource(buttons.okButton(), XmNmarginHeight), c.height);
        XtDestroyWidget(buttons.widget());
    }
}

struct Activations {
    std::vector<std::string> names;
};

void recordActivation(Widget button, XtPointer clientData, XtPointer) {
    static_cast<Activations*>(clientData)->names.push_back(XtName(button));
}

TEST_F(BwDialogButtonsTest, EscActivatesTheCancelOrCloseButtonOnly) {
    const struct {
        BwDialogButtonSet set;
        std::vector<std::string> expected;
    } cases[] = {
        {BwButtonsOkCancel, {"CancelBtn"}},
        {BwButtonsClose, {"CloseBtn"}},
        {BwButtonsOk, {}},
    };
    // Takes the keyboard focus, so that Esc starts from a widget that is not itself one of the
    // buttons.
    Widget area = XmCreateDrawingArea(parent, const_cast<char*>("area"), nullptr, 0);
    XtVaSetValues(area, XmNwidth, 50, XmNheight, 20, XmNbottomAttachment, XmATTACH_FORM, nullptr);
    XtManageChild(area);
    // A marker that fires after the key under test, so that the key's effect has been seen.
    Widget marker = XmCreatePushButton(parent, const_cast<char*>("markerBtn"), nullptr, 0);
    XtManageChild(marker);
    Activations seen;
    XtAddCallback(marker, XmNactivateCallback, recordActivation, &seen);
    _addAccelerator(marker, "<Key>F12");
    realize();
    focus(area);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        BwDialogButtons buttons(c.set);
        buttons.create(parent, "btnForm");
        buttons.manage();
        // Both callbacks are the same function, as it records the button's name and a wrong button
        // would show up by it.
        buttons.addFirstTwoCallbacks(recordActivation, recordActivation, &seen);
        seen.names.clear();
        TapKey(XK_Escape);
        TapKey(XK_F12);
        // Keys arrive in order, so the marker's name closes the list: CancelBtn, markerBtn becomes
        // CancelBtn after the pop. For BwButtonsOk the marker stands alone, which proves that Esc
        // did nothing without a fixed wait.
        ASSERT_TRUE(PumpUntil([&] { return !seen.names.empty() && seen.names.back() == "markerBtn"; }));
        seen.names.pop_back();
        EXPECT_EQ(seen.names, c.expected);
        // Removed before the next case, so that its Esc cannot reach the buttons of this one.
        XtDestroyWidget(buttons.widget());
        PumpPending();
    }
}

}  // namespace
