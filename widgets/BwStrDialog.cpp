// BwStrDialog: the modal text-entry dialog.
#include "widgets/BwStrDialog.h"

#include "widgets/BwCreateWidget.h"
#include "widgets/BwStyle.h"
#include "widgets/BwTextField.h"
#include "widgets/BwWidgetUtils.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

namespace {

// Builds the content of a text-entry dialog and connects it to the base dialog's buttons.
// createContents reads the public settings once and stores the widgets it makes; value, setValue
// and setLabel then work on those stored widgets. Return in the field reaches the base dialog's
// onOk or onApply through onReturn, while okAction hands control to the owner's callback.
constexpr int kInfoGap = 15;
constexpr int kCompactInfoGap = 8;
constexpr int kFieldGap = 10;

}  // namespace

BwStrDialog::BwStrDialog() {
    setButtons(BwButtonsOkCancel);
    setResizable(false);
    setDialogStyle(1);
}

bool BwStrDialog::isNotCreated() const { return formWidget() == nullptr; }

void BwStrDialog::setTitle(const BtStr& text) { BwDialogBase::setTitle(text); }

// Leading blanks are cut from the returned copy only; the field itself keeps what was typed.
BtStr BwStrDialog::value() const {
    BtStr text = BwTextFieldGetString(valueText);
    text.trimLeft();
    return text;
}

bool BwStrDialog::isShown() const { return BwDialogBase::isShown(); }

void BwStrDialog::show() {
    const BtStr text = value();
    BwDialogBase::show();
    if (text.length() > 0)
        XmTextFieldSetSelection(valueText, 0, text.length(), CurrentTime);
}

void BwStrDialog::hide() { BwDialogBase::hide(); }

Widget BwStrDialog::widget() const { return formWidget(); }

void BwStrDialog::setLabel(const BtStr& text) { BwSetLabelString(valueLabel, text.cStr()); }

void BwStrDialog::setValue(const BtStr& text) { BwTextFieldSetString(valueText, text); }

// Returns 1 once the callback has run, whatever it did, and 0 when there is none to call.
int BwStrDialog::okAction() {
    if (okCallback == nullptr)
        return 0;
    okCallback(this, okData);
    return 1;
}

void BwStrDialog::createContents(Widget childArea) {
    if (!infoText.isNull()) {
        BwArgList infoArgs;
        infoArgs.add(XmNlabelString, reinterpret_cast<XtArgVal>(infoArgs.ownXmString(infoText.cStr())));
        infoArgs.attachForm("LRT");
        infoLabel = BwCreateManagedWidget(XmCreateLabel, childArea, "infoLabel", infoArgs);
        infoText.makeNull();
    }
    BwArgList formArgs;
    formArgs.attachForm("LR");
    // The test is on the label and not on infoText, which has just been cleared.
    if (infoLabel != nullptr)
        formArgs.attachWidgetOffset("T", infoLabel, BwGetCompactMargins() ? kCompactInfoGap : kInfoGap);
    else
        formArgs.attachForm("T");
    // Left unmanaged until both children exist, so that the form is laid out with them in place.
    Widget textForm = BwCreateWidget(XmCreateForm, childArea, "textForm", formArgs);

    BwArgList labelArgs;
    labelArgs.add(XmNlabelString, reinterpret_cast<XtArgVal>(labelArgs.ownXmString(valueLabelText.cStr())));
    labelArgs.attachForm("LTB");
    valueLabel = BwCreateManagedWidget(XmCreateLabel, textForm, "valueLabel", labelArgs);

    BwArgList fieldArgs;
    // An unset value adds no argument, which leaves the choice to the resource database or Motif's
    // default.
    if (!columns.isNull)
        fieldArgs.add(XmNcolumns, static_cast<short>(columns.value));
    if (!maxLength.isNull)
        fieldArgs.add(XmNmaxLength, maxLength.value);
    fieldArgs.add(XmNshadowThickness, BwGetShadowThickness());
    fieldArgs.add(XmNhighlightThickness, BwGetHighlightThickness());
    fieldArgs.attachWidgetOffset("L", valueLabel, kFieldGap);
    fieldArgs.attachForm("RTB");
    valueText = BwCreateManagedWidget(XmCreateTextField, textForm, "valueText", fieldArgs);
    BwSetTextFieldEditable(valueText, true);
    XtManageChild(textForm);
    // The raw this pointer goes to Motif as client data, so the dialog must live as long as the
    // field can report Return.
    XtAddCallback(valueText, XmNactivateCallback, onReturn, this);
}

// With other button sets Return does nothing.
void BwStrDialog::onReturn(Widget, XtPointer clientData, XtPointer) {
    BwStrDialog* dialog = static_cast<BwStrDialog*>(clientData);
    const BwDialogButtonSet set = dialog->buttonSet();
    if (set == BwButtonsOk || set == BwButtonsOkCancel)
        dialog->onOk();
    else if (set == BwButtonsOkApplyCancel)
        dialog->onApply();
}
