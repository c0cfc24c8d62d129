// MainWindow::MouseController: the pointer events of the main window's GL area turned into mask
// drawing and selection, camera picking in the overview, and panning and zooming of the view.
#pragma once

#include "app/MainWindow.h"
#include "toolkit/BtNullable.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwX11.h"

/// Keeps only the button state and the last pointer position (GL-window pixels); everything it
/// does goes through its Client. The three button flags are independent: each is set by its
/// button's press and cleared by its release, so a release the GL area never sees leaves its flag
/// set until that button is pressed and released there again.
class MainWindow::MouseController {
public:
    /// What the controller acts on: the camera system and the image view of the main window.
    class Client {
    public:
        virtual ~Client();
        /// The current camera's rectangular masks are known.
        virtual bool currentCameraMasks() = 0;
        /// Selects the rectangular mask under the point.
        virtual void selectMaskAt(int x, int y) = 0;
        /// Pans the single-camera view by the pointer's movement.
        virtual void pan(int dx, int dy) = 0;
        /// Zooms the single-camera view by the pointer's movement.
        virtual void zoom(int dx, int dy) = 0;
        /// The rectangle being dragged, between two pixel positions.
        virtual void setDraggedMaskCorners(int x0, int y0, int x1, int y1) = 0;
        /// Adds the dragged rectangle as a mask of the current camera and ends the drag.
        virtual void addDraggedMask() = 0;
        virtual bool isDraggingMask() = 0;
        /// The overview of all cameras is shown.
        virtual bool showsAllCameras() = 0;
        /// The camera of the overview's grid cell under the point; null for none.
        virtual BtNullable<int> cameraAtPoint(int x, int y) = 0;
        /// Opens that camera: presses its toggle and turns the overview off.
        virtual void selectCamera(int camera) = 0;
        /// The camera highlighted in the overview; null for none.
        virtual void setDisplayedCamera(const BtNullable<int>& camera) = 0;
    };

    /// Passes one event of the GL area to the operation below it belongs to: presses and releases
    /// of buttons 1 to 3, motion with Alt (Mod1) held to panZoomMotion and without it to drag.
    /// Other buttons' presses only record the point; every other event does nothing.
    void handleEvent(const XEvent& event, Client& client);

    /// Left button down at the point.
    void press(int x, int y);
    /// Middle button down at the point.
    void startPan(int x, int y);
    /// Right button down at the point.
    void startZoom(int x, int y);
    void setLastPoint(int x, int y);
    /// Left button up: in the overview opens the camera of the cell under the press point; in the
    /// single-camera view, when the camera's masks are known, adds the dragged mask or, without a
    /// drag, selects the mask under the press point.
    void release(Client& client);
    void endPan() { panning = false; }
    void endZoom() { zooming = false; }
    /// Alt held: pans with the middle button alone, zooms with the right button alone, by the
    /// movement since the last point, which the point then becomes.
    void panZoomMotion(int x, int y, Client& client);
    /// No Alt: with the left button down drags the mask rectangle from the press point (when the
    /// masks are known); without it highlights the overview's cell under the pointer.
    void drag(int x, int y, Client& client);
    /// In the overview highlights the cell under the pointer, or none, whatever the buttons.
    void hover(int x, int y, Client& client);
    /// The pointer left the GL area: no camera is highlighted.
    void leave(Client& client);

    bool pressed = false;
    bool panning = false;
    bool zooming = false;
    int lastX = 0;
    int lastY = 0;

private:
    void selectCameraAt(int x, int y, Client& client);
};
