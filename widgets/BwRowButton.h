// BwRowButton: the small push buttons that title bars line up from their right edge, among them
// the help button whose client learns whether Shift was held.
#pragma once

#include "toolkit/BtCallable.h"
#include "toolkit/BtStr.h"
// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

/// What a help button calls: 1 when it was released with the mouse while Shift was held, else 0.
using BwRowButtonClient = BtCallable<void(int)>;

/// A managed push button in the form parent, named BwLabelToName(label) + "Btn", with the label,
/// margins 5 and 0 and the style's thicknesses, attached to the form at top and bottom and with
/// its right side to previous (or to the form while previous is null). previous becomes the new
/// button, so successive calls line buttons up from the right toward the left.
Widget BwCreateRowButton(Widget parent, Widget& previous, const BtStr& label);

/// 1 when the activation came from a mouse button released with Shift held, 0 for the keyboard
/// and otherwise.
int BwShiftStateOf(const XmAnyCallbackStruct* activation);

/// When label is not null: a row button with it in controlForm, whose activation calls client
/// (taken over: the pointer becomes null, and the client is deleted with the button) with the
/// Shift state, plus bubble help named BwLabelToName(label) + "Help" when bubbleText is not
/// null. Returns the button; null, with nothing made, for a null label.
Widget BwAddHelpRowButton(Widget controlForm, Widget& previous, const BtStr& label, BwRowButtonClient*& client,
                          const BtStr& bubbleText);
