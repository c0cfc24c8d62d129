// BwShortCutBlocking: the switches that withdraw short-cut keys, and which keys they withdraw.
#include "widgets/BwShortCutBlocking.h"

#include "widgets/BwShortCutFile.h"
#include "widgets/BwShortCutRegistry.h"
// X headers last (see widgets/BwX11.h).
#include "widgets/BwKeyNames.h"
#include "widgets/BwX11.h"

namespace {

// Decides from one process-wide set of switches whether a short-cut key is withdrawn. The setters
// write the switches, and BwShortCutIsBlocked tests a function's key and modifiers against them,
// using the predicates below for the keys that a text field needs. BwShortCutBlockedStates runs
// that test over the registered functions. The result is worked out on request, so after changing
// a switch a caller has to ask again.
constexpr int kAnyModifier = kBwShiftModifier | kBwControlModifier | kBwAltModifier;
constexpr int kControlOrAlt = kBwControlModifier | kBwAltModifier;

bool isDigit(unsigned long keysym) { return keysym >= XK_0 && keysym <= XK_9; }
bool isKeypadDigit(unsigned long keysym) { return keysym >= XK_KP_0 && keysym <= XK_KP_9; }
// KP_Home to KP_Begin: the keypad's cursor keys, which give digits with Num Lock on.
bool isKeypadCursorKey(unsigned long keysym) { return keysym >= XK_KP_Home && keysym <= XK_KP_Begin; }

bool isEditingKey(unsigned long keysym, int modifiers) {
    // With a modifier held the key is no longer an editing key here: Left matches, Shift+Left does
    // not.
    if ((modifiers & kAnyModifier) != 0) {
        return false;
    }
    switch (keysym) {
    case XK_BackSpace:
    case XK_Home:
    case XK_Left:
    case XK_Right:
    case XK_End:
    case XK_Delete:
        return true;
    default:
        return false;
    }
}

// Digits and minus count only without modifiers, while plus and the keypad's digit and cursor keys
// also count with Shift. Control or Alt rules out both groups, so Control+5 is not a field key.
bool isIntFieldKey(unsigned long keysym, int modifiers) {
    if ((modifiers & kAnyModifier) == 0 &&
        (isDigit(keysym) || keysym == XK_minus || keysym == XK_KP_Add || keysym == XK_KP_Subtract)) {
        return true;
    }
    // Shift is how some keyboards type these.
    return (modifiers & kControlOrAlt) == 0 &&
           (keysym == XK_plus || isKeypadCursorKey(keysym) || isKeypadDigit(keysym));
}

bool isFloatFieldKey(unsigned long keysym, int modifiers) {
    if (isIntFieldKey(keysym, modifiers)) {
        return true;
    }
    if ((modifiers & kAnyModifier) == 0 && keysym == XK_period) {
        return true;
    }
    // Folding to upper case lets both "e" and "E" match as the exponent letter, with or without
    // Shift.
    return (modifiers & kControlOrAlt) == 0 && (BwToUpperKeysym(keysym) == XK_E || keysym == XK_KP_Decimal);
}

bool isTimecodeFieldKey(unsigned long keysym) {
    return isDigit(keysym) || keysym == XK_colon || keysym == XK_semicolon || isKeypadDigit(keysym);
}

}  // namespace

BwShortCutBlockSwitches& BwShortCutBlocking() {
    // Built on the first call and returned by reference, so setters and tests share the same
    // switches.
    static BwShortCutBlockSwitches switches;
    return switches;
}

bool BwShortCutIsBlocked(const BwWidgetShortCut& shortCut) {
    const BwShortCutBlockSwitches& on = BwShortCutBlocking();
    // Comes before the test for a missing key, because suspend-all also covers functions that have
    // none.
    if (on.suspendAll) {
        return true;
    }
    // Must precede the modifier tests: a function with no key and no modifiers would otherwise
    // pass for a plain key.
    if (shortCut.noKey) {
        return false;
    }
    const int modifiers = shortCut.modifiers;
    const unsigned long keysym = shortCut.keysym;
    if (on.plain && (modifiers & kAnyModifier) == 0) {
        return true;
    }
    if ((on.shift && (modifiers & kBwShiftModifier) != 0) || (on.alt && (modifiers & kBwAltModifier) != 0)) {
        return true;
    }
    const bool editing = isEditingKey(keysym, modifiers);
    // The tests add up, and a key that one switch leaves alone may still fall to a later one:
    // Control+5 passes the integer switch but is blocked at the end when Control is switched off.
    if (on.floatField && (editing || isFloatFieldKey(keysym, modifiers))) {
        return true;
    }
    if (on.intField && (editing || isIntFieldKey(keysym, modifiers))) {
        return true;
    }
    if (on.timecodeField && (editing || isTimecodeFieldKey(keysym))) {
        return true;
    }
    return on.control && (modifiers & kBwControlModifier) != 0;
}

BtDArray<bool> BwShortCutBlockedStates() {
    const BtDArray<BwWidgetShortCut>& shortCuts = BwShortCuts().shortCuts;
    BtDArray<bool> states;
    states.resize(shortCuts.size);
    // States keep the registry's order, so index i in the result belongs to short cut i.
    for (int i = 0; i < shortCuts.size; ++i) {
        states[i] = BwShortCutIsBlocked(shortCuts[i]);
    }
    return states;
}

// Sets all three switches at once; a false argument lifts a block set earlier.
void BwBlockModifierShortCuts(bool alt, bool control, bool shift) {
    BwShortCutBlocking().alt = alt;
    BwShortCutBlocking().control = control;
    BwShortCutBlocking().shift = shift;
}

void BwBlockPlainShortCuts(bool on) { BwShortCutBlocking().plain = on; }
void BwBlockIntFieldShortCuts(bool on) { BwShortCutBlocking().intField = on; }
void BwBlockFloatFieldShortCuts(bool on) { BwShortCutBlocking().floatField = on; }
void BwBlockTimecodeFieldShortCuts(bool on) { BwShortCutBlocking().timecodeField = on; }
