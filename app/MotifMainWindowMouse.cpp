// MotifMainWindow: the pointer events of the GL area, given to the mouse controller over the camera system and the image view.
#include "app/MotifMainWindow.h"

#include "app/MainWindowMouseController.h"
// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

/// What the mouse controller acts on, built for one event.
class MotifMainWindow::MouseControllerClient final : public MainWindow::MouseController::Client {
public:
    explicit MouseControllerClient(MotifMainWindow* window) : window(window) {}

    bool currentCameraMasks() override { return window->system.currentCameraMasks(); }
    void selectMaskAt(int x, int y) override { window->system.selectMaskAt(x, y); }
    void pan(int dx, int dy) override {
        CameraDisplayData& display = window->system.displayData;
        display.imageView.pan(display.viewStateOf(window->selectedCamera()), float(dx), float(dy));
    }
    void zoom(int dx, int dy) override {
        BgImageView::zoom(window->system.displayData.viewStateOf(window->selectedCamera()), float(dx), float(dy));
    }
    void setDraggedMaskCorners(int x0, int y0, int x1, int y1) override {
        window->system.setDraggedMaskCorners(x0, y0, x1, y1);
    }
    void addDraggedMask() override { window->system.addDraggedMask(); }
    bool isDraggingMask() override { return window->system.isDraggingMask(); }
    bool showsAllCameras() override { return window->system.showsAllCameras(); }
    BtNullable<int> cameraAtPoint(int x, int y) override {
        const int camera = window->system.cameraAtPoint(x, y);
        return camera > 0 ? BtNullable<int>(camera) : BtNullable<int>();
    }
    void selectCamera(int camera) override { window->selectCamera(camera); }
    void setDisplayedCamera(const BtNullable<int>& camera) override { window->system.setDisplayedCamera(camera); }

private:
    MotifMainWindow* window;
};

void MotifMainWindow::glInput(XEvent* event) {
    if (event == nullptr) {
        return;
    }
    // The pointer is mapped through the view as the next draw lays it out: a click or drag can
    // come before the view of a camera just opened from the overview has been drawn.
    const BtNullable<int> camera = mainController.selectedCamera();
    if (!camera.isNull && !system.showsAllCameras()) {
        adapter.layOutCamera(camera.value);
    }
    MouseControllerClient client(this);
    mouseController->handleEvent(*event, client);
}

void MotifMainWindow::glPointerEvent() {
    MouseControllerClient client(this);
    mouseController->leave(client);
}
