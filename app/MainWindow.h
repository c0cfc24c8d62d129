// MainWindow: the toolkit-neutral half of the main window object: its controller and the presets' reading.
#pragma once

#include "app/CameraSystemInterface.h"
#include "app/MainWindowController.h"
#include "app/MainWindowViewInterface.h"
#include "app/Storage.h"

/// Carries the main window's controller. The window that derives from it supplies the camera
/// system, the view and the threshold presets, and starts the controller.
class MainWindow {
public:
    /// Turns the pointer events of the GL area into view and mask operations.
    class MouseController;

    /// The controller is built over the camera system, the view and the storage, none of which it
    /// owns; the view gets the controller attached.
    MainWindow(CameraSystemInterface* cameraSystem, MainWindowViewInterface* view, Storage* storage)
        : mainController(cameraSystem, view, storage) {}
    virtual ~MainWindow() = default;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    /// Reads the threshold presets and shows their names.
    virtual void readPresets() = 0;

    MainWindowController mainController;
};
