// BwReturnPressesButtons: Return and keypad Enter press the push button, arrow button or toggle
// that has the keyboard focus.
#pragma once

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

/// From now on, every push button, arrow button and toggle made on the display outside a menu is
/// pressed (armed and activated, as Space and a click do) by Return and keypad Enter while it has
/// the keyboard focus. Motif hands Return on a button to the dialog's default button instead,
/// which a window without one (the main window, a list's button column) never has, and Space,
/// Motif's own key for the focused button, is a hot key of the main window. Text fields and lists
/// keep their own Return. Once per display; calls after the first change nothing.
void BwPressFocusedButtonsOnReturn(Display* display);
