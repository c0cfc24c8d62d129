// MotifMainWindowButtons: the push and toggle buttons of the main window, in the style's thicknesses.
#pragma once

#include "widgets/BwArgList.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

/// A push button (widget, not gadget) with the style's thicknesses, the label and the args; unmanaged.
Widget MotifMainWindowButton(Widget parent, const char* name, const char* label, const BwArgList& args);

/// A toggle button with the style's thicknesses, the label, the initial state and the args; unmanaged.
Widget MotifMainWindowToggle(Widget parent, const char* name, const char* label, bool set, const BwArgList& args);
