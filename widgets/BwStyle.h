// BwStyle: the process-wide look of the widgets the toolkit builds, and the functions that apply
// it to widgets Motif makes by itself.
#pragma once

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

// The settings are read whenever a widget is built; changing them later restyles nothing.

/// "shadowThickness" of the widgets we create; 2 by default.
void BwSetShadowThickness(int thickness);
int BwGetShadowThickness();
/// "highlightThickness" of the widgets we create; 2 by default.
void BwSetHighlightThickness(int thickness);
int BwGetHighlightThickness();
/// Not 0: dialogs, message boxes and button rows use their small margins; 0 by default.
void BwSetCompactMargins(int compact);
int BwGetCompactMargins();
/// Not 0: lists, tables and styled scrolled windows use their small spacings; 0 by default.
void BwSetCompactSpacing(int compact);
int BwGetCompactSpacing();

/// The thicknesses on an option menu's "OptionButton" (which must exist) and the shadow
/// thickness on its pulldown and on every pulldown child that is not a separator.
void BwStyleOptionMenu(Widget optionMenu);
/// The thicknesses on a scrolled window and its scroll bars; with compact spacing also spacing 1
/// and 15-pixel bars.
void BwStyleScrolledWindow(Widget scrolledWindow);
/// "highlightThickness", and "shadowThickness" when withShadow is not 0; a toggle that shows its
/// state by filling the whole button gets a "selectColor" that contrasts with its foreground.
void BwStyleToggle(Widget toggle, int withShadow);
/// The pixel when its brightness differs from the widget's foreground by more than 0.5;
/// otherwise the pixel shifted toward black under a bright foreground, toward white under a dark.
Pixel BwContrastSelectColor(Widget widget, Pixel pixel);
/// The pixel mixed 40 % with white (towardBlack 0) or black (not 0).
Pixel BwShiftColor(Widget widget, Pixel pixel, int towardBlack);
