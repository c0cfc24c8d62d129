// BwExceptionDialog: the modal dialog that shows the messages of a status object.
#include "widgets/BwExceptionDialog.h"

#include "widgets/BwCreateWidget.h"
#include "widgets/BwStyle.h"
#include "widgets/BwToggles.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

namespace {

// Shows the newest message of a status chain and treats the older ones as details. setStatus
// stores both parts already wrapped, and compose builds the visible text from them, so the toggle
// can switch views without going back to the status objects. create must come before setStatus,
// which works on the text and toggle widgets.
constexpr int kSummaryColumns = 80;
// Two columns narrower than the summary, to leave room for kDetailIndent: 78 + 2 = 80.
constexpr int kDetailColumns = 78;
constexpr int kTabWidth = 8;
constexpr int kRows = 8;
constexpr const char* kDetailIndent = "  ";

}  // namespace

BwExceptionDialog::BwExceptionDialog() {
    setDialogStyle(1);
    setButtons(BwButtonsClose);
    setWithBottomArea(true);
    setEditable(false);
    setCursorPositionVisible(false);
    setColumns(kSummaryColumns);
    setRows(kRows);
}

void BwExceptionDialog::create(Widget parent) {
    setDefaultButton(true);
    BwDialogBase::create(parent, "exceptionDialog");
    BwArgList args;
    args.add(XmNhighlightThickness, BwGetHighlightThickness());
    args.add(XmNset, False);
    args.add(XmNlabelString, reinterpret_cast<XtArgVal>(args.ownXmString("Show Details")));
    args.attachForm("LT");
    args.add(XmNtraversalOn, False);
    detailsToggle = BwCreateWidget(XmCreateToggleButton, bottomAreaWidget(), "detailsToggle", args);
    XtAddCallback(detailsToggle, XmNvalueChangedCallback, onDetailsChanged, this);
}

// newest must not be null. It alone decides between error and warning, whatever the older messages
// are.
void BwExceptionDialog::setStatus(const BtExceptionHandler::Message* newest) {
    isError = newest->isError();
    setTitle(isError ? "Error" : "Warning");
    XtVaSetValues(textWidget(), XmNtraversalOn, False, nullptr);
    hasDetails = newest->hasNext();
    message = newest->text().wrap(kSummaryColumns, kTabWidth);
    details = "";
    for (const BtExceptionHandler::Message* older = newest->next(); older != nullptr; older = older->next()) {
        details.append("\n");
        details.append(older->text().wrap(kDetailColumns, kTabWidth).cStr());
    }
    setText(compose(false));
    // Only an error hides its details behind the toggle; a warning shows them at once. The toggle
    // is reset to match the text just set by compose(false), since it may still be on from an
    // earlier status.
    if (isError && hasDetails) {
        BwSetToggleQuietly(detailsToggle, 0);
        XtManageChild(detailsToggle);
    } else {
        XtUnmanageChild(detailsToggle);
    }
    show();
    XtVaSetValues(textWidget(), XmNtraversalOn, True, nullptr);
    XtVaSetValues(detailsToggle, XmNtraversalOn, True, nullptr);
}

BtStr BwExceptionDialog::compose(bool showDetails) const {
    if (!hasDetails || (isError && !showDetails))
        return message;
    if (!isError)
        return message + details;
    BtStr indented = details;
    // Runs backwards so that an insertion doesn't shift positions still to be visited, and starts
    // at length - 2 so that a final newline gets no indent after it. "\nA\nB" has length 4: i = 2
    // gives "\nA\n  B", then i = 0 gives "\n  A\n  B".
    for (int i = indented.length() - 2; i >= 0; --i) {
        if (indented.cStr()[i] == '\n')
            indented.insert(i + 1, kDetailIndent);
    }
    return message + "\n" + indented;
}

void BwExceptionDialog::onDetailsChanged(Widget toggle, XtPointer clientData, XtPointer) {
    BwExceptionDialog* dialog = static_cast<BwExceptionDialog*>(clientData);
    dialog->setText(dialog->compose(XmToggleButtonGetState(toggle) != 0));
}
