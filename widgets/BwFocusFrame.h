// BwFocusFrame: the keyboard focus of a widget that draws over its own highlight, shown around it.
#pragma once

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

/// While the widget has the keyboard focus, its parent's background takes the widget's
/// "highlightColor", so the margin the parent leaves around it reads as the focus highlight; when
/// the focus leaves, the parent's background is as before. For widgets such as a GL view, whose
/// drawing covers the highlight Motif draws inside the widget. Focus changes of the window under
/// the pointer and of key grabs are not the widget's and change nothing.
void BwShowFocusOnParent(Widget widget);
