// MainWindowPresets: the main window's two threshold presets: reading them, keeping the cameras' thresholds in one and giving one back to the cameras.
#pragma once

#include <functional>
#include <utility>

#include "app/CameraSystemInterface.h"
#include "camerasystem/ThresholdPresets.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtStr.h"

/// The rules of the presets' Set and Restore buttons over the presets and the camera system,
/// neither of which it owns. Every problem goes onto the process-wide status for the caller to
/// show; the names shown are the presets' own.
class MainWindowPresets {
public:
    /// The two rows of the presets panel.
    enum class Row { First, Second };

    /// path gives the presets file each time it is read or written.
    MainWindowPresets(ThresholdPresets& presets, CameraSystemInterface& cameraSystem, std::function<BtStr()> path)
        : presets(presets), cameraSystem(cameraSystem), path(std::move(path)) {}
    MainWindowPresets(const MainWindowPresets&) = delete;
    MainWindowPresets& operator=(const MainWindowPresets&) = delete;

    /// Reads the presets file; an unreadable one adds "Error reading presets.  Setting to default
    /// values." on top of its reasons, and empty presets are named "Preset 1" and "Preset 2".
    void read();
    /// The row keeps name and the thresholds of every camera, and the file is written. Refused
    /// with "No connection" while not connected, so that a saved preset is never emptied.
    void set(Row row, const BtStr& name);
    /// The row's thresholds given to the cameras (see apply).
    void restore(Row row);
    /// Gives thresholds (camera 1 first) to the cameras, all or nothing. Refused while not
    /// connected, in scan mode unless every camera takes settings, for no thresholds and for a
    /// count other than the cameras'.
    void apply(const BtDArray<int>& thresholds);
    /// The thresholds of cameras 1 to cameraCount; empty when nothing is connected.
    BtDArray<int> currentThresholds();

private:
    ThresholdPresets& presets;
    CameraSystemInterface& cameraSystem;
    std::function<BtStr()> path;
};
