// Tests of the evenly spaced form on real buttons, read back after resizes.
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/XtTestApp.h"
#include "widgets/BwSpacedForm.h"

namespace {

class BwSpacedFormTest : public XtTest {
protected:
    // A spaced form filling the shell, with fixed-size buttons of the given sizes.
    void build(int vertical, const std::vector<std::pair<int, int>>& sizes, int shellWidth, int shellHeight) {
        XtVaSetValues(shell(), XmNwidth, shellWidth, XmNheight, shellHeight, nullptr);
        BwArgList args;
        // The shadow takes one pixel on each side, which is the 2 subtracted in the sums of the
        // tests below.
        args.add(XmNshadowThickness, 1);
        spaced.create(shell(), "buttonRow", args);
        spaced.setVertical(vertical);
        for (const auto& size : sizes) {
            Widget button = XmCreatePushButton(spaced.widget(), const_cast<char*>("rowBtn"), nullptr, 0);
            // Without this a push button would take its size from its label and the expected
            // offsets would no longer hold.
            XtVaSetValues(button, XmNrecomputeSize, False, XmNwidth, size.first, XmNheight, size.second, nullptr);
            XtManageChild(button);
            buttons.push_back(button);
        }
        // Managing is what attaches the children, so it comes after all buttons exist and the
        // direction is set.
        spaced.manage();
        realize();
    }

    // Form offsets are int resources and attachments are unsigned char. XtVaGetValues writes
    // through the pointer by the resource's own size, so each kind has its own reader.
    int offset(Widget child, const char* name) {
        int value = 0;
        XtVaGetValues(child, name, &value, nullptr);
        return value;
    }

    unsigned char attachment(Widget child, const char* name) {
        unsigned char value = 0;
        XtVaGetValues(child, name, &value, nullptr);
        return value;
    }

    // Waits until every child has the offsets; false when they never come.
    bool offsetsBecome(const char* alongName, int along, const std::vector<int>& across, const char* acrossName) {
        // The offsets follow a resize only once its events are handled, so they are polled. The
        // offset along the row is the same for all buttons, while across needs one entry per
        // button.
        return PumpUntil([&] {
            for (size_t i = 0; i < buttons.size(); ++i) {
                if (offset(buttons[i], alongName) != along || offset(buttons[i], acrossName) != across[i])
                    return false;
            }
            return true;
        });
    }

    void resizeShell(int width, int height) { XtVaSetValues(shell(), XmNwidth, width, XmNheight, height, nullptr); }

    BwSpacedForm spaced;
    std::vector<Widget> buttons;
};

} // namespace

// Three buttons leave four equal gaps, counting both ends. Each left offset is measured from the
// previous button, or from the form for the first, so all three have the same value.
TEST_F(BwSpacedFormTest, ARowGetsEqualGapsAndCentredChildrenAgainAfterAResize) {
    build(0, {{60, 20}, {60, 30}, {60, 20}}, 300, 100);
    // int((300 - 180 - 2) / 4 + 0.5) = 30; int((100 - 20 - 2) * 0.5 + 0.5) = 39.
    EXPECT_TRUE(offsetsBecome(XmNleftOffset, 30, {39, 34, 39}, XmNtopOffset));
    EXPECT_EQ(attachment(buttons[0], XmNleftAttachment), XmATTACH_FORM);
    EXPECT_EQ(attachment(buttons[1], XmNleftAttachment), XmATTACH_WIDGET);
    Widget previous = nullptr;
    XtVaGetValues(buttons[2], XmNleftWidget, &previous, nullptr);
    EXPECT_EQ(previous, buttons[1]);
    EXPECT_EQ(attachment(buttons[2], XmNtopAttachment), XmATTACH_FORM);

    // Changes both directions at once, so the gaps and the centring are both worked out again.
    resizeShell(400, 60);
    // int((400 - 182) / 4 + 0.5) = 55; int((60 - 22) * 0.5 + 0.5) = 19, int((60 - 32) * 0.5 + 0.5) = 14.
    EXPECT_TRUE(offsetsBecome(XmNleftOffset, 55, {19, 14, 19}, XmNtopOffset));
}

TEST_F(BwSpacedFormTest, AColumnIsSpacedDownwardsAndCentredAcross) {
    build(1, {{40, 20}, {80, 20}}, 200, 200);
    // int((200 - 40 - 2) / 3 + 0.5) = 53; int((200 - 40 - 2) * 0.5 + 0.5) = 79, (200 - 82) / 2 = 59.
    EXPECT_TRUE(offsetsBecome(XmNtopOffset, 53, {79, 59}, XmNleftOffset));
    EXPECT_EQ(attachment(buttons[1], XmNtopAttachment), XmATTACH_WIDGET);
    EXPECT_EQ(attachment(buttons[1], XmNleftAttachment), XmATTACH_FORM);
}

TEST_F(BwSpacedFormTest, AChildLargerThanTheFormGetsANegativeOffset) {
    build(0, {{50, 150}}, 200, 100);
    // int((100 - 150 - 2) * 0.5 + 0.5) = int(-25.5) = -25.
    EXPECT_TRUE(offsetsBecome(XmNleftOffset, 74, {-25}, XmNtopOffset));
}

// With no buttons there is nothing to space, but the form still has to follow the shell's width.
TEST_F(BwSpacedFormTest, AFormWithoutChildrenIsLeftAlone) {
    build(0, {}, 150, 80);
    resizeShell(250, 90);
    EXPECT_TRUE(PumpUntil([&] {
        Dimension width = 0;
        XtVaGetValues(spaced.widget(), XmNwidth, &width, nullptr);
        return width == 250;
    }));
}

TEST_F(BwSpacedFormTest, ManagingAManagedFormAgainDoesNotAttachAnew) {
    build(0, {{60, 20}, {60, 20}}, 300, 100);
    // An attachment the form does not set itself serves as a marker: it survives a second manage()
    // and is replaced only by the manage() that follows an unmanage().
    XtVaSetValues(buttons[1], XmNleftAttachment, XmATTACH_POSITION, nullptr);
    spaced.manage();
    EXPECT_EQ(attachment(buttons[1], XmNleftAttachment), XmATTACH_POSITION);
    spaced.unmanage();
    EXPECT_FALSE(XtIsManaged(spaced.widget()));
    spaced.manage();
    EXPECT_EQ(attachment(buttons[1], XmNleftAttachment), XmATTACH_WIDGET);
}

TEST_F(BwSpacedFormTest, TheObjectForgetsAFormThatWasDestroyed) {
    build(0, {{60, 20}}, 200, 100);
    // Destroying the form destroys its button as well, so the pointer left in buttons must not be
    // used from here on.
    XtDestroyWidget(spaced.widget());
    PumpPending();
    EXPECT_EQ(spaced.widget(), nullptr);
}
