// MainWindowControllerInterface: what the main window's view calls on its controller.
#pragma once

/// The operations the view's widgets reach the controller through.
class MainWindowControllerInterface {
public:
    /// The Settings button: opens the camera settings window.
    virtual void showCameraSettings() = 0;
    /// Maps and sensitises the mask buttons for the current mode.
    virtual void updateMaskButtons() = 0;
    /// A camera toggle changed to set or unset; camera from 1.
    virtual void cameraToggled(bool set, int camera) = 0;
    /// The Overview toggle.
    virtual void setOverview(bool on) = 0;
    /// The Scan Mode toggle.
    virtual void setScanMode(bool on) = 0;
    /// The Display Images toggle.
    virtual void displayImagesToggled() = 0;
    /// The view rebuilt its camera toggles for count cameras.
    virtual void setCameraCount(int count) = 0;
    /// The state before any connection, set once the widgets exist.
    virtual void showAllCamerasScanning() = 0;

protected:
    ~MainWindowControllerInterface() = default;
};
