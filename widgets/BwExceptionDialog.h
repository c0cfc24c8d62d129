// BwExceptionDialog: the modal dialog that shows the messages of a status object: the newest as
// the summary, the older ones behind a "Show Details" toggle.
#pragma once

#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtStr.h"
#include "widgets/BwScrolledTextDialog.h"

/// A read-only 80 × 8 text with the Close button (the default button). An error shows its
/// summary, and "Show Details" adds an empty line and the older messages indented by two blanks;
/// a warning shows the summary and the older messages at once, without the toggle. The summary
/// is wrapped at 80 columns, each older message at 78.
class BwExceptionDialog : public BwScrolledTextDialog {
public:
    BwExceptionDialog();

    /// Creates the dialog "exceptionDialog" over the parent, with the toggle "detailsToggle"
    /// (unmanaged) in the bottom area.
    void create(Widget parent);
    /// Titles the dialog "Error" or "Warning" by the newest message, shows the report of the
    /// chain that starts there and shows the dialog.
    void setStatus(const BtExceptionHandler::Message* newest);
    /// The text shown with the details toggle in the given state.
    BtStr compose(bool showDetails) const;

    Widget detailsToggleWidget() const { return detailsToggle; }

private:
    static void onDetailsChanged(Widget toggle, XtPointer clientData, XtPointer);

    bool hasDetails = false;
    bool isError = false;
    BtStr details;
    BtStr message;
    Widget detailsToggle = nullptr;
};
