// BwWidgetUtils: finding widgets, setting and getting resources, labels, geometry, cursors and
// window-manager protocols.
#pragma once

#include "toolkit/BtStr.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

/// Geometry of a shell for centring dialogs.
struct BwGeometry {
    int x;
    int y;
    int width;
    int height;
};

/// XtNameToWidget of "*" followed by the name (the pattern cut to 80 characters). When nothing is
/// found writes "BwWidgetByName(): unable to locate widget with name = '<name>'\n" to the standard
/// output and aborts.
Widget BwWidgetByName(Widget root, const char* name);
/// The same lookup: 1 when found, else 0.
int BwWidgetExists(Widget root, const char* name);

/// XtSetValues with one Arg.
void BwSetValue(Widget widget, const char* name, XtArgVal value);
/// XtSetValues with the (name, value) pairs up to a null name; values passed as XtArgVal.
void BwSetValues(Widget widget, const char* name, ...);
/// XtGetValues of one resource into address.
void BwGetValue(Widget widget, const char* name, XtPointer address);
/// "width" into width and "height" into height, each only when its pointer is not null.
void BwGetSize(Widget widget, Dimension* width, Dimension* height);

/// "labelString" := the text as a compound string (freed after the call).
void BwSetLabelString(Widget widget, const char* text);
/// "labelString" := the text as a compound string with a separator, a line break, for each "\n".
void BwSetLabelLines(Widget widget, const char* text);
/// The label "%d" of the number.
void BwSetLabelInt(Widget widget, int value);
/// The label printf-formatted from the float value, cut to 20 characters.
void BwSetLabelFormat(Widget widget, const char* format, float value);
/// "dialogTitle" := the text as a compound string (freed after the call).
void BwSetDialogTitle(Widget widget, const char* text);

/// XtDestroyWidget.
void BwDestroyWidget(Widget widget);
/// When the widget has a window: calls its class's expose procedure at once with an Expose event
/// over the whole widget and no region.
void BwRedrawWidget(Widget widget);
/// The outermost ancestor window of the widget's window below the root window of the display's
/// default screen (the window manager's frame, or the shell's own window without one).
Window BwFrameWindow(Widget widget);
/// The position of BwFrameWindow and the "width" and "height" of the widget's parent.
BwGeometry BwShellGeometry(Widget widget);
/// The names from the ancestor just below stop (or the top of the tree) down to the widget,
/// joined by ".".
BtStr BwWidgetPath(Widget widget, Widget stop);

/// Hides the pointer over the widget (a cursor of an empty bitmap).
void BwSetBlankCursor(Widget widget);
/// The standard cursor of the shape over the widget, made once per display and shape; flushes.
void BwSetFontCursor(Widget widget, unsigned int shape);
/// XUndefineCursor on the widget's window; flushes.
void BwUndefineCursor(Widget widget);

/// A Motif protocol callback for the protocol atom under "WM_PROTOCOLS".
void BwAddProtocolCallback(Widget shell, Atom protocol, XtCallbackProc callback, XtPointer data);
/// The same for "WM_DELETE_WINDOW".
void BwAddDeleteWindowCallback(Widget shell, XtCallbackProc callback, XtPointer data);
/// Page Down and Page Up on the scrolled window's "clipWindow" page it down and up.
void BwSetPageKeys(Widget scrolledWindow);
