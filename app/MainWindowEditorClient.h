// MainWindowEditorClient: the camera editor's view of the program: names from the editor source, the edited list applied through the controller.
#pragma once

#include "app/CameraEditorSource.h"
#include "app/CameraEditorWindow.h"
#include "app/MainWindowController.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtStr.h"

/// Owns neither the source nor the controller.
class MainWindowEditorClient final : public CameraEditorWindow::Client {
public:
    MainWindowEditorClient(CameraEditorSource& source, MainWindowController& controller)
        : source(source), controller(controller) {}
    /// Searches the hosts for their cameras, then tells the listener.
    void rescan() override;
    /// The controller's applyConfiguredCameras.
    void apply(const BtDArray<BtStr>& configuredNames, BtExceptionHandler& status) override;
    /// The names the last search found.
    BtDArray<BtStr> availableNames() override { return source.foundCameraNames(); }
    /// The connection's camera names, camera index 0 first.
    BtDArray<BtStr> configuredNames() override { return source.configuredCameraNames(); }

private:
    CameraEditorSource& source;
    MainWindowController& controller;
};
