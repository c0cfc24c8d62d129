// MotifMainWindowView: the watch cursor over the program's windows while an operation blocks the event loop.
#include "app/MotifMainWindowView.h"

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

void MotifMainWindowView::beginBusy() {
    if (busyDepth++ > 0 || mainFormWidget == nullptr || !XtIsRealized(mainFormWidget)) {
        return;
    }
    // Only exposures are handled here: input waiting in the queue must not start another action
    // in front of the one that is about to block.
    XSync(XtDisplay(mainFormWidget), False);
    XmUpdateDisplay(mainFormWidget);
    BgwGLWidget::Window& gl = glWidgetPart->normal;
    if (gl.widget != nullptr && gl.isRedrawPending()) {
        gl.redrawNow();
    }
    // A shell that appears while the operation runs keeps the normal cursor.
    forEachShell(treeRoot(mainFormWidget), [](Widget shell) { BwSetFontCursor(shell, XC_watch); });
    XSync(XtDisplay(mainFormWidget), False);
}

void MotifMainWindowView::endBusy() {
    if (--busyDepth > 0 || mainFormWidget == nullptr || !XtIsRealized(mainFormWidget)) {
        return;
    }
    // Walked again: a shell destroyed meanwhile has no window left to restore.
    forEachShell(treeRoot(mainFormWidget), [](Widget shell) { BwUndefineCursor(shell); });
}
