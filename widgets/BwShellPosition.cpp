// BwShellPosition: a shell's recorded position kept where its window really stands.
#include "widgets/BwShellPosition.h"

// X headers last (see widgets/BwX11.h).
#include <X11/IntrinsicP.h>

namespace {

void onShellStructure(Widget shell, XtPointer, XEvent* event, Boolean*) {
    if ((event->type != MapNotify && event->type != ConfigureNotify) || !XtIsRealized(shell))
        return;
    Display* display = XtDisplay(shell);
    int x = 0;
    int y = 0;
    Window child = 0;
    if (!XTranslateCoordinates(display, XtWindow(shell), RootWindowOfScreen(XtScreen(shell)), 0, 0, &x, &y, &child))
        return;
    // The record holds the outer corner, border included, as a configure notice tells it.
    shell->core.x = static_cast<Position>(x - shell->core.border_width);
    shell->core.y = static_cast<Position>(y - shell->core.border_width);
}

}  // namespace

void BwKeepShellPositionTrue(Widget shell) {
    XtAddEventHandler(shell, StructureNotifyMask, False, onShellStructure, nullptr);
}
