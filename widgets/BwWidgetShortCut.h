// BwWidgetShortCut: one registered function of the short-cut registry, with its keys and widgets.
#pragma once

#include "toolkit/BtDArray.h"
#include "toolkit/BtStr.h"

// Xt's own declaration of the widget handle, so this header needs no X header (whose macros
// must come after every C++ header of a file).
typedef struct _WidgetRec* Widget;

/// A function the application performs through menu items and buttons, with its default and
/// current key. Modifiers are combinations of kBwShiftModifier, kBwControlModifier and
/// kBwAltModifier (BwShortCutFile.h).
struct BwWidgetShortCut {
    /// The function's name, unique in the registry.
    BtStr function;
    unsigned long defaultKeysym = 0;
    bool defaultNoKey = true;
    unsigned long keysym = 0;
    bool noKey = true;
    int defaultModifiers = 0;
    int modifiers = 0;
    /// True when the application defined the function, false when only a loaded file named it.
    bool defined = true;
    /// The menu items and buttons attached to the function, in attachment order.
    BtDArray<Widget> widgets;
    /// Per widget: true when the key is bound to it as an accelerator, false when it only shows
    /// the key's text.
    BtDArray<bool> bindAccelerator;
};
