// BwKeyNames: the names keys are shown to users by and read back from, and the translation text
// hot keys are written in.
#pragma once

#include "toolkit/BtDArray.h"
#include "toolkit/BtStr.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwX11.h"

/// The number of rows of the key-name table.
constexpr int kBwKeyNameCount = 115;

/// Reads a translation such as "<Key>Left" or "Ctrl Shift<Key>s": the words before "<" add
/// ControlMask ("Ctrl", "c"), ShiftMask ("Shift", "s") or Mod1Mask ("Alt", "Meta", "a"); others,
/// "None" among them, add nothing. The five characters of "<Key>" are skipped, "Esc" stands for
/// "Escape", and the rest names the keysym; an unknown name writes "Unknown keysym string: " with
/// it and a line break to the error stream and gives keysym 0. Whatever the text (no "<", a lone
/// "<", words that never reach one), nothing is read past its end.
void BwParseKeyTranslation(const char* text, KeySym* keysym, int* modifiers);
/// "Ctrl+Shift+X" gives "Ctrl Shift<Key>X", "Ctrl+X" gives "Ctrl<Key>X", a single character or
/// one of Up, Down, Left, Right, Home, End, Tab, F8 to F12 gives "<Key>" and the text, "Space"
/// gives "<Key>space"; anything else writes "Unable to handle shortcut <text>\n" to the error
/// stream and gives the null string.
BtStr BwAcceleratorToTranslation(const char* text);

/// The name shown for the key: the table's display name (its X name for rows without one), the
/// upper-case letter for letter keys, otherwise the keysym's lower-case hexadecimal digits after
/// "unhandled keysym 0x<digits>\n" on the error stream. A modifier key (Shift, Control, Meta,
/// Alt, Hyper, left or right) with modifiersAllowed false writes "Unexpected modifier.\n" and
/// aborts.
BtStr BwKeyDisplayName(KeySym keysym, bool modifiersAllowed);
/// The X name to write in a translation: the table's, the upper-case letter for letter keys, the
/// null string otherwise.
BtStr BwKeyDetailName(KeySym keysym);
/// 1 and the keysym of the first row with that display name; a single letter A-Z or a-z gives
/// that character's code; otherwise 0 and keysym untouched.
int BwKeysymFromDisplayName(const BtStr& name, KeySym* keysym);
/// The same lookup by X name.
int BwKeysymFromXName(const BtStr& name, KeySym* keysym);
/// The display names of the table's rows in order.
BtDArray<BtStr> BwKeyDisplayNames();
/// 1 when the text is a display name of the table or a single upper-case letter.
int BwIsValidKeyName(const BtStr& name);
/// The keysyms of a-z as A-Z; others unchanged.
KeySym BwToUpperKeysym(KeySym keysym);
/// The keysym XLookupString gives for the key event.
KeySym BwEventKeysym(XKeyEvent* event);
