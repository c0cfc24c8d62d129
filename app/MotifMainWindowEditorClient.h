// MotifMainWindowEditorClient: the camera editor's view of the program, kept by the main window.
#pragma once

#include "app/CameraEditorWindow.h"
#include "app/MotifMainWindow.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtStr.h"

/// Finds cameras through the camera system, applies the edited list through the controller and
/// names the connection's cameras.
class MotifMainWindow::CameraEditorWindowClient final : public CameraEditorWindow::Client {
public:
    explicit CameraEditorWindowClient(MotifMainWindow* window) : window(window) {}
    /// Searches the hosts for their cameras, then tells the listener.
    void rescan() override;
    /// The controller's applyConfiguredCameras.
    void apply(const BtDArray<BtStr>& configuredNames, BtExceptionHandler& status) override;
    /// The names the last search found.
    BtDArray<BtStr> availableNames() override;
    /// The connection's camera names, camera index 0 first.
    BtDArray<BtStr> configuredNames() override;

private:
    MotifMainWindow* window;
};
