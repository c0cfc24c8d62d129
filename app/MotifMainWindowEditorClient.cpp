// MotifMainWindowEditorClient: the camera editor's client over the main window's camera system.
#include "app/MotifMainWindowEditorClient.h"

// The busy object lives until the method returns, so it covers the listener's refresh as well as
// the search. The listener is told afterwards, so that availableNames already gives the new
// result.
void MotifMainWindow::CameraEditorWindowClient::rescan() {
    BusyCursor busy(*window);
    window->system.findAvailableCameras();
    if (listener != nullptr) {
        listener->availableCamerasChanged();
    }
}

void MotifMainWindow::CameraEditorWindowClient::apply(const BtDArray<BtStr>& configuredNames,
                                                       BtExceptionHandler& status) {
    window->mainController.applyConfiguredCameras(configuredNames, status);
}

BtDArray<BtStr> MotifMainWindow::CameraEditorWindowClient::availableNames() {
    return window->system.foundCameraNames();
}

// Builds a new list on each call; a name's position in it is the camera's index.
BtDArray<BtStr> MotifMainWindow::CameraEditorWindowClient::configuredNames() {
    BtDArray<BtStr> names;
    const int count = window->system.cameraCount();
    for (int i = 0; i < count; ++i) {
        names.append(window->system.cameraName(i));
    }
    return names;
}
