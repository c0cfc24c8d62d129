// BwShellFocus: a dialog or box that takes the keyboard focus when it shows, and gives it back
// to the window that had it when it goes.
#pragma once

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

/// Remembers which of our windows has the keyboard focus (the parent widget's shell when none of
/// ours has it) and gives the shell's window the focus as soon as it is viewable: at once when it
/// is, otherwise at its next VisibilityNotify. Without a window manager nothing else would focus
/// a new window, and a window manager may leave the focus with the window the box stands over.
/// Motif then puts it on the shell's own focus control (the default button of a box).
void BwFocusShellWhenShown(Widget shell, Widget parent);
/// Gives the keyboard focus back to the window remembered by BwFocusShellWhenShown when it still
/// is a viewable window of ours, so that Motif puts it back on the control that had it there;
/// nothing when the shell took no focus since its last return or that window is gone.
void BwReturnShellFocus(Widget shell);
