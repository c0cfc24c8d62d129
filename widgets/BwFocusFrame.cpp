// BwFocusFrame: the keyboard focus of a widget that draws over its own highlight, shown around it.
#include "widgets/BwFocusFrame.h"

#include <map>

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

namespace {

// The parent's own shadow colors, saved when the highlight goes on; they mean something only while
// shown is true.
struct Frame {
    Pixel topShadow;
    Pixel bottomShadow;
    bool shown;
};

std::map<Widget, Frame> frames;

void show(Widget widget, Frame& frame, bool on) {
    // A second FocusIn in a row must stop here: it would save the highlight color as the parent's
    // own shadow, and the real colors would be lost.
    if (frame.shown == on)
        return;
    Widget parent = XtParent(widget);
    Pixel top = frame.topShadow;
    Pixel bottom = frame.bottomShadow;
    if (on) {
        XtVaGetValues(parent, XmNtopShadowColor, &frame.topShadow, XmNbottomShadowColor, &frame.bottomShadow, nullptr);
        XtVaGetValues(widget, XmNhighlightColor, &top, nullptr);
        bottom = top;
    }
    XtVaSetValues(parent, XmNtopShadowColor, top, XmNbottomShadowColor, bottom, nullptr);
    frame.shown = on;
}

void onFocusChange(Widget widget, XtPointer, XEvent* event, Boolean*) {
    const XFocusChangeEvent& change = event->xfocus;
    if (change.detail == NotifyPointer || change.mode == NotifyGrab || change.mode == NotifyUngrab)
        return;
    auto found = frames.find(widget);
    if (found != frames.end())
        show(widget, found->second, event->type == FocusIn);
}

// Without this a later widget at the same address would be taken for one already set up.
void onDestroyed(Widget widget, XtPointer, XtPointer) { frames.erase(widget); }

}  // namespace

void BwShowFocusOnParent(Widget widget) {
    // A repeated call would add a second handler and reset the saved colors.
    if (frames.count(widget) != 0)
        return;
    frames[widget] = {0, 0, false};
    XtAddEventHandler(widget, FocusChangeMask, False, onFocusChange, nullptr);
    XtAddCallback(widget, XmNdestroyCallback, onDestroyed, nullptr);
}
