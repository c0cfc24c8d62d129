// BwToggles: pressing toggle buttons as the mouse would, their state and their border colour.
#pragma once

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

/// Calls the toggle's "Arm", "Select" and "Disarm" actions with a synthetic button release over
/// its centre, then sets it on with notification. A toggle that was on is therefore switched off
/// and on again, both changes notified.
void BwPressButton(Widget toggle);
/// A set toggle button gets the border colour "cyan" under a bright foreground and "blue"
/// otherwise; an unset toggle, or any other widget, gets its background as border colour.
void BwSetToggleBorderColor(Widget widget);
/// 1 when the toggle exists and is set, else 0.
int BwToggleIsSet(Widget toggle);
/// Sets the toggle, when it exists, without calling its callbacks.
void BwSetToggleQuietly(Widget toggle, int state);
/// The average character width in pixels of the widget's "fontList": half the sum of the
/// narrowest and the widest character of its first font; 0 when it has no font.
int BwFontAverageCharWidth(Widget widget);
