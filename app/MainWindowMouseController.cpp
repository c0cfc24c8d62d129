// MainWindow::MouseController: the pointer events of the main window's GL area turned into mask
// drawing and selection, camera picking in the overview, and panning and zooming of the view.
#include "app/MainWindowMouseController.h"

// Turns X pointer events into Client calls, keeping only the button flags and the last point
// between events. A press merely records; later motion or the release acts on it. Motion with Mod1
// moves the last point, while plain motion leaves it, so drag and release can still use it as the
// press point.
MainWindow::MouseController::Client::~Client() = default;

void MainWindow::MouseController::handleEvent(const XEvent& event, Client& client) {
    switch (event.type) {
    case ButtonPress: {
        const XButtonEvent& button = event.xbutton;
        if (button.button == Button1)
            press(button.x, button.y);
        else if (button.button == Button2)
            startPan(button.x, button.y);
        else if (button.button == Button3)
            startZoom(button.x, button.y);
        else
            setLastPoint(button.x, button.y);
        break;
    }
    case ButtonRelease:
        if (event.xbutton.button == Button1)
            release(client);
        else if (event.xbutton.button == Button2)
            endPan();
        else if (event.xbutton.button == Button3)
            endZoom();
        break;
    case MotionNotify:
        // The modifier is read from each motion event, so releasing Alt midway sends the next
        // motion to drag even while a pan or zoom flag is set.
        if ((event.xmotion.state & Mod1Mask) != 0)
            panZoomMotion(event.xmotion.x, event.xmotion.y, client);
        else
            drag(event.xmotion.x, event.xmotion.y, client);
        break;
    default:
        break;
    }
}

void MainWindow::MouseController::press(int x, int y) {
    setLastPoint(x, y);
    pressed = true;
}

void MainWindow::MouseController::startPan(int x, int y) {
    setLastPoint(x, y);
    panning = true;
}

void MainWindow::MouseController::startZoom(int x, int y) {
    setLastPoint(x, y);
    zooming = true;
}

void MainWindow::MouseController::setLastPoint(int x, int y) {
    lastX = x;
    lastY = y;
}

void MainWindow::MouseController::release(Client& client) {
    pressed = false;
    // Uses the recorded point: pressing in one cell and releasing in another after plain motion
    // opens the first cell's camera.
    if (client.showsAllCameras()) {
        selectCameraAt(lastX, lastY, client);
        return;
    }
    if (!client.currentCameraMasks())
        return;
    if (client.isDraggingMask())
        client.addDraggedMask();
    else
        client.selectMaskAt(lastX, lastY);
}

void MainWindow::MouseController::panZoomMotion(int x, int y, Client& client) {
    const int dx = x - lastX;
    const int dy = y - lastY;
    // With both buttons down neither call is made, yet the point still advances, so the view does
    // not jump once one is released.
    if (panning && !zooming)
        client.pan(dx, dy);
    else if (zooming && !panning)
        client.zoom(dx, dy);
    // From (100, 50) to (104, 47) the movement is 4, -3. Without this update the next motion would
    // count it again.
    setLastPoint(x, y);
}

void MainWindow::MouseController::drag(int x, int y, Client& client) {
    if (pressed) {
        if (client.currentCameraMasks())
            client.setDraggedMaskCorners(lastX, lastY, x, y);
        // Returns even when the masks are unknown, so the highlight does not follow the pointer
        // while the left button is down.
        return;
    }
    hover(x, y, client);
}

void MainWindow::MouseController::hover(int x, int y, Client& client) {
    // A point outside the cells passes null on, which clears the highlight.
    if (client.showsAllCameras())
        client.setDisplayedCamera(client.cameraAtPoint(x, y));
}

void MainWindow::MouseController::leave(Client& client) {
    client.setDisplayedCamera(BtNullable<int>());
}

void MainWindow::MouseController::selectCameraAt(int x, int y, Client& client) {
    const BtNullable<int> camera = client.cameraAtPoint(x, y);
    if (!camera.isNull)
        client.selectCamera(camera.value);
}
