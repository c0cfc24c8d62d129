// Tests of the row buttons of title bars, the help button and its client, the title toggle
// wrappers, pressing toggles, their border colour and the font measure of the table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/XtTestApp.h"
#include "toolkit/BtFunctionBase.h"
#include "widgets/BwBubbleHelp.h"
#include "widgets/BwColors.h"
#include "widgets/BwRowButton.h"
#include "widgets/BwStyle.h"
#include "widgets/BwTitleControls.h"

// X headers last (see widgets/BwX11.h).
#include <X11/extensions/XTest.h>

namespace {

// The fields of a title bar that the help and toggle functions use.
struct TitleBar {
    Widget controlForm = nullptr;
    // A non-null form marks a bar that already exists, and BwSetTitleHelp then changes nothing.
    Widget form = nullptr;
    Widget allToggle = nullptr;
    bool hasControls = false;
    BtStr helpLabel;
    BwRowButtonClient* helpClient = nullptr;
    // False means that the bar owns helpClient and has to delete it; true means that it does not.
    bool helpClientFlag = true;
    BtStr helpBubbleText;

    // Once the help button has taken the client over, helpClient is null and the delete does
    // nothing.
    ~TitleBar() {
        if (!helpClientFlag) {
            delete helpClient;
        }
    }
};

// What the help clients were called with, and how many of them exist.
struct HelpCalls {
    std::vector<int> shiftStates;
    // Constructions and copies less destructions, so 0 at the end means that every copy was
    // deleted exactly once.
    int alive = 0;
};

// A client that records its calls and counts its copies, so tests see who deletes them.
struct Recorder {
    explicit Recorder(HelpCalls* calls) : calls(calls) { ++calls->alive; }
    // Wrapping a recorder in a client and cloning that client both copy it, so copies have to
    // count as well. All copies write to the same HelpCalls, which must outlive them.
    Recorder(const Recorder& other) : calls(other.calls) { ++calls->alive; }
    // An assignment would switch a recorder to another record without correcting either count.
    Recorder& operator=(const Recorder&) = delete;
    ~Recorder() { --calls->alive; }
    void operator()(int shift) const { calls->shiftStates.push_back(shift); }
    HelpCalls* calls;
};

using RecorderClient = BtFunctionBase<void(int)>::FunctionObjectCallable<Recorder>;

// The callback is a plain function registered without client data, so it counts in a global, which
// SetUp puts back to 0 for each test.
int valueChanges = 0;
void countValueChange(Widget, XtPointer, XtPointer) { ++valueChanges; }

class BwRowButtonTest : public XtTest {
protected:
    void SetUp() override {
        XtTest::SetUp();
        XtVaSetValues(shell(), XmNwidth, 300, XmNheight, 40, nullptr);
        form = XtVaCreateManagedWidget("selUnselForm", xmFormWidgetClass, shell(), nullptr);
        valueChanges = 0;
    }

    // Every toggle made here reports its changes, so a count that stays 0 shows that a state was
    // set quietly.
    Widget toggle(const char* name) {
        Widget w = XtVaCreateManagedWidget(name, xmToggleButtonWidgetClass, form, nullptr);
        XtAddCallback(w, XmNvalueChangedCallback, countValueChange, nullptr);
        return w;
    }

    Widget form = nullptr;
};

TEST_F(BwRowButtonTest, RowButtonsLineUpFromTheRightEdgeAndAreNamedAfterTheirLabels) {
    Widget previous = nullptr;
    const char* const labels[] = {"U", "S", "Show Hidden"};
    // The first letter becomes small, the blank goes and "Btn" is added: "Show Hidden" gives
    // showHiddenBtn.
    const char* const names[] = {"uBtn", "sBtn", "showHiddenBtn"};
    Widget buttons[3] = {};
    for (int i = 0; i < 3; ++i) {
        // previous goes in as the neighbour on the right, null for the first button, and comes
        // back as the new button. The labels are therefore given from right to left.
        buttons[i] = BwCreateRowButton(form, previous, labels[i]);
        EXPECT_EQ(previous, buttons[i]);
    }
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_STREQ(XtName(buttons[i]), names[i]);
        EXPECT_TRUE(XtIsManaged(buttons[i]));
        unsigned char right = 0;
        unsigned char top = 0;
        unsigned char bottom = 0;
        Widget rightWidget = nullptr;
        Dimension marginWidth = 0;
        // Starts at 9 so that the 0 expected below can only have come from the widget.
        Dimension marginHeight = 9;
        Dimension shadow = 0;
        Dimension highlight = 0;
        XtVaGetValues(buttons[i], XmNrightAttachment, &right, XmNrightWidget, &rightWidget, XmNtopAttachment, &top,
                      XmNbottomAttachment, &bottom, XmNmarginWidth, &marginWidth, XmNmarginHeight, &marginHeight,
                      XmNshadowThickness, &shadow, XmNhighlightThickness, &highlight, nullptr);
        EXPECT_EQ(right, i == 0 ? XmATTACH_FORM : XmATTACH_WIDGET);
        if (i > 0) {
            EXPECT_EQ(rightWidget, buttons[i - 1]);
        }
        EXPECT_EQ(top, XmATTACH_FORM);
        EXPECT_EQ(bottom, XmATTACH_FORM);
        EXPECT_EQ(marginWidth, 5);
        EXPECT_EQ(marginHeight, 0);
        EXPECT_EQ(shadow, BwGetShadowThickness());
        EXPECT_EQ(highlight, BwGetHighlightThickness());
    }
    // The form gives its children their final places when it is laid out, so the positions are
    // read only after this.
    realize();
    Position x[3] = {};
    for (int i = 0; i < 3; ++i) {
        XtVaGetValues(buttons[i], XmNx, &x[i], nullptr);
    }
    EXPECT_GT(x[0], x[1]);
    EXPECT_GT(x[1], x[2]);
}

