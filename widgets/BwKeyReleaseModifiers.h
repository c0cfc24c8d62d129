// BwKeyReleaseModifiers: key releases that carry the modifiers their key was pressed with.
#pragma once

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

/// From now on, every key release dispatched on the display carries the Shift, Control and Alt
/// (Mod1) modifiers that were down when its key was pressed, on top of those down now. Motif
/// opens a menu of the menu bar on the release of Alt and the mnemonic's letter; a hand that
/// lifts Alt a moment before the letter would otherwise open nothing. Once per display; calls
/// after the first change nothing.
void BwKeepPressModifiersOnRelease(Display* display);
