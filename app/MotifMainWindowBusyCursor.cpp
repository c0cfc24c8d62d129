// MotifMainWindowBusyCursor: the watch cursor over the program's windows while an operation blocks the event loop.
#include "app/MotifMainWindowBusyCursor.h"

#include "graphics/BgwGLWidget.h"
#include "widgets/BwWidgetUtils.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

#include <X11/IntrinsicP.h>
#include <X11/cursorfont.h>

namespace {

/// Calls act on every realised shell at or below widget, popups included.
template <typename Act>
void forEachShell(Widget widget, const Act& act) {
    if (XtIsShell(widget) && XtIsRealized(widget)) {
        act(widget);
    }
    if (XtIsWidget(widget)) {
        for (Cardinal i = 0; i < widget->core.num_popups; ++i) {
            forEachShell(widget->core.popup_list[i], act);
        }
    }
    if (XtIsComposite(widget)) {
        const CompositeWidget composite = reinterpret_cast<CompositeWidget>(widget);
        for (Cardinal i = 0; i < composite->composite.num_children; ++i) {
            forEachShell(composite->composite.children[i], act);
        }
    }
}

Widget treeRoot(Widget widget) {
    while (XtParent(widget) != nullptr) {
        widget = XtParent(widget);
    }
    return widget;
}

}  // namespace

MotifMainWindowBusyCursor::MotifMainWindowBusyCursor(BgwGLWidget& gl) : gl(gl) {}

void MotifMainWindowBusyCursor::setWindow(Widget form) { mainForm = form; }

bool MotifMainWindowBusyCursor::isShown() const { return mainForm != nullptr && XtIsRealized(mainForm); }

void MotifMainWindowBusyCursor::blockingCallStarts() {
    if (depth++ > 0 || !isShown()) {
        return;
    }
    // Only exposures are handled here: input waiting in the queue must not start another action
    // in front of the one that is about to block.
    XSync(XtDisplay(mainForm), False);
    XmUpdateDisplay(mainForm);
    BgwGLWidget::Window& area = gl.normal;
    if (area.widget != nullptr && area.isRedrawPending()) {
        area.redrawNow();
    }
    // A shell that appears while the operation runs keeps the normal cursor.
    forEachShell(treeRoot(mainForm), [](Widget shell) { BwSetFontCursor(shell, XC_watch); });
    XSync(XtDisplay(mainForm), False);
}

void MotifMainWindowBusyCursor::blockingCallEnded() {
    if (--depth > 0 || !isShown()) {
        return;
    }
    // Walked again: a shell destroyed meanwhile has no window left to restore.
    forEachShell(treeRoot(mainForm), [](Widget shell) { BwUndefineCursor(shell); });
}
