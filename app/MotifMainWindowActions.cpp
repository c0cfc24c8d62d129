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

BtStr trimmedText(Widget textField) {
    char* raw = XmTextFieldGetString(textField);
    BtStr text(raw != nullptr ? raw : "");
    XtFree(raw);
    text.trimLeft();
    text.trimRight();
    return text;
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

void MotifMainWindow::overviewToggled() { mainController.setOverview(XmToggleButtonGetState(overviewBtn()) != 0); }

void MotifMainWindow::toggleScanMode() {
    XmToggleButtonSetState(scanModeToggle(), XmToggleButtonGetState(scanModeToggle()) ? False : True, True);
}

void MotifMainWindow::displayImagesToggled() { mainController.displayImagesToggled(); }

void MotifMainWindow::displayGlobsToggled() {
    adapter.setDisplayGlobs(XmToggleButtonGetState(displayGlobsToggle()) != 0);
}

void MotifMainWindow::initDisplayGlobs() {
    XmToggleButtonSetState(displayGlobsToggle(), True, False);
    adapter.setDisplayGlobs(true);
}

void MotifMainWindow::timerTick() { mainController.tick(); }

void MotifMainWindow::deleteSelectedMask() { maskEditor->deleteSelectedMask(); }

void MotifMainWindow::cameraToggleActivated(Widget button) {
    XtPointer userData = nullptr;
    XtVaGetValues(button, XmNuserData, &userData, nullptr);
    const int camera = static_cast<int>(reinterpret_cast<intptr_t>(userData));
    switch (mainController.cameraKeyPressed(camera, cameraToggles().count())) {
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

void MotifMainWindow::previousCamera() { stepCamera(-1); }

void MotifMainWindow::nextCamera() { stepCamera(1); }

void MotifMainWindow::stepCamera(int step) {
    const BtNullable<int> camera = mainController.steppedCamera(step, cameraToggles().count());
    if (!camera.isNull) {
        selectCamera(camera.value);
    }
}

void MotifMainWindow::stepThreshold(int step) {
    // The control's form is insensitive exactly while no threshold may be edited.
    if (XtIsSensitive(threshForm())) {
        mainController.stepThreshold(thresholdScale().value, step);
    }
}

void MotifMainWindow::thresholdUp() { stepThreshold(1); }

void MotifMainWindow::thresholdDown() { stepThreshold(-1); }

void MotifMainWindow::thresholdEdited() { mainController.thresholdEdited(thresholdScale().value); }

void MotifMainWindow::disableLeftRightKeys() { setTextFieldKeysEnabled(false); }

void MotifMainWindow::enableLeftRightKeys() { setTextFieldKeysEnabled(true); }

void MotifMainWindow::setPreset(MainWindowPresets::Row row) {
    const bool first = row == MainWindowPresets::Row::First;
    presetRules.set(row, trimmedText(first ? preset1TextField() : preset2TextField()));
    BwShowPendingErrors(XtParent(first ? preset1SetBtn() : preset2SetBtn()));
}

void MotifMainWindow::setPreset1() { setPreset(MainWindowPresets::Row::First); }

void MotifMainWindow::setPreset2() { setPreset(MainWindowPresets::Row::Second); }

void MotifMainWindow::restorePreset(MainWindowPresets::Row row) {
    presetRules.restore(row);
    Widget restoreButton = row == MainWindowPresets::Row::First ? preset1RestoreBtn() : preset2RestoreBtn();
    if (!BwShowPendingErrors(XtParent(restoreButton))) {
        mainController.updateThresholdValue();
    }
}

void MotifMainWindow::restorePreset1() { restorePreset(MainWindowPresets::Row::First); }

void MotifMainWindow::restorePreset2() { restorePreset(MainWindowPresets::Row::Second); }

void MotifMainWindow::autoMaskAll(bool prune) {
    if (const char* refusal = maskEditor->autoMaskAll(prune)) {
        BwErrorBox(maskButtons(kAutoMaskAllButton), refusal);
    }
}

void MotifMainWindow::autoMaskCamera(bool prune) {
    Widget button = maskButtons(kAutoMaskCameraButton);
    if (const char* refusal = maskEditor->autoMaskCamera(prune, BtGlobalExceptionHandler)) {
        BwErrorBox(button, refusal);
        return;
    }
    BwShowPendingErrors(button);
}

void MotifMainWindow::clearAllMasks() { clearMasks(&MainWindowMaskEditor::clearAllMasks); }

void MotifMainWindow::clearCameraMasks() { clearMasks(&MainWindowMaskEditor::clearCameraMasks); }

void MotifMainWindow::clearMasks(const char* (MainWindowMaskEditor::*clear)(BtExceptionHandler& status)) {
    Widget button = maskButtons(kAutoMaskAllButton);
    if (const char* refusal = (maskEditor.get()->*clear)(BtGlobalExceptionHandler)) {
        BwErrorBox(button, refusal);
        return;
    }
    BwShowStatus(BtGlobalExceptionHandler, button);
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

void MotifMainWindow::runSiblingProgram(const char* program) {
    mainController.disconnectSavingHosts();
    openHostList();
    BtRunApplication(program, BtGlobalExceptionHandler);
    BwShowPendingErrors(mainForm());
}

void MotifMainWindow::runCalibrate() { runSiblingProgram("calibrate"); }

void MotifMainWindow::runAcquire() { runSiblingProgram("acquire"); }

void MotifMainWindow::showVersion() { showVersionDialog(mainForm()); }

void MotifMainWindow::showChanges() { showChangesDialog(mainForm()); }

void MotifMainWindow::readGamma() { glArea->readGamma(); }
