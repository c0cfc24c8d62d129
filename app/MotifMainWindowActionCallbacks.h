// MotifMainWindowActionCallbacks: the plain Xt callbacks through which the main window's widgets
// start one user action each.
#pragma once

#include "app/MotifMainWindowUserActions.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

/// An Xt callback whose client data is the window's user actions and that calls action on them.
template <void (MotifMainWindowUserActions::*action)()>
void MotifMainWindowActionCall(Widget, XtPointer clientData, XtPointer) {
    (static_cast<MotifMainWindowUserActions*>(clientData)->*action)();
}

/// The same for an action that takes a flag fixed at binding time.
template <void (MotifMainWindowUserActions::*action)(bool), bool flag>
void MotifMainWindowActionCallFlag(Widget, XtPointer clientData, XtPointer) {
    (static_cast<MotifMainWindowUserActions*>(clientData)->*action)(flag);
}
