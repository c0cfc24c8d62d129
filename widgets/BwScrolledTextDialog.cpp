// BwScrolledTextDialog: a dialog whose contents are one scrolled multi-line text.
#include "widgets/BwScrolledTextDialog.h"

#include "widgets/BwCreateWidget.h"
#include "widgets/BwStyle.h"
#include "widgets/BwTextField.h"
#include "widgets/BwWheelScroll.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

namespace {

// Fills a dialog with one scrolled text, optionally above a form for further widgets, and ties the
// mouse wheel to the text's scroll bar. createContents reads the stored settings once and makes
// the widgets; the text methods then work directly on textArea and so need it to have run. Return
// and wheel events come back through static callbacks that carry the dialog as their user data.
constexpr int kBottomAreaGap = 5;

}  // namespace

BwScrolledTextDialog::BwScrolledTextDialog() { setResizable(true); }

BwScrolledTextDialog::~BwScrolledTextDialog() {
    // The binding is null when createContents did not run or found no vertical scroll bar.
    if (wheel != nullptr)
        BwRemoveWheelScroll(wheel);
}

void BwScrolledTextDialog::createContents(Widget childArea) {
    // The bottom form is made first because the text's lower edge attaches to it.
    if (withBottomArea) {
        BwArgList areaArgs;
        areaArgs.attachForm("LRB");
        bottomArea = BwCreateManagedWidget(XmCreateForm, childArea, "childArea", areaArgs);
    }
    BwArgList args;
    args.add(XmNeditMode, editMode);
    args.add(XmNcolumns, columns);
    args.add(XmNrows, rows);
    args.add(XmNeditable, editable ? True : False);
    args.add(XmNcursorPositionVisible, cursorPositionVisible ? True : False);
    args.add(XmNshadowThickness, BwGetShadowThickness());
    args.add(XmNhighlightThickness, BwGetHighlightThickness());
    args.attachForm("LRT");
    if (bottomArea != nullptr)
        args.attachWidgetOffset("B", bottomArea, kBottomAreaGap);
    else
        args.attachForm("B");
    textArea = BwCreateManagedWidget(XmCreateScrolledText, childArea, "text", args);
    BwSetTextEditable(textArea, editable);
    XtAddCallback(textArea, XmNactivateCallback, onActivate, this);
    Widget scrollBar = nullptr;
    // XmCreateScrolledText returns the text itself; its parent is the scrolled window that holds
    // the bar.
    XtVaGetValues(XtParent(textArea), XmNverticalScrollBar, &scrollBar, nullptr);
    if (scrollBar != nullptr)
        wheel = BwAddWheelScroll(textArea, scrollBar, onWheel, this);
}

void BwScrolledTextDialog::setText(const BtStr& value) { XmTextSetString(textArea, const_cast<char*>(value.cStr())); }

void BwScrolledTextDialog::appendText(const BtStr& value) {
    XmTextInsert(textArea, XmTextGetLastPosition(textArea), const_cast<char*>(value.cStr()));
    // The last position is asked for again, since the insertion has moved it.
    XmTextSetInsertionPosition(textArea, XmTextGetLastPosition(textArea));
}

void BwScrolledTextDialog::setInsertionPosition(int position) { XmTextSetInsertionPosition(textArea, position); }

BtStr BwScrolledTextDialog::text() const { return BwTextGetStringRaw(textArea); }

void BwScrolledTextDialog::onActivate(Widget, XtPointer clientData, XtPointer) {
    BwScrolledTextDialog* dialog = static_cast<BwScrolledTextDialog*>(clientData);
    if (dialog->activateHook != nullptr)
        dialog->activateHook(dialog, dialog->activateData);
}

void BwScrolledTextDialog::onWheel(int value, void* userData) {
    BwScrolledTextDialog* dialog = static_cast<BwScrolledTextDialog*>(userData);
    Widget scrollBar = dialog->wheel->scrollBar;
    int current = 0;
    XtVaGetValues(scrollBar, XmNvalue, &current, nullptr);
    // XmTextScroll takes a number of lines to move, not a target: with the bar at 10 and a wanted
    // value of 13 the text moves 3 lines on, and a negative difference moves it back.
    XmTextScroll(dialog->textArea, value - current);
}
