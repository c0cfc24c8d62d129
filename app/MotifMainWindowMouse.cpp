// MotifMainWindow: the pointer events of the GL area, given to the mask editor.
#include "app/MotifMainWindow.h"

#include "app/MainWindowMaskEditor.h"
// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

void MotifMainWindow::glInput(XEvent* event) {
    if (event != nullptr) {
        maskEditor->pointerEvent(*event);
    }
}

void MotifMainWindow::glPointerEvent() { maskEditor->pointerLeft(); }
