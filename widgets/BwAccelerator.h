// BwAccelerator: hot keys bound to buttons, either as Motif menu accelerators or as key grabs on
// the button's top-level shell that activate the button from a key handler there.
#pragma once

#include <cstdint>

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

// A grab is made for every combination of the Num Lock, Scroll Lock and Caps Lock modifiers, so
// hot keys work whatever lock keys are on; the key handler compares only Shift, Control and Mod1.
// The first entry of a shell that matches a key press decides, even when its button is
// insensitive. Diagnostics ("topManager: ...", "_addAccelerator: no shell", ...) go to the
// program log.

/// May veto an accelerator: (button, keysym, modifiers, modifier mask, user data) → true to let
/// it act.
using BwAcceleratorFilter = bool (*)(Widget button, KeySym keysym, int modifiers, int mask, void* userData);
/// Sees every event BwDispatchEvent dispatches first; not 0 swallows it.
using BwPreDispatchFilter = long (*)(void* userData, XEvent* event);

/// Binds the key of a translation text ("<Key>Left", "Ctrl<Key>s") to the button; "" removes its
/// accelerator. Items of menu-bar pulldowns (and buttons of a row-column in an ordinary window)
/// get Motif's "accelerator" resource; every other button a grab on its top-level shell.
/// Binding a button again replaces its entry in place. The first binding on a display puts a
/// key-press dispatcher in front of the one there: keys typed while the program is busy share a
/// serial number and often a time, which Motif's accelerators take for one event seen twice, so
/// a press of another key that is not stamped past the press before it is given the next serial
/// number.
void _addAccelerator(Widget button, const char* translation);
/// Removes the button's accelerator and drops the grabs no other entry needs.
void BwRemoveAccelerator(Widget button);
/// Sets "accelerator" to "" and removes the button's entry; 1 when its shell has a record (with
/// the button in it or not), 0 when there is no shell or no record.
int _removeAccelerator(Widget button);
/// The nearest vendor shell from the widget up (the widget included); null (logged) for none.
Widget topManager(Widget widget);
/// topManager of a widget that may be null.
Widget BwTopManager(Widget widget);
/// Makes the shell's X key grabs match its entries; removes its record when it has no entries.
void _updateGrabs(Widget shell);

/// Keeps the filter; a filter installs keyEventIsBlocked as the pre-dispatch filter, null removes it.
void BwSetAcceleratorFilter(BwAcceleratorFilter filter, void* userData);
/// 1 when the event is a key press of an accelerator whose filter refuses it, else 0.
long keyEventIsBlocked(void* userData, XEvent* event);
void BwSetPreDispatchFilter(BwPreDispatchFilter filter, void* userData);
/// Removes the pre-dispatch filter only when both filter and data are the current ones.
void BwRemovePreDispatchFilter(BwPreDispatchFilter filter, void* userData);
/// The pre-dispatch filter's result when it swallows the event; otherwise XtDispatchEvent's.
long BwDispatchEvent(XEvent* event);

void BwSetAcceleratorDebug(bool on);
bool BwAcceleratorDebug();
/// With the debug switch on: "accel: " and the formatted text (at most 1023 characters) to the
/// program log.
void BwAcceleratorLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