TEST_F(BwRowButtonTest, TheHelpButtonTellsItsClientWhetherShiftWasHeld) {
    HelpCalls calls;
    TitleBar title;
    title.controlForm = form;
    // The temporary recorder is gone after this line, so one is alive, inside the client.
    // BwSetTitleHelp clones the client, which makes the two counted further down.
    const RecorderClient client{Recorder(&calls)};
    BwSetTitleHelp(title, "Help", &client, "What this list shows");
    EXPECT_TRUE(title.hasControls);
    Widget previous = nullptr;
    BwAddTitleHelpButton(title, previous);
    ASSERT_NE(previous, nullptr);
    EXPECT_STREQ(XtName(previous), "helpBtn");
    // The button took the client over.
    EXPECT_EQ(title.helpClient, nullptr);
    Widget bubbleShell = XtNameToWidget(previous, "helpHelp");
    ASSERT_NE(bubbleShell, nullptr);
    EXPECT_TRUE(XtIsSubclass(bubbleShell, vendorShellWidgetClass));

    realize();
    focus(shell());
    Click(previous);
    ASSERT_TRUE(PumpUntil([&] { return calls.shiftStates.size() == 1; }));
    // Shift stays down for the whole click, because the event carries the modifier state. It is
    // let go before the space key below, which would otherwise report 1 instead of 0.
    XTestFakeKeyEvent(display(), XKeysymToKeycode(display(), XK_Shift_L), True, CurrentTime);
    Click(previous);
    XTestFakeKeyEvent(display(), XKeysymToKeycode(display(), XK_Shift_L), False, CurrentTime);
    ASSERT_TRUE(PumpUntil([&] { return calls.shiftStates.size() == 2; }));
    // The space key activates the button without any mouse event, and the client must still get a
    // shift state, here 0.
    ASSERT_TRUE(XmProcessTraversal(previous, XmTRAVERSE_CURRENT));
    TapKey(XK_space);
    ASSERT_TRUE(PumpUntil([&] { return calls.shiftStates.size() == 3; }));
    EXPECT_EQ(calls.shiftStates, (std::vector<int>{0, 1, 0}));

    // The client goes with the button; only the caller's original is left.
    EXPECT_EQ(calls.alive, 2);
    // Outside event dispatch Xt destroys the widget before this call returns, so the count can be
    // checked without pumping.
    XtDestroyWidget(previous);
    EXPECT_EQ(calls.alive, 1);
}

TEST_F(BwRowButtonTest, TheHelpIsSetOnlyBeforeTheBarExistsAndWhileItHasNoHelpLabel) {
    HelpCalls calls;
    {
        // The inner scope ends the life of the bars and of both clients before the final check,
        // where any clone left over would keep the count above 0.
        TitleBar title;
        const RecorderClient first{Recorder(&calls)};
        const RecorderClient second{Recorder(&calls)};
        BwSetTitleHelp(title, "Help", &first, BtStr());
        // The three are first, second and the clone that title now owns.
        EXPECT_EQ(calls.alive, 3);
        EXPECT_FALSE(title.helpClientFlag);
        // A label is set: nothing changes.
        BwSetTitleHelp(title, "Other", &second, "Bubble");
        EXPECT_EQ(std::string(title.helpLabel.cStr()), "Help");
        EXPECT_TRUE(title.helpBubbleText.isNull());
        EXPECT_EQ(calls.alive, 3);

        // No label yet, but created: nothing changes either.
        TitleBar created;
        created.form = form;
        BwSetTitleHelp(created, "Help", &second, BtStr());
        EXPECT_TRUE(created.helpLabel.isNull());
        EXPECT_FALSE(created.hasControls);

        // Without a label no button is made, and the client stays with the bar.
        TitleBar unlabelled;
        unlabelled.controlForm = form;
        // Sets up by hand the ownership BwSetTitleHelp leaves behind: a clone together with a
        // false flag. Four recorders are alive from here on.
        unlabelled.helpClient = first.clone();
        unlabelled.helpClientFlag = false;
        Widget previous = nullptr;
        BwAddTitleHelpButton(unlabelled, previous);
        EXPECT_EQ(previous, nullptr);
        EXPECT_NE(unlabelled.helpClient, nullptr);
        // Setting the help deletes the client the bar owned and keeps a clone of the new one.
        BwSetTitleHelp(unlabelled, "Help", nullptr, BtStr());
        EXPECT_EQ(unlabelled.helpClient, nullptr);
        // Down from 4 to 3: the bar's old clone was deleted, and a null client adds no new one.
        EXPECT_EQ(calls.alive, 3);
    }
    EXPECT_EQ(calls.alive, 0);
}

