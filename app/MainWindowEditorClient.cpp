// MainWindowEditorClient: the camera editor's client over the editor source and the controller.
#include "app/MainWindowEditorClient.h"

void MainWindowEditorClient::rescan() {
    source.findAvailableCameras();
    if (listener != nullptr) {
        listener->availableCamerasChanged();
    }
}

void MainWindowEditorClient::apply(const BtDArray<BtStr>& configuredNames, BtExceptionHandler& status) {
    controller.applyConfiguredCameras(configuredNames, status);
}
