// BwEvents: event pumping for the application tick and the nested wait of every modal dialog.
#pragma once

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

/// The process-wide replacement of the Xt calls inside the pumping functions: called with 0 to
/// process what is pending (until it returns 0) and with 1 to wait for and process one event.
using BtEventHook = long (*)(unsigned what);

/// Installs the event hook; null (the default) uses Xt.
void BtSetEventHook(BtEventHook hook);

/// Processes X events, timers and input while any are pending; returns 0 at once when nothing is.
int BwProcessPendingEvents(XtAppContext appContext);
/// BwProcessPendingEvents without timers: for a timer callback that has set itself again, whose
/// next call must come after this one, not inside its pump.
void BwProcessPendingInput(XtAppContext appContext);
/// XSync of the widget's display, then BwProcessPendingEvents of its application context.
void BwSyncAndProcessEvents(Widget widget);
/// Repeats XSync, dispatching every pending X event and XmUpdateDisplay of the widget until a
/// pass dispatched nothing. Runs no timer or input callback.
void BwFlushDisplay(XtAppContext appContext, Widget widget);
/// Manages the widget, then dispatches events until an Expose of its window was dispatched or a
/// quarter of a second has passed, then BwFlushDisplay. Runs no timer or input callback.
void BwManageAndWaitForExpose(Widget widget);
/// 0 as soon as an ancestor of the widget (the widget itself excluded, shells skipped) is not
/// managed; 1 otherwise.
int BwAncestorsManaged(Widget widget);
/// The modal wait: dispatches events (Xt runs due timers and input while it waits) until *flag is
/// not 0, then returns 1; a flag that is set already returns 1 without dispatching anything.
/// Returns 0 after the event that destroyed the widget (or one of its ancestors) or left it
/// without a managed ancestor, even when that event also set the flag. It never times out.
int BwWaitForFlag(Widget widget, int* flag);
/// The number of BwWaitForFlag calls running.
int BwWaitDepth();
/// The number of BwProcessPendingEvents and BwProcessPendingInput calls running.
int BwPumpDepth();
