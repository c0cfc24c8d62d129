// MainWindowViewInterface: the main window's view as its controller sees it.
#pragma once

#include "app/CameraSettingsWindow.h"
#include "app/MainWindowControllerInterface.h"
#include "app/MainWindowMaskButtons.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtStr.h"

/// What a camera toggle's colour says of its camera.
enum CameraToggleColor {
    /// No globs: the toggle's normal background.
    CameraToggleNoGlobs = 0,
    /// Globs seen: light blue.
    CameraToggleGlobs = 1,
    /// The camera is offline: red.
    CameraToggleOffline = 2
};

/// The display operations of the main window and the user action the controller starts. The
/// mask buttons are numbered as MaskButton numbers them (app/MainWindowMaskButtons.h).
class MainWindowViewInterface {
public:
    /// The controller the widgets call; null detaches it.
    virtual void setController(MainWindowControllerInterface* controller) = 0;
    /// An unmapped button keeps its place but is invisible.
    virtual void setMaskButtonMapped(int which, bool mapped) = 0;
    virtual void setMaskButtonSensitive(int which, bool sensitive) = 0;
    virtual bool isSettingsWindowCreated() = 0;
    /// Gives the settings window its client and creates its widgets; does not show it.
    virtual void openSettingsWindow(CameraSettingsWindow::Client* client) = 0;
    /// The threshold form.
    virtual void setThresholdSensitive(bool sensitive) = 0;
    virtual void setOverviewSensitive(bool sensitive) = 0;
    /// The state setters change their toggle without calling its callback.
    virtual void setOverviewState(bool on) = 0;
    virtual void setScanModeState(bool on) = 0;
    /// Learns the camera toggles' normal background once toggles exist.
    virtual void initToggleColors() = 0;
    virtual CameraSettingsWindow* settingsWindow() = 0;
    /// The number of camera toggles.
    virtual int cameraCount() = 0;
    /// Sets the threshold control without calling its callback.
    virtual void setThresholdValue(int value) = 0;
    /// Shows status's messages in a modal dialog when it holds any and clears it; true when an
    /// error was shown.
    virtual bool showStatus(BtExceptionHandler& status) = 0;
    /// Takes status's messages over, leaving it empty, and shows them in a modal dialog over the
    /// main window later, from the event loop, once no box or dialog waits; messages given
    /// meanwhile join them. The caller goes on at once.
    virtual void showStatusLater(BtExceptionHandler& status) = 0;
    /// The number of camera toggles.
    virtual int cameraToggleCount() = 0;
    /// Rebuilds the camera toggles only when the number of names differs from the number of
    /// toggles, and then calls the controller's setCameraCount with the new number.
    virtual void setCameraNames(const BtDArray<BtStr>& names) = 0;
    /// Sets the toggle at index (from 0).
    virtual void selectCameraToggle(int index) = 0;
    /// Sets the toggle at index (from 0) and unsets every other one, calling none of their
    /// callbacks; -1 unsets them all.
    virtual void setCameraToggleState(int index) = 0;
    virtual void setPresetsSensitive(bool sensitive) = 0;
    /// The Settings... button.
    virtual void setSettingsSensitive(bool sensitive) = 0;
    virtual bool displayImagesState() = 0;
    virtual void setDisplayImagesState(bool on) = 0;
    /// Arms the one-shot 10 ms timeout whose expiry calls the controller's tick; stopTimer
    /// removes a pending one.
    virtual void startTimer() = 0;
    virtual void stopTimer() = 0;
    virtual void setHostLabel(const BtStr& text) = 0;
    /// Set their label and redraw it at once.
    virtual void setTimecodeText(const BtStr& text) = 0;
    virtual void setGlobCountText(const BtStr& text) = 0;
    /// The colour of the toggle at index (from 0).
    virtual void setToggleColor(int index, CameraToggleColor color) = 0;
    /// Draws the GL area at once.
    virtual void redraw() = 0;
    /// Flushes the display and dispatches the events already queued.
    virtual void processPendingEvents() = 0;
    /// Opens the host list dialog.
    virtual void openHostList() = 0;

protected:
    ~MainWindowViewInterface() = default;
};
