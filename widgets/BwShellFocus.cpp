// BwShellFocus: a dialog or box that takes the keyboard focus when it shows, and gives it back
// to the window that had it when it goes.
#include "widgets/BwShellFocus.h"

#include <map>

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

namespace {

struct ShellFocus {
    /// The widget whose window had the focus before the shell took it.
    Widget previous;
    /// The shell waits for its window to become viewable.
    bool waiting;
};

std::map<Widget, ShellFocus> shells;

bool isViewable(Widget widget) {
    if (widget == nullptr || !XtIsRealized(widget))
        return false;
    XWindowAttributes attributes;
    return XGetWindowAttributes(XtDisplay(widget), XtWindow(widget), &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

Widget shellOf(Widget widget) {
    while (widget != nullptr && !XtIsShell(widget))
        widget = XtParent(widget);
    return widget;
}

// The widget of ours whose window has the focus; null when none has it.
Widget focusedWidget(Display* display) {
    Window window = None;
    int revertTo = 0;
    XGetInputFocus(display, &window, &revertTo);
    if (window == None || window == PointerRoot)
        return nullptr;
    return XtWindowToWidget(display, window);
}

void focus(Widget widget) {
    XSetInputFocus(XtDisplay(widget), XtWindow(widget), RevertToParent, CurrentTime);
}

void onVisibility(Widget shell, XtPointer, XEvent* event, Boolean*) {
    if (event->type != VisibilityNotify)
        return;
    XtRemoveEventHandler(shell, VisibilityChangeMask, False, onVisibility, nullptr);
    auto found = shells.find(shell);
    if (found == shells.end() || !found->second.waiting)
        return;
    found->second.waiting = false;
    focus(shell);
}

void forgetWidget(Widget widget, XtPointer, XtPointer) {
    for (auto it = shells.begin(); it != shells.end();) {
        if (it->first == widget) {
            it = shells.erase(it);
            continue;
        }
        if (it->second.previous == widget)
            it->second.previous = nullptr;
        ++it;
    }
}

void watchDestruction(Widget widget) {
    XtRemoveCallback(widget, XmNdestroyCallback, forgetWidget, nullptr);
    XtAddCallback(widget, XmNdestroyCallback, forgetWidget, nullptr);
}

}  // namespace

void BwFocusShellWhenShown(Widget shell, Widget parent) {
    Widget previous = focusedWidget(XtDisplay(shell));
    if (previous == nullptr || shellOf(previous) == shell)
        previous = shellOf(parent);
    // A shell shown a moment before, still waiting to be viewable, is the one this shell stands
    // over: it must not take the focus after this one, and gets it back when this one goes.
    for (auto& [other, record] : shells) {
        if (other != shell && record.waiting) {
            record.waiting = false;
            XtRemoveEventHandler(other, VisibilityChangeMask, False, onVisibility, nullptr);
            previous = other;
        }
    }
    if (previous == shell)
        previous = nullptr;
    watchDestruction(shell);
    if (previous != nullptr)
        watchDestruction(previous);
    ShellFocus& record = shells[shell];
    record.previous = previous;
    XtRemoveEventHandler(shell, VisibilityChangeMask, False, onVisibility, nullptr);
    record.waiting = !isViewable(shell);
    if (record.waiting)
        XtAddEventHandler(shell, VisibilityChangeMask, False, onVisibility, nullptr);
    else
        focus(shell);
}

void BwReturnShellFocus(Widget shell) {
    auto found = shells.find(shell);
    if (found == shells.end())
        return;
    Widget previous = found->second.previous;
    found->second.waiting = false;
    found->second.previous = nullptr;
    XtRemoveEventHandler(shell, VisibilityChangeMask, False, onVisibility, nullptr);
    if (isViewable(previous))
        focus(previous);
}
