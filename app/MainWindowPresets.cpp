// MainWindowPresets: the main window's two threshold presets: reading them, keeping the cameras' thresholds in one and giving one back to the cameras.
#include "app/MainWindowPresets.h"

#include "toolkit/BtExceptionHandler.h"

namespace {

// Copies thresholds between the connected cameras and two presets kept in a file. set reads the
// cameras into one row and saves, while restore hands a row to apply, which finishes its checks
// before changing the first camera. Cameras count from 1 and threshold arrays from 0. Problems go
// to the global exception handler, not to the caller as a result.
constexpr const char* kNoConnection = "No connection";

}  // namespace

void MainWindowPresets::read() {
    // Marks the newest message before loading, so that older errors are not taken for a failed
    // read.
    const BtExceptionHandler::Message* before = BtGlobalExceptionHandler.top();
    presets.load(path());
    if (BtGlobalExceptionHandler.errorAddedSince(before)) {
        BtGlobalExceptionHandler.addError("Error reading presets.  Setting to default values.");
    }
    // Tested apart from the error, so a load without errors that leaves the presets empty also
    // gets the names.
    if (presets.isEmpty()) {
        presets.setPreset1Name("Preset 1");
        presets.setPreset2Name("Preset 2");
    }
}

BtDArray<int> MainWindowPresets::currentThresholds() {
    BtDArray<int> thresholds;
    if (!cameraSystem.isConnected()) {
        return thresholds;
    }
    const int count = cameraSystem.cameraCount();
    for (int camera = 1; camera <= count; ++camera) {
        thresholds.append(cameraSystem.cameraThreshold(camera));
    }
    return thresholds;
}

void MainWindowPresets::set(Row row, const BtStr& name) {
    if (!cameraSystem.isConnected()) {
        BtGlobalExceptionHandler.addError(kNoConnection);
        return;
    }
    // The connection is checked first because a disconnected system yields an empty array here,
    // which would replace the row's thresholds.
    const BtDArray<int> thresholds = currentThresholds();
    if (row == Row::First) {
        presets.setPreset1Name(name);
        presets.setPreset1Thresholds(thresholds);
    } else {
        presets.setPreset2Name(name);
        presets.setPreset2Thresholds(thresholds);
    }
    presets.save(path());
}

void MainWindowPresets::restore(Row row) {
    apply(row == Row::First ? presets.preset1Thresholds() : presets.preset2Thresholds());
}

void MainWindowPresets::apply(const BtDArray<int>& thresholds) {
    if (!cameraSystem.isConnected()) {
        BtGlobalExceptionHandler.addError(kNoConnection);
        return;
    }
    if (cameraSystem.inScanMode() && !cameraSystem.allCamerasSupportSettings()) {
        BtGlobalExceptionHandler.addError("Thresholds cannot be changed during scan mode.");
        return;
    }
    const int count = cameraSystem.cameraCount();
    // Comes before the count comparison so that a row without values gets its own message.
    if (thresholds.size == 0) {
        BtGlobalExceptionHandler.addError("No values for this present.");
        return;
    }
    // Six thresholds for eight cameras stop here; the loop below would otherwise index past the
    // array's end.
    if (thresholds.size != count) {
        BtGlobalExceptionHandler.reportError("Preset specifies thresholds for %d cameras.", thresholds.size);
        return;
    }
    for (int camera = 1; camera <= count; ++camera) {
        cameraSystem.setCameraThreshold(camera, thresholds[camera - 1]);
    }
}
