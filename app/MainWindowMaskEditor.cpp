// MainWindowMaskEditor: the mouse and mask editing of the main window over the mask and stream roles.
#include "app/MainWindowMaskEditor.h"

// Links the mouse controller to the masks and the stream view. pointerEvent passes an event to
// mouseController, which calls back through the private Client overrides, and these forward to
// masks, stream or openCamera. The mask button methods ask the controller for a refusal first and
// reach masks only when it is null. The constructor keeps references, so the objects behind them
// must outlive this one.
MainWindowMaskEditor::MainWindowMaskEditor(MaskEditing& masks, StreamView& stream, MainWindowController& controller,
                                           OpenCamera openCamera, void* openData)
    : masks(masks), stream(stream), controller(controller), openCamera(openCamera), openData(openData) {}

void MainWindowMaskEditor::pointerEvent(const XEvent& event) {
    // The pointer is mapped through the view as the next draw lays it out: a click or drag can
    // come before the view of a camera just opened from the overview has been drawn.
    const BtNullable<int> camera = controller.selectedCamera();
    // Without a selection, or in the overview, there is no single view to lay out, but the event
    // is still handled so that an overview cell can be picked.
    if (!camera.isNull && !stream.showsAllCameras()) {
        stream.layOutCamera(camera.value);
    }
    mouseController.handleEvent(event, *this);
}

void MainWindowMaskEditor::pointerLeft() { mouseController.leave(*this); }

void MainWindowMaskEditor::resetView() { stream.resetView(controller.selectedCamera()); }

void MainWindowMaskEditor::deleteSelectedMask() { masks.deleteSelectedMask(); }

const char* MainWindowMaskEditor::autoMaskAll(bool prune) {
    const char* refusal = controller.autoMaskAllRefusal();
    if (refusal == nullptr) {
        masks.autoMaskAllCameras(prune);
    }
    return refusal;
}

// A null result says only that the operation was run, so the caller must still look at status. On
// a refusal status is left as it was.
const char* MainWindowMaskEditor::autoMaskCamera(bool prune, BtExceptionHandler& status) {
    const char* refusal = controller.maskRefusal();
    if (refusal == nullptr) {
        masks.autoMaskCamera(prune, status);
    }
    return refusal;
}

const char* MainWindowMaskEditor::clearAllMasks(BtExceptionHandler& status) {
    const char* refusal = controller.maskRefusal();
    if (refusal == nullptr) {
        masks.clearAllMasks(status);
    }
    return refusal;
}

const char* MainWindowMaskEditor::clearCameraMasks(BtExceptionHandler& status) {
    const char* refusal = controller.maskRefusal();
    if (refusal == nullptr) {
        masks.clearCameraMasks(status);
    }
    return refusal;
}

bool MainWindowMaskEditor::currentCameraMasks() { return masks.currentCameraMasks(); }

void MainWindowMaskEditor::selectMaskAt(int x, int y) { masks.selectMaskAt(x, y); }

// The selection is looked up for each movement and may be null, which is passed on to the stream
// as it is.
void MainWindowMaskEditor::pan(int dx, int dy) { stream.pan(controller.selectedCamera(), dx, dy); }

void MainWindowMaskEditor::zoom(int dx, int dy) { stream.zoom(controller.selectedCamera(), dx, dy); }

void MainWindowMaskEditor::setDraggedMaskCorners(int x0, int y0, int x1, int y1) {
    masks.setDraggedMaskCorners(x0, y0, x1, y1);
}

void MainWindowMaskEditor::addDraggedMask() { masks.addDraggedMask(); }

bool MainWindowMaskEditor::isDraggingMask() { return masks.isDraggingMask(); }

// This is the same answer pointerEvent tests before laying out, so layout and mouse handling agree
// on which view is shown.
bool MainWindowMaskEditor::showsAllCameras() { return stream.showsAllCameras(); }

BtNullable<int> MainWindowMaskEditor::cameraAtPoint(int x, int y) { return stream.cameraAtPoint(x, y); }

// Goes to the callback instead of changing the controller or stream here.
void MainWindowMaskEditor::selectCamera(int camera) { openCamera(openData, camera); }

void MainWindowMaskEditor::setDisplayedCamera(const BtNullable<int>& camera) { stream.setDisplayedCamera(camera); }
