// BwShowStatus: the status display every user action ends with: the messages of a status object
// in one modal exception dialog, after which the status object is empty.
#pragma once

#include "toolkit/BtExceptionHandler.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

/// When the handler holds messages: shows them in a modal exception dialog over the parent,
/// clears the handler and returns whether the newest message was an error. An empty handler
/// shows nothing and returns false. Messages pushed while the dialog is open are dropped.
bool BwShowStatus(BtExceptionHandler& handler, Widget parent);
/// BwShowStatus of the process-wide handler.
bool BwShowPendingErrors(Widget parent);
/// When the process-wide handler's newest message is an error, pushes the formatted text (cut at
/// 1023 characters) as a further error on top; then BwShowPendingErrors.
bool BwShowErrorf(Widget parent, const char* format, ...) __attribute__((format(printf, 2, 3)));
/// Shows the process-wide handler's messages without clearing it; nothing when it is empty.
void BwShowPendingStatus(Widget parent);
class BwExceptionDialog;

/// One modal exception dialog over the parent for the chain that starts at newest. While it
/// waits, *standing (when given) points at the dialog, so that its text can be changed; null
/// again once it is closed.
void BwRunExceptionDialog(Widget parent, const BtExceptionHandler::Message* newest,
                          BwExceptionDialog** standing = nullptr);
