// BwShowStatus: the status display every user action ends with.
#include "widgets/BwShowStatus.h"

#include <cstdarg>
#include <cstdio>

#include "toolkit/BtReport.h"
#include "widgets/BwExceptionDialog.h"

namespace {

// Presents the messages of a status object in a modal dialog and then empties it. BwShowStatus and
// BwShowPendingStatus both go through showHandler, which runs the dialog on a copy and afterwards
// restores the handler; BwShowStatus clears it after that. BwShowErrorf first stacks formatted
// text on a pending error.
constexpr size_t kFormatBufferSize = 1024;

// Shows the handler; afterwards it holds exactly what it held before.
void showHandler(BtExceptionHandler& handler, Widget parent) {
    const BtExceptionHandler shown(handler);
    // Messages pushed during the modal loop land in this emptied handler and vanish when the copy
    // is assigned back.
    handler.clear();
    BwRunExceptionDialog(parent, shown.top());
    handler = shown;
}

}  // namespace

void BwRunExceptionDialog(Widget parent, const BtExceptionHandler::Message* newest, BwExceptionDialog** standing) {
    BwExceptionDialog dialog;
    dialog.create(parent);
    dialog.setStatus(newest);
    if (standing != nullptr)
        *standing = &dialog;
    dialog.runModal();
    // The dialog is a local, so the caller's pointer must not outlive this call.
    if (standing != nullptr)
        *standing = nullptr;
    dialog.hide();
    dialog.destroyForm();
}

bool BwShowStatus(BtExceptionHandler& handler, Widget parent) {
    if (!handler.hasMessages())
        return false;
    // Read before the clear below, which discards the message it depends on.
    const bool wasError = handler.newestIsError();
    showHandler(handler, parent);
    handler.clear();
    return wasError;
}

bool BwShowPendingErrors(Widget parent) { return BwShowStatus(BtGlobalExceptionHandler, parent); }

bool BwShowErrorf(Widget parent, const char* format, ...) {
    if (BtGlobalExceptionHandler.newestIsError()) {
        char text[kFormatBufferSize];
        va_list args;
        va_start(args, format);
        vsnprintf(text, sizeof text, format, args);
        va_end(args);
        // The "%s" keeps percent signs in the finished text from being read as conversions.
        BtReportGlobalError("%s", text);
    }
    return BwShowPendingErrors(parent);
}

void BwShowPendingStatus(Widget parent) {
    if (BtGlobalExceptionHandler.hasMessages())
        showHandler(BtGlobalExceptionHandler, parent);
}
