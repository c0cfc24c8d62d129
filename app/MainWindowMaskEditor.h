// MainWindowMaskEditor: the mouse and mask editing of the main window: the GL area's pointer events and the mask buttons, over the mask and stream roles.
#pragma once

#include "app/MainWindowController.h"
#include "app/MainWindowMouseController.h"
#include "app/MaskEditing.h"
#include "app/StreamView.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtNullable.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwX11.h"

/// Keeps the mouse controller and gives it the masks and the view of the controller's selected
/// camera; decides whether a mask button may act, from the controller's refusals. It shows
/// nothing: the window puts the refusals it returns in front of the operator.
class MainWindowMaskEditor final : private MainWindow::MouseController::Client {
public:
    /// Opens camera as a click on its overview cell does (the window presses its toggle).
    using OpenCamera = void (*)(void* data, int camera);

    /// None of the objects given is owned; openData goes to openCamera.
    MainWindowMaskEditor(MaskEditing& masks, StreamView& stream, MainWindowController& controller,
                         OpenCamera openCamera, void* openData);

    /// One event of the GL area, given to the mouse controller once the selected camera's view is
    /// laid out (in the single-camera view).
    void pointerEvent(const XEvent& event);
    /// The pointer left the GL area: no camera is highlighted.
    void pointerLeft();
    /// The selected camera's view back to pan 0 and zoom 1; nothing without a selection.
    void resetView();
    void deleteSelectedMask();

    /// The mask buttons. Each returns the controller's refusal, having done nothing, or null once
    /// done: auto-masking every camera is refused without masks or without cameras, the others
    /// without masks.
    const char* autoMaskAll(bool prune);
    const char* autoMaskCamera(bool prune, BtExceptionHandler& status);
    const char* clearAllMasks(BtExceptionHandler& status);
    const char* clearCameraMasks(BtExceptionHandler& status);

    /// The button state and the last pointer position.
    const MainWindow::MouseController& mouse() const { return mouseController; }

private:
    bool currentCameraMasks() override;
    void selectMaskAt(int x, int y) override;
    void pan(int dx, int dy) override;
    void zoom(int dx, int dy) override;
    void setDraggedMaskCorners(int x0, int y0, int x1, int y1) override;
    void addDraggedMask() override;
    bool isDraggingMask() override;
    bool showsAllCameras() override;
    BtNullable<int> cameraAtPoint(int x, int y) override;
    void selectCamera(int camera) override;
    void setDisplayedCamera(const BtNullable<int>& camera) override;

    MaskEditing& masks;
    StreamView& stream;
    MainWindowController& controller;
    OpenCamera openCamera;
    void* openData;
    MainWindow::MouseController mouseController;
};
