// BwDeferredStatus: status reports shown from the event loop itself, one dialog at a time.
#include "widgets/BwDeferredStatus.h"

#include "widgets/BwEvents.h"
#include "widgets/BwExceptionDialog.h"
#include "widgets/BwShowStatus.h"

namespace {

// How often a report that waits looks again whether the event loop is free for its dialog.
constexpr unsigned long kLookAgainMs = 20;

}  // namespace

BwDeferredStatus::~BwDeferredStatus() {
    if (timer != 0)
        XtRemoveTimeOut(timer);
}

void BwDeferredStatus::post(BtExceptionHandler& status, Widget to) {
    if (!status.hasMessages())
        return;
    // What the dialog says may be untrue after the error (a warning that the picture lags
    // behind, once the stream has ended), so the error is shown now, over the same place.
    if (standingDialog != nullptr && status.newestIsError()) {
        standing.addMessagesOf(waiting);
        standing.addMessagesOf(status);
        waiting.clear();
        status.clear();
        standingDialog->setStatus(standing.top());
        return;
    }
    waiting.addMessagesOf(status);
    status.clear();
    parent = to;
    if (timer == 0)
        arm();
}

void BwDeferredStatus::arm() {
    timer = XtAppAddTimeOut(XtWidgetToApplicationContext(parent), kLookAgainMs, onTimeout, this);
}

void BwDeferredStatus::onTimeout(XtPointer clientData, XtIntervalId*) {
    BwDeferredStatus* self = static_cast<BwDeferredStatus*>(clientData);
    self->timer = 0;
    if (!self->showIfFree())
        self->arm();
}

bool BwDeferredStatus::showIfFree() {
    if (!waiting.hasMessages())
        return true;
    // Inside a modal wait the dialog would open over another box; inside a pump of pending
    // events it would hold up whoever pumps.
    if (BwWaitDepth() > 0 || BwPumpDepth() > 0)
        return false;
    if (timer != 0) {
        XtRemoveTimeOut(timer);
        timer = 0;
    }
    standing = waiting;
    waiting.clear();
    BwRunExceptionDialog(parent, standing.top(), &standingDialog);
    standing.clear();
    return true;
}
