// BwPatternDialog: the dialog that asks for a wildcard pattern.
#include "widgets/BwPatternDialog.h"

#include "widgets/BwCreateWidget.h"
#include "widgets/BwStyle.h"
#include "widgets/BwTextField.h"
#include "widgets/BwToggles.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

namespace {

// Used for the margin inside Apply, the space between field and Apply, and the space above the
// extra area; compact margins replace it with kCompactGap.
constexpr int kGap = 10;
constexpr int kCompactGap = 5;
constexpr int kButtonMarginHeight = 2;
constexpr int kToggleGap = 5;

}  // namespace

BwPatternDialog::BwPatternDialog() {
    setTitle("Select By Pattern");
    setButtons(BwButtonsClose);
}

void BwPatternDialog::show() {
    // The base class shows the dialog first because XmProcessTraversal cannot give the focus to a
    // widget that is not yet visible. patternText is null until createContents has run, hence the
    // test.
    BwDialogBase::show();
    if (patternText != nullptr)
        XmProcessTraversal(patternText, XmTRAVERSE_CURRENT);
}

// Builds from top to bottom: the pattern row, the toggle below it, then the optional extra area. A
// widget is made after the ones it is attached to, since an attachment needs the neighbour's
// Widget. The withoutLabel and withExtraArea settings are read here, so changing them later has no
// effect on the widgets.
void BwPatternDialog::createContents(Widget childArea) {
    const bool compact = BwGetCompactMargins() != 0;
    const int gap = compact ? kCompactGap : kGap;

    BwArgList formArgs;
    formArgs.attachForm("LRT");
    Widget patternForm = BwCreateWidget(XmCreateForm, childArea, "patternForm", formArgs);

    Widget label = nullptr;
    if (!withoutLabel) {
        BwArgList labelArgs;
        labelArgs.add(XmNlabelString, reinterpret_cast<XtArgVal>(labelArgs.ownXmString("Pattern:")));
        labelArgs.attachForm("LTB");
        label = BwCreateManagedWidget(XmCreateLabel, patternForm, "patternLabel", labelArgs);
    }

    // The box is made before the text field, although it stands to its right, because the field's
    // right side is attached to it.
    BwArgList springArgs;
    springArgs.attachForm("RTB");
    applySpringBox.create(patternForm, "applySpringBox", springArgs);
    BwArgList applyArgs;
    applyArgs.add(XmNlabelString, reinterpret_cast<XtArgVal>(applyArgs.ownXmString("Apply")));
    applyArgs.add(XmNmarginWidth, gap);
    applyArgs.add(XmNmarginHeight, compact ? 0 : kButtonMarginHeight);
    applyArgs.add(XmNshadowThickness, BwGetShadowThickness());
    applyArgs.add(XmNhighlightThickness, BwGetHighlightThickness());
    Widget applyButton = BwCreateManagedWidget(XmCreatePushButton, applySpringBox.widget(), "applyBtn", applyArgs);
    XtAddCallback(applyButton, XmNactivateCallback, onApply, this);
    applySpringBox.manage();

    BwArgList textArgs;
    // Without the label there is no widget to attach to, so the field starts at the form's left
    // edge. Being attached on both sides, it takes the width that label and Apply leave.
    if (label != nullptr)
        textArgs.attachWidget("L", label);
    else
        textArgs.attachForm("L");
    textArgs.attachForm("TB");
    textArgs.attachWidgetOffset("R", applySpringBox.widget(), gap);
    textArgs.add(XmNshadowThickness, BwGetShadowThickness());
    textArgs.add(XmNhighlightThickness, BwGetHighlightThickness());
    patternText = BwCreateManagedWidget(XmCreateTextField, patternForm, "patternText", textArgs);
    BwSetTextFieldEditable(patternText, true);
    // A Motif text field runs its activate callbacks on Return, so Return and the Apply button
    // share onApply.
    XtAddCallback(patternText, XmNactivateCallback, onApply, this);
    // Managed after its children, so that the form works out its layout once with all of them in
    // place.
    XtManageChild(patternForm);

    BwArgList toggleArgs;
    toggleArgs.add(XmNlabelString, reinterpret_cast<XtArgVal>(toggleArgs.ownXmString("Allow partial matches")));
    toggleArgs.add(XmNhighlightThickness, BwGetHighlightThickness());
    // Partial matching starts switched on, so pattern() puts "*" around the typed text until the
    // user clears the toggle.
    toggleArgs.add(XmNset, True);
    toggleArgs.attachForm("L");
    toggleArgs.attachWidgetOffset("T", patternForm, compact ? 0 : kToggleGap);
    matchSubstringsToggle =
        BwCreateManagedWidget(XmCreateToggleButton, childArea, "matchSubstringsToggle", toggleArgs);

    if (withExtraArea) {
        BwArgList extraArgs;
        extraArgs.attachForm("LR");
        extraArgs.attachWidgetOffset("T", matchSubstringsToggle, gap);
        extraArea = BwCreateManagedWidget(XmCreateForm, childArea, "childArea", extraArgs);
    }
}

// With the toggle set "ab" becomes "*ab*" and "a*b" becomes "*a*b*"; with it cleared the text is
// returned as typed. The empty case is settled before the toggle is looked at, so it gives "*" and
// not "**". The same early return covers a call before createContents, when both widgets are still
// null.
BtStr BwPatternDialog::pattern() const {
    BtStr text = patternText != nullptr ? BwTextFieldGetString(patternText) : BtStr();
    if (text.isNull() || text.length() == 0)
        return "*";
    if (BwToggleIsSet(matchSubstringsToggle))
        return "*" + text + "*";
    return text;
}

// A result of 0 does not tell a missing hook from a hook that returned 0.
int BwPatternDialog::runPatternHook() { return patternHook != nullptr ? patternHook(this, hookUserData()) : 0; }

// Xt calls plain functions, so the dialog travels as client data. The hook's result is dropped
// here; a caller that needs it calls runPatternHook itself.
void BwPatternDialog::onApply(Widget, XtPointer clientData, XtPointer) {
    static_cast<BwPatternDialog*>(clientData)->runPatternHook();
}
