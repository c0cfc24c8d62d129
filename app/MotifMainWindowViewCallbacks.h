// MotifMainWindowViewCallbacks: the plain Xt callbacks through which the main window's widgets
// reach one operation of their view each.
#pragma once

#include "app/MotifMainWindowView.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

/// An Xt callback whose client data is the view and that calls operation on it.
template <void (MotifMainWindowView::*operation)()>
void MotifMainWindowViewCall(Widget, XtPointer clientData, XtPointer) {
    (static_cast<MotifMainWindowView*>(clientData)->*operation)();
}

/// The same for an operation that takes a flag fixed at binding time.
template <void (MotifMainWindowView::*operation)(bool), bool flag>
void MotifMainWindowViewCallFlag(Widget, XtPointer clientData, XtPointer) {
    (static_cast<MotifMainWindowView*>(clientData)->*operation)(flag);
}

/// A push button (widget, not gadget) with the style's thicknesses, the label and the args; unmanaged.
Widget MotifMainWindowViewButton(Widget parent, const char* name, const char* label, const BwArgList& args);
/// A toggle button with the style's thicknesses, the label, the initial state and the args; unmanaged.
Widget MotifMainWindowViewToggle(Widget parent, const char* name, const char* label, bool set,
                                 const BwArgList& args);
