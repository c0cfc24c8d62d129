// BwDeferredStatus: status reports shown from the event loop itself, one dialog at a time and
// never inside another modal wait, so that the code that makes them never waits in a box.
#pragma once

#include "toolkit/BtExceptionHandler.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

class BwExceptionDialog;

/// Holds the reports given to it until the event loop runs with no modal wait and no pending
/// events being processed (BwWaitDepth and BwPumpDepth both 0), then shows them in one
/// BwExceptionDialog. Reports given while others wait, or while their dialog stands, join the
/// waiting ones, newest on top, and come in the next dialog; but a report that leads with an
/// error, given while a dialog of its own stands, takes that dialog over at once: the dialog
/// leads with the error, and what it showed before, and what waited, go under it.
class BwDeferredStatus {
public:
    BwDeferredStatus() = default;
    /// Forgets what waits; nothing is shown.
    ~BwDeferredStatus();
    BwDeferredStatus(const BwDeferredStatus&) = delete;
    BwDeferredStatus& operator=(const BwDeferredStatus&) = delete;

    /// Takes status's messages over, leaving status empty, to be shown over parent (the parent
    /// of the newest post counts), or at once in the dialog of its own that stands when status
    /// leads with an error. Nothing when status is empty.
    void post(BtExceptionHandler& status, Widget parent);
    /// Shows what waits now, in one dialog, unless a modal wait or a pump of pending events runs;
    /// false when something waits and could not be shown. For a caller whose own timer comes back
    /// to back, so that the look for a free moment would always fall inside its pump.
    bool showIfFree();
    /// Messages wait to be shown; those of a dialog that stands no longer count.
    bool pending() const { return waiting.hasMessages(); }

private:
    static void onTimeout(XtPointer clientData, XtIntervalId*);
    void arm();

    BtExceptionHandler waiting;
    /// What the dialog that stands shows; its dialog is null when none stands.
    BtExceptionHandler standing;
    BwExceptionDialog* standingDialog = nullptr;
    Widget parent = nullptr;
    /// The pending look for a moment to show what waits; 0 when none.
    XtIntervalId timer = 0;
};
