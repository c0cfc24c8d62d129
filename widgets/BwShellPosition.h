// BwShellPosition: a shell's recorded position kept where its window really stands.
#pragma once

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

/// Whenever the shell's window is mapped or configured, its "x" and "y" become the window's
/// place on the root window, read from the server. Xt learns where a window manager put a
/// framed shell only from the configure notice the manager sends, and some managers send none
/// when they move a dialog into the screen as they map it; Motif then sees clicks near the
/// dialog's edge as outside it, and a button there does nothing. Nothing is moved: only the
/// record is put right.
void BwKeepShellPositionTrue(Widget shell);
