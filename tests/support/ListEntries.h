// ListEntries: reading the entries and the selection of an XmList, and clicking its entries with
// real pointer input.
#pragma once

#include <string>
#include <vector>

// The harness brings the test framework in before the X headers.
#include "tests/support/XtTestApp.h"

/// The texts of the list's entries in order.
std::vector<std::string> ListTexts(Widget list);
/// The selected positions, ascending.
std::vector<int> ListSelection(Widget list);
/// The middle of the entry in the list's coordinates; false when it is not in view.
bool ListEntryCentre(Widget list, int position, int* x, int* y);
/// XTest: moves the pointer over the entry (which must be in view) and clicks the button there
/// with the modifier keys (ShiftMask, ControlMask) held.
void ClickListEntry(Widget list, int position, unsigned int modifiers = 0, unsigned int button = 1);
/// XTest: presses and releases the button where the pointer is.
void ClickHere(Display* display, unsigned int button = 1);
