// BwShortCutWidgets: the widgets attached to short-cut functions, kept in step with their keys.
#pragma once

#include "toolkit/BtArray.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtStr.h"
#include "widgets/BwWidgetShortCut.h"

// "Applying" a function updates each of its widgets: when the function has a key that is not
// blocked (BwShortCutBlocking.h), a binding widget gets the key as its accelerator and every
// widget shows BwAcceleratorText as its "acceleratorText"; otherwise a binding widget loses its
// accelerator and the text is emptied.

/// The kinds of text field that BwTrackTextFieldFocus tells apart.
enum BwTextFieldKind {
    kBwFreeTextField = 0,
    kBwIntTextField = 1,
    kBwFloatTextField = 2,
    kBwTimecodeTextField = 3,
};

/// Attaches the widget to the named function (once: a second call only applies again), with its
/// key bound as an accelerator when bind is true, and applies the function to it. The widget is
/// detached when it is destroyed. Nothing for an unregistered name.
void BwAddShortCutWidget(const BtStr& name, Widget widget, bool bind);
/// Performs the function through its first attached widget whose non-shell ancestors are managed,
/// which is sensitive with all its ancestors and, when shell is given, lies in that shell: a
/// toggle button is inverted with notification, any other widget has its "activateCallback"
/// called without call data. False when no widget qualifies.
bool BwActivateShortCut(const BtStr& name, Widget shell);
/// The name of the first function the widget is attached to; false when there is none.
bool BwShortCutNameOfWidget(Widget widget, BtStr& name);
/// BwAcceleratorText of the first function with a key that the widget is attached to; false when
/// there is none.
bool BwShortCutTextOfWidget(Widget widget, BtStr& text);

/// For each record that names a registered function and differs from it by key, modifiers or
/// no-key state: the function takes them, is applied and its listeners are called.
void BwSetShortCuts(const BtDArray<BwWidgetShortCut>& array);
/// Every function's key, no-key state and modifiers become their defaults; every function is
/// applied, then every listener of every function is called.
void BwResetShortCutsToDefaults();
/// Applies every function.
void BwApplyShortCuts();
/// Applies the functions at the given registry positions (others are passed over).
void BwApplyShortCutsAt(const BtArray<int>& positions);
/// Applies the functions without Shift, Control and Alt.
void BwApplyPlainShortCuts();
/// Applies every function with every key blocked; the keys stay withdrawn until the next apply.
void BwSuspendShortCuts();

/// Withdraws, while the editable text widget has the keyboard focus, the keys it would otherwise
/// lose typed characters to: a free text field blocks plain and Shift keys, an integer, float or
/// timecode field the editing keys and the keys of its kind. Only the functions whose blocked
/// state changes are applied. Losing the focus, or the widget's destruction, lifts every block
/// again (suspend-all excepted).
void BwTrackTextFieldFocus(Widget field, int kind);
