// MotifMainWindowUserActions: what the main window's widgets, accelerators and hot keys ask the window to do.
#pragma once

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

/// The user actions that the main window implements. The view's parts call exactly one of them
/// from each menu entry, button, field, hot key and GL callback that the controller does not
/// handle itself.
class MotifMainWindowUserActions {
public:
    // The File menu.
    virtual void openThresholds() = 0;
    virtual void saveThresholdsAs() = 0;
    virtual void clearAllRectangularMasks() = 0;
    virtual void importRectangularMasks() = 0;
    virtual void exportRectangularMasks() = 0;
    virtual void exitMainWindow() = 0;
    // The View, Applications, Tools and Help menus.
    virtual void resetView() = 0;
    virtual void overviewToggled() = 0;
    virtual void runCalibrate() = 0;
    virtual void runAcquire() = 0;
    virtual void openCameraEditor() = 0;
    virtual void showVersion() = 0;
    virtual void showChanges() = 0;
    // The hot keys.
    virtual void toggleScanMode() = 0;
    virtual void deleteSelectedMask() = 0;
    /// One of the F1 to F12 buttons of the hidden camera menu; its "userData" is the camera.
    virtual void cameraToggleActivated(Widget button) = 0;
    virtual void previousCamera() = 0;
    virtual void nextCamera() = 0;
    virtual void thresholdUp() = 0;
    virtual void thresholdDown() = 0;
    /// A text field gained the keyboard focus.
    virtual void disableLeftRightKeys() = 0;
    /// A text field lost the keyboard focus.
    virtual void enableLeftRightKeys() = 0;
    // The bottom panel.
    virtual void hostButtonPressed() = 0;
    virtual void displayGlobsToggled() = 0;
    virtual void displayImagesToggled() = 0;
    virtual void thresholdEdited() = 0;
    virtual void autoMaskAll(bool prune) = 0;
    virtual void autoMaskCamera(bool prune) = 0;
    virtual void clearAllMasks() = 0;
    virtual void clearCameraMasks() = 0;
    virtual void setPreset1() = 0;
    virtual void setPreset2() = 0;
    virtual void restorePreset1() = 0;
    virtual void restorePreset2() = 0;
    // The GL area.
    /// The GL widget's context was created.
    virtual void glInit() = 0;
    /// The GL area's projection is set: at GL set-up and after every resize.
    virtual void glResize() = 0;
    /// Every redraw of the GL area.
    virtual void glExpose() = 0;
    /// An input event of the GL area.
    virtual void glInput(XEvent* event) = 0;
    /// The pointer left the GL area.
    virtual void glPointerEvent() = 0;
    // The end of the widget tree's creation, and the update timer.
    virtual void readGamma() = 0;
    virtual void initDisplayGlobs() = 0;
    /// The update timeout expired.
    virtual void timerTick() = 0;

protected:
    ~MotifMainWindowUserActions() = default;
};
