// MotifMainWindow: the user actions of the main window: leaving, toggles, cameras, thresholds, presets, masks, the editor and the sibling programs.
#include "app/MotifMainWindow.h"

#include <iostream>

#include "app/MainWindowEditorClient.h"
#include "app/MainWindowMaskEditor.h"
#include "app/MotifCameraEditorDialog.h"
#include "app/MotifMainWindowGLArea.h"
#include "app/VersionDialogs.h"
#include "toolkit/BtRunApplication.h"
#include "widgets/BwMessageBox.h"
#include "widgets/BwShowStatus.h"
// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

namespace {

// The bell of an F-key for a camera that does not exist.
constexpr int kBellVolume = 100;
// The mask buttons the message boxes of the mask actions stand over.
constexpr int kAutoMaskAllButton = maskButtonNumber(MaskButton::AutoMaskAll);
constexpr int kAutoMaskCameraButton = maskButtonNumber(MaskButton::AutoMaskCamera);

/// The camera step (+1 or -1) away from the selection becomes the selection.
void stepCamera(MotifMainWindow& window, int step) {
    const BtNullable<int> camera =
        window.mainController.steppedCamera(step, window.bottomPanel().cameraToggles().count());
    if (!camera.isNull) {
        window.selectCamera(camera.value);
    }
}

/// The threshold control's value moved by step (+1 or -1) and sent, while it may be edited.
void stepThreshold(MotifMainWindow& window, int step) {
    MotifMainWindowBottomPanel& panel = window.bottomPanel();
    // The control's form is insensitive exactly while no threshold may be edited.
    if (panel.isThresholdSensitive()) {
        window.mainController.stepThreshold(panel.thresholdValue(), step);
    }
}

void setPreset(MainWindowPresets& rules, const MotifMainWindowPresetsFrame& frame, MainWindowPresets::Row row) {
    rules.set(row, frame.name(row));
    BwShowPendingErrors(frame.rowForm(row));
}

void restorePreset(MainWindowPresets& rules, const MotifMainWindowPresetsFrame& frame, MainWindowController& controller,
                   MainWindowPresets::Row row) {
    rules.restore(row);
    if (!BwShowPendingErrors(frame.rowForm(row))) {
        controller.updateThresholdValue();
    }
}

/// Disconnect, save the hosts, open the host list, then start program.
void runSiblingProgram(MotifMainWindow& window, const char* program) {
    window.mainController.disconnectSavingHosts();
    window.openHostList();
    BtRunApplication(program, BtGlobalExceptionHandler);
    BwShowPendingErrors(window.mainForm());
}

/// The refusal of a clear-masks action in a box over button, or what the clearing left.
void showClearing(Widget button, const char* refusal) {
    if (refusal != nullptr) {
        BwErrorBox(button, refusal);
        return;
    }
    BwShowStatus(BtGlobalExceptionHandler, button);
}

}  // namespace

void MotifMainWindow::exitMainWindow() {
    stopTimer();
    // An unfinished prune run gives the hosts back the circles it cleared.
    mainController.disconnectSavingHosts();
    BwShowPendingErrors(mainForm());
    mainController.closeHosts();
    if (exitProc == nullptr) {
        std::cerr << "No exit proc\n";
        return;
    }
    exitProc(this, exitData);
}

void MotifMainWindow::resetView() { maskEditor->resetView(); }

void MotifMainWindow::overviewToggled() { mainController.setOverview(menuBar().overviewState()); }

void MotifMainWindow::toggleScanMode() { bottomPanel().toggleScanMode(); }

void MotifMainWindow::displayImagesToggled() { mainController.displayImagesToggled(); }

void MotifMainWindow::displayGlobsToggled() { adapter.setDisplayGlobs(bottomPanel().displayGlobsState()); }

void MotifMainWindow::initDisplayGlobs() {
    bottomPanel().setDisplayGlobsState(true);
    adapter.setDisplayGlobs(true);
}

void MotifMainWindow::timerTick() { mainController.tick(); }

