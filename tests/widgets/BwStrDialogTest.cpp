// Tests of the text-entry dialog on real widgets: its layout with and without the information
// label, the trimmed value, OK, Cancel and Return idle and in a modal run.
#include <string>

#include <gtest/gtest.h>

#include "tests/support/DialogTest.h"
#include "tests/support/MessageBoxes.h"
#include "widgets/BwStrDialog.h"
#include "widgets/BwStyle.h"
#include "widgets/BwTextField.h"

namespace {

// Drives real dialogs through their public fields and methods, then reads Motif resources back or
// sends clicks and keys and pumps events until the effect shows. Captions, sizes, the style and
// the OK callback are set before create(), while setLabel() and setValue() act on the finished
// dialog. rememberOk() copies what it sees into an OkSeen owned by the test and passed as okData,
// which tells how often OK was reported, for which dialog and with which value. Input reaches a
// widget only once it can be seen, so the tests wait for that before they click or type.
struct OkSeen {
    int calls = 0;
    BuStrDialog* dialog = nullptr;
    std::string value;
};

// The data pointer must be the OkSeen given as okData. The tests declare it before the dialog, so
// it is destroyed after it. The value is copied during the call and does not change with the field
// later.
void rememberOk(BuStrDialog* dialog, void* data) {
    OkSeen* seen = static_cast<OkSeen*>(data);
    ++seen->calls;
    seen->dialog = dialog;
    seen->value = dialog->value().cStr();
}

class BwStrDialogTest : public DialogTest {
protected:
    // Gives the field the keyboard focus inside its shown dialog.
    void focusField(BwStrDialog& dialog) {
        ASSERT_TRUE(PumpUntil([&] { return IsWidgetViewable(dialog.valueText); }));
        // Traversal picks the widget that takes the keyboard inside this shell; the shell itself
        // gets the X focus in the next step. The focus arrives as an event, hence the wait after
        // that.
        XmProcessTraversal(dialog.valueText, XmTRAVERSE_CURRENT);
        ASSERT_TRUE(FocusWindow(dialog.shellWidget()));
        ASSERT_TRUE(PumpUntil([&] { return XmGetFocusWidget(dialog.valueText) == dialog.valueText; }));
    }
};

TEST_F(BwStrDialogTest, TheInformationLabelIsOptionalAndPutsTheFieldBelowIt) {
    const struct {
        const char* label;
        const char* info;
        int compact;
        unsigned char attachment;
        // Compared only in the cases with information, so the 0 of the first case is not checked.
        int offset;
    } cases[] = {
        {"without information", nullptr, 0, XmATTACH_FORM, 0},
        {"with information", "Enter the host.", 0, XmATTACH_WIDGET, 15},
        {"with information, compact", "Enter the host.", 1, XmATTACH_WIDGET, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // This setting lives outside the dialog, so each case sets it, even to 0, and inherits
        // nothing from the case before.
        BwSetCompactMargins(c.compact);
        BwStrDialog dialog;
        dialog.infoText = c.info;
        EXPECT_TRUE(dialog.isNotCreated());
        dialog.create(parent, "hostDialog");
        EXPECT_FALSE(dialog.isNotCreated());
        // After create() the text is found in the label and no longer in infoText, which is null
        // in all three cases.
        EXPECT_TRUE(dialog.infoText.isNull());
        EXPECT_EQ(dialog.infoLabel != nullptr, c.info != nullptr);
        if (dialog.infoLabel != nullptr) {
            EXPECT_EQ(LabelText(dialog.infoLabel), c.info);
        }
        Widget textForm = XtParent(dialog.valueText);
        EXPECT_STREQ(XtName(textForm), "textForm");
        // XtVaGetValues writes the resource in its own size, so the variables need the matching
        // types: unsigned char for an attachment, int for an offset.
        unsigned char attachment = 0;
        int offset = 0;
        Widget above = nullptr;
        XtVaGetValues(textForm, XmNtopAttachment, &attachment, XmNtopOffset, &offset, XmNtopWidget, &above, nullptr);
        EXPECT_EQ(attachment, c.attachment);
        if (c.info != nullptr) {
            EXPECT_EQ(offset, c.offset);
            EXPECT_EQ(above, dialog.infoLabel);
        }
        EXPECT_EQ(LabelText(dialog.valueLabel), "Value");
        EXPECT_EQ(dialog.widget(), dialog.formWidget());
        EXPECT_EQ(dialog.buttonSet(), BwButtonsOkCancel);
    }
}

TEST_F(BwStrDialogTest, TheFieldTakesItsColumnsAndLengthAndTheValueIsTrimmed) {
    BwStrDialog dialog;
    dialog.valueLabelText = "Host";
    dialog.columns = 12;
    dialog.maxLength = 8;
    dialog.create(parent, "hostDialog");
    short columns = 0;
    int maxLength = 0;
    XtVaGetValues(dialog.valueText, XmNcolumns, &columns, XmNmaxLength, &maxLength, nullptr);
    EXPECT_EQ(columns, 12);
    EXPECT_EQ(maxLength, 8);
    EXPECT_EQ(LabelText(dialog.valueLabel), "Host");
    dialog.setLabel("Address");
    EXPECT_EQ(LabelText(dialog.valueLabel), "Address");

    // The text goes in through Motif rather than setValue(), so the blanks are really in the field
    // and it is value() that drops them.
    XmTextFieldSetString(dialog.valueText, const_cast<char*>("  word  "));
    EXPECT_EQ(std::string(dialog.value().cStr()), "word");
    dialog.setValue("other");
    EXPECT_EQ(std::string(dialog.value().cStr()), "other");
    // The cursor stands behind the five letters of "other".
    EXPECT_EQ(XmTextFieldGetInsertionPosition(dialog.valueText), 5);
}

TEST_F(BwStrDialogTest, ShowingSelectsTheValueSoThatTypingReplacesIt) {
    BwStrDialog dialog;
    dialog.setDialogStyle(0);
    dialog.create(parent, "hostDialog");
    dialog.setValue("host1 ");
    dialog.show();
    EXPECT_TRUE(dialog.isShown());
    EXPECT_EQ(std::string(BwTextFieldGetSelection(dialog.valueText).cStr()), "host1");
    focusField(dialog);
    // The selected text is replaced by the key, leaving "x". Had focusing the field lost the
    // selection, letters of "host1" would remain.
    TapKey(XK_x);
    EXPECT_TRUE(PumpUntil([&] { return dialog.value() == "x"; }));
}

TEST_F(BwStrDialogTest, OkCallsTheCallbackWithoutHidingAndCancelHides) {
    const struct {
        const char* label;
        bool withCallback;
    } cases[] = {{"no callback", false}, {"callback", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        OkSeen seen;
        BwStrDialog dialog;
        dialog.setDialogStyle(0);
        if (c.withCallback) {
            dialog.okCallback = rememberOk;
            dialog.okData = &seen;
        }
        dialog.create(parent, "hostDialog");
        dialog.setValue("camhost");
        dialog.show();
        ASSERT_TRUE(PumpUntil([&] { return IsWidgetViewable(dialog.okButton()); }));
        clickSettled(dialog.okButton());
        // Cancel after OK: once it has hidden the dialog, OK has been handled.
        clickSettled(dialog.cancelButton());
        ASSERT_TRUE(PumpUntil([&] { return !dialog.isShown(); }));
        EXPECT_EQ(seen.calls, c.withCallback ? 1 : 0);
        if (c.withCallback) {
            EXPECT_EQ(seen.dialog, static_cast<BuStrDialog*>(&dialog));
            EXPECT_EQ(seen.value, "camhost");
        }
    }
}

TEST_F(BwStrDialogTest, ReturnInTheFieldEndsAModalRunWithOk) {
    OkSeen seen;
    BwStrDialog dialog;
    dialog.okCallback = rememberOk;
    dialog.okData = &seen;
    dialog.create(parent, "hostDialog");
    dialog.setValue("camhost:4001");
    ModalAnswerer answer([&] { return dialog.valueText; },
                         [&](Widget) {
                             focusField(dialog);
                             TapKey(XK_Return);
                         });
    EXPECT_EQ(dialog.runModal(), BwDialogOk);
    EXPECT_TRUE(dialog.isAccepted());
    // A modal run reports OK through its return value and isAccepted(); the callback stays silent
    // although it is set.
    EXPECT_EQ(seen.calls, 0);
    EXPECT_EQ(std::string(dialog.value().cStr()), "camhost:4001");
}

}  // namespace
