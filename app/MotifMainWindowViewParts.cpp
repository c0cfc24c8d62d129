// MotifMainWindowView: the parts of the main window that other modules build: the GL view, the
// camera settings window, the camera editor and the host list dialog.
#include "app/MotifMainWindowView.h"

#include "app/MotifCameraEditorDialog.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

namespace {

template <class T>
void deletePart(T* part) {
    delete part;
}

template <class T>
MotifMainWindowPart<T> makePart() {
    return MotifMainWindowPart<T>(new T(), deletePart<T>);
}

}  // namespace

void MotifMainWindowView::createParts() { cameraEditor = makePart<MotifCameraEditorDialog>(); }

void MotifMainWindowView::createGLWidget(Widget) {}

void MotifMainWindowView::redraw() {}

bool MotifMainWindowView::isSettingsWindowCreated() { return false; }

void MotifMainWindowView::openSettingsWindow(CameraSettingsWindow::Client*) {}

CameraSettingsWindow* MotifMainWindowView::settingsWindow() { return nullptr; }

bool MotifMainWindowView::isHostListShown() { return false; }