void MotifMainWindow::deleteSelectedMask() { maskEditor->deleteSelectedMask(); }

void MotifMainWindow::cameraToggleActivated(Widget button) {
    XtPointer userData = nullptr;
    XtVaGetValues(button, XmNuserData, &userData, nullptr);
    const int camera = static_cast<int>(reinterpret_cast<intptr_t>(userData));
    switch (mainController.cameraKeyPressed(camera, bottomPanel().cameraToggles().count())) {
    case MainWindowController::CameraKey::Bell:
        XBell(XtDisplay(button), kBellVolume);
        break;
    case MainWindowController::CameraKey::Select:
        selectCamera(camera);
        break;
    case MainWindowController::CameraKey::Ignore:
        break;
    }
}

void MotifMainWindow::previousCamera() { stepCamera(*this, -1); }

void MotifMainWindow::nextCamera() { stepCamera(*this, 1); }

void MotifMainWindow::thresholdUp() { stepThreshold(*this, 1); }

void MotifMainWindow::thresholdDown() { stepThreshold(*this, -1); }

void MotifMainWindow::thresholdEdited() { mainController.thresholdEdited(bottomPanel().thresholdValue()); }

void MotifMainWindow::disableLeftRightKeys() { hotKeys().setTextFieldKeysEnabled(false); }

void MotifMainWindow::enableLeftRightKeys() { hotKeys().setTextFieldKeysEnabled(true); }

void MotifMainWindow::setPreset1() { setPreset(presetRules, bottomPanel().presets(), MainWindowPresets::Row::First); }

void MotifMainWindow::setPreset2() { setPreset(presetRules, bottomPanel().presets(), MainWindowPresets::Row::Second); }

void MotifMainWindow::restorePreset1() {
    restorePreset(presetRules, bottomPanel().presets(), mainController, MainWindowPresets::Row::First);
}

void MotifMainWindow::restorePreset2() {
    restorePreset(presetRules, bottomPanel().presets(), mainController, MainWindowPresets::Row::Second);
}

void MotifMainWindow::autoMaskAll(bool prune) {
    if (const char* refusal = maskEditor->autoMaskAll(prune)) {
        BwErrorBox(bottomPanel().maskButton(kAutoMaskAllButton), refusal);
    }
}

void MotifMainWindow::autoMaskCamera(bool prune) {
    Widget button = bottomPanel().maskButton(kAutoMaskCameraButton);
    if (const char* refusal = maskEditor->autoMaskCamera(prune, BtGlobalExceptionHandler)) {
        BwErrorBox(button, refusal);
        return;
    }
    BwShowPendingErrors(button);
}

// Both clear-masks actions answer over the Auto Mask All button.
void MotifMainWindow::clearAllMasks() {
    showClearing(bottomPanel().maskButton(kAutoMaskAllButton), maskEditor->clearAllMasks(BtGlobalExceptionHandler));
}

void MotifMainWindow::clearCameraMasks() {
    showClearing(bottomPanel().maskButton(kAutoMaskAllButton),
                 maskEditor->clearCameraMasks(BtGlobalExceptionHandler));
}

void MotifMainWindow::openCameraEditor() {
    if (const char* refusal = mainController.cameraEditorRefusal()) {
        BwErrorBox(mainForm(), refusal);
        return;
    }
    if (cameraEditor().formWidget() == nullptr) {
        cameraEditor().setClient(editorClientPart.get());
        cameraEditor().create(mainForm(), "cameraEditorDialog");
    }
    // Showing the editor resets it to the connection's cameras first.
    cameraEditor().show();
}

void MotifMainWindow::runCalibrate() { runSiblingProgram(*this, "calibrate"); }

void MotifMainWindow::runAcquire() { runSiblingProgram(*this, "acquire"); }

void MotifMainWindow::showVersion() { showVersionDialog(mainForm()); }

void MotifMainWindow::showChanges() { showChangesDialog(mainForm()); }

void MotifMainWindow::readGamma() { glArea->readGamma(); }
