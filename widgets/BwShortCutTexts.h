// BwShortCutTexts: the translation, accelerator and list texts of short cuts.
#pragma once

#include "toolkit/BtStr.h"
#include "widgets/BwWidgetShortCut.h"

/// The translation text of a key: the words "Shift", "Ctrl" and "Alt" for the modifier bits, in
/// that order and separated by blanks, or "None" without modifiers; then "<Key>" and
/// BwKeyDetailName of the keysym ("None<Key>Up", "Shift Ctrl<Key>S"). A keysym without detail
/// name writes "Unable to convert keysym to detail.\n" to the error stream and aborts.
BtStr BwKeyTranslation(int modifiers, unsigned long keysym);

/// The text a menu item shows for the short cut's key: "Shift", "Ctrl" and "Alt" for its
/// modifiers joined by "+", a further "+" when there is any, then BwKeyDisplayName of the keysym
/// with modifier keys not allowed ("Ctrl+S", "Shift+Ctrl+Alt+Keypad +", "F5").
BtStr BwAcceleratorText(const BwWidgetShortCut& shortCut);

/// The function name; for a function with a key the name blank-padded or cut to 52 characters
/// and followed by BwAcceleratorText.
BtStr BwShortCutListText(const BwWidgetShortCut& shortCut);

/// False for backslash, bar, Scroll_Lock, Num_Lock, Shift_L to Caps_Lock and Meta_L to Alt_R;
/// otherwise whether BwKeyDetailName knows the keysym.
bool BwIsShortCutKeysym(unsigned long keysym);
