// BwFocusFrame: the keyboard focus of a widget that draws over its own highlight, shown around it.
#pragma once

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

/// While the widget has the keyboard focus, the shadow its parent draws around it takes the
/// widget's "highlightColor" on both sides, so it reads as the focus highlight; when the focus
/// leaves, the shadow is as before. For widgets such as a GL view, whose drawing covers the
/// highlight Motif draws inside the widget, in a parent with a shadow. Focus changes of the
/// window under the pointer and of key grabs are not the widget's and change nothing.
void BwShowFocusOnParent(Widget widget);