TEST_F(BwRowButtonTest, TitleToggleWrappersChangeTheAllToggleQuietly) {
    // A bar without an all toggle reads as 0, and setting or clearing it must do nothing.
    TitleBar none;
    EXPECT_EQ(BwTitleToggleState(none), 0);
    BwSetTitleToggle(none, 1);
    BwClearTitleToggle(none);

    TitleBar title;
    title.allToggle = toggle("allToggle");
    EXPECT_EQ(BwTitleToggleState(title), 0);
    BwSetTitleToggle(title, 1);
    EXPECT_EQ(BwTitleToggleState(title), 1);
    BwClearTitleToggle(title);
    EXPECT_EQ(BwTitleToggleState(title), 0);
    EXPECT_EQ(valueChanges, 0);
}

TEST_F(BwRowButtonTest, PressingAToggleSwitchesItOnAndNotifiesEveryChange) {
    Widget off = toggle("offToggle");
    Widget on = toggle("onToggle");
    XtVaSetValues(on, XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, off, nullptr);
    realize();
    // The last argument keeps this change silent, so the counts below come from the presses alone.
    XmToggleButtonSetState(on, True, False);

    BwPressButton(off);
    EXPECT_TRUE(XmToggleButtonGetState(off));
    // The press alone switches it on, and the final set then finds nothing to change, which makes
    // one notification.
    EXPECT_EQ(valueChanges, 1);
    // Already on: off by the press, on again by the final set, both notified.
    BwPressButton(on);
    EXPECT_TRUE(XmToggleButtonGetState(on));
    EXPECT_EQ(valueChanges, 3);
}

TEST_F(BwRowButtonTest, SetTogglesGetABorderThatShowsAgainstTheirForeground) {
    Widget dark = toggle("darkToggle");
    Widget bright = toggle("brightToggle");
    Widget unset = toggle("unsetToggle");
    Widget label = XtVaCreateManagedWidget("plainLbl", xmLabelWidgetClass, form, nullptr);
    XtVaSetValues(dark, XmNforeground, BwStringToPixel(dark, "black"), nullptr);
    XtVaSetValues(bright, XmNforeground, BwStringToPixel(bright, "white"), nullptr);
    XmToggleButtonSetState(dark, True, False);
    XmToggleButtonSetState(bright, True, False);
    const struct {
        Widget widget;
        const char* colour;
    } cases[] = {
        {dark, "blue"},
        {bright, "cyan"},
        {unset, nullptr},
        {label, nullptr},
    };
    // A set toggle gets blue against a black foreground and cyan against a white one. An unset
    // toggle, and a label that is no toggle at all, get the background colour, so their border
    // does not show.
    for (const auto& c : cases) {
        SCOPED_TRACE(XtName(c.widget));
        BwSetToggleBorderColor(c.widget);
        Pixel border = 0;
        Pixel background = 0;
        XtVaGetValues(c.widget, XmNborderColor, &border, XmNbackground, &background, nullptr);
        EXPECT_EQ(border, c.colour != nullptr ? BwStringToPixel(c.widget, c.colour) : background);
    }
    EXPECT_EQ(valueChanges, 0);
}

TEST_F(BwRowButtonTest, TheAverageCharacterWidthHalvesTheNarrowestAndWidestCharacters) {
    const char* const fonts[] = {"fixed", "-*-helvetica-medium-r-normal--12-*-*-*-p-*-iso8859-1"};
    for (const char* name : fonts) {
        SCOPED_TRACE(name);
        XFontStruct* font = XLoadQueryFont(display(), name);
        // A server need not have both fonts, so one that is missing is passed over instead of
        // failing the test.
        if (font == nullptr) {
            continue;
        }
        XmFontList fontList = XmFontListCreate(font, const_cast<char*>(XmFONTLIST_DEFAULT_TAG));
        Widget label = XtVaCreateManagedWidget("fontLbl", xmLabelWidgetClass, form, XmNfontList, fontList, nullptr);
        // The halving is in whole numbers: widths of 3 and 12 would give 7. Where all characters
        // are equally wide the result is that width.
        EXPECT_EQ(BwFontAverageCharWidth(label), (font->min_bounds.width + font->max_bounds.width) / 2);
        // Taken down in the reverse order of creation, because the label uses the font until it is
        // destroyed.
        XtDestroyWidget(label);
        XmFontListFree(fontList);
        XFreeFont(display(), font);
    }
}

}  // namespace
