// MainWindowController: camera selection, thresholds, the settings window, the modes and the mask buttons.
#include "app/MainWindowController.h"

#include "app/MainWindowMaskButtons.h"
#include "app/NumberSettings.h"
#include "hostclient/BhDovraWire.h"
#include "toolkit/BtReport.h"

// Carries the operator's actions in the main window to the camera system and brings the view back
// in line with the outcome. The shared state is selection, which counts cameras from 1 and may be
// null, while cameraSettings and the threshold notification count from 0. Toggling a camera sets
// selection first, and the threshold control and an open settings window are then refreshed from
// it. Mode changes go through _setScanMode, which can also start hosts left over from a failed
// stream. cameraKeyPressed, steppedCamera and the refusal functions only answer a question and
// leave the action to their caller.
void MainWindowController::CameraSettingsWindowClient::applySetting(const BtNullable<int>& camera,
                                                                    const BtStr& settingName, float value) {
    CameraSystemInterface& system = *owner->cameraSystem;
    if (!camera.isNull) {
        system.changeSetting(camera, settingName, value);
        return;
    }
    // The window holds the value inside the shown camera's range; every other camera is sent it
    // held inside its own range of the setting, when it has one.
    const std::string name(settingName.cStr(), settingName.length());
    // One entry for each camera, by index from 0; a null entry means that camera is sent nothing.
    BtDArray<BtNullable<float> > held;
    bool allTheSame = true;
    for (int i = 0; i < system.cameraCount(); ++i) {
        const BhCameraSettings settings = system.cameraSettings(i);
        const BtNullable<int> index = findSettingByName(settings.numberSettings, name);
        held.append(index.isNull ? BtNullable<float>(value)
                                 : sendableSettingValue(settings.numberSettings[static_cast<size_t>(index.value)], value));
        // One null or altered entry rules out the single call for all cameras. With a value of 80
        // and ranges ending at 100 and 50, the entries are 80 and 50, so each camera gets its own
        // call.
        allTheSame = allTheSame && !held[i].isNull && held[i].value == value;
    }
    // A null camera addresses all of them at once. With no cameras the loop never ran, so this
    // path is taken as well.
    if (allTheSame) {
        system.changeSetting(BtNullable<int>(), settingName, value);
        return;
    }
    // changeSetting counts cameras from 1, hence i + 1.
    for (int i = 0; i < held.size; ++i) {
        if (!held[i].isNull)
            system.changeSetting(i + 1, settingName, held[i].value);
    }
}

void MainWindowController::CameraSettingChangedHandler::settingChanged(const CameraSettingChange& change) {
    CameraSettingsWindow* window = owner->view->settingsWindow();
    if (window != nullptr) {
        window->settingChanged(change);
    }
}

void MainWindowController::CameraSettingChangedHandler::thresholdChanged(int camera, int value) {
    // The notification counts from 0, so camera 2 belongs to selection 3. Changes to other cameras
    // can be dropped here, because cameraToggled reads the threshold afresh when one is selected.
    if (!owner->selection.isNull && camera + 1 == owner->selection.value) {
        owner->view->setThresholdValue(value);
    }
}

bool MainWindowController::_thresholdEditable() {
    // The null test must stay first, since the later terms read selection.value. While scanning,
    // only a camera that supports settings in that state can be edited.
    return !selection.isNull && cameraSystem->isConnected() &&
           (!cameraSystem->isScanning() || cameraSystem->cameraSupportsSettings(selection.value)) &&
           !cameraSystem->isCameraDisabled(selection.value) && view->cameraCount() > 0;
}

void MainWindowController::_updateThresholdSensitivity() { view->setThresholdSensitive(_thresholdEditable()); }

void MainWindowController::_updateThresholdValue() {
    view->setThresholdValue(selection.isNull ? 0 : cameraSystem->cameraThreshold(selection.value));
}

void MainWindowController::cameraToggled(bool set, int camera) {
    if (!set) {
        return;
    }
    // Must precede the updates below, which read selection and not the parameter.
    selection = camera;
    _updateThresholdSensitivity();
    _updateThresholdValue();
    // Choosing a single camera ends the overview, and the mask buttons depend on that mode, so
    // they are updated after it is switched off.
    if (cameraSystem->showsAllCameras()) {
        cameraSystem->setShowAllCameras(false);
        view->setOverviewState(false);
        updateMaskButtons();
    }
    // Without a connection the choice is only remembered in selection.
    if (cameraSystem->isConnected() && !cameraSystem->selectCamera(camera)) {
        BtGlobalExceptionHandler.addError("Unable to select camera.");
        view->showStatus(BtGlobalExceptionHandler);
    }
    CameraSettingsWindow* window = view->settingsWindow();
    if (window != nullptr && window->isShown()) {
        _updateSettingsWindow();
    }
}

void MainWindowController::showCameraSettings() {
    if (!view->isSettingsWindowCreated()) {
        view->openSettingsWindow(&settingsWindowClient);
    }
    // Filled before it is shown, so the window does not appear with the settings of an earlier
    // selection.
    _updateSettingsWindow();
    CameraSettingsWindow* window = view->settingsWindow();
    if (window != nullptr) {
        window->show();
    }
}

void MainWindowController::_updateSettingsWindow() {
    CameraSettingsWindow* window = view->settingsWindow();
    if (window == nullptr) {
        return;
    }
    const BtNullable<int> camera = selection;
    if (!camera.isNull && cameraSystem->isConnected()) {
        window->setCamera(camera.value, cameraSystem->cameraSettings(camera.value - 1));
    } else {
        window->clear();
    }
}

void MainWindowController::updateMaskButtons() {
    const bool scanning = cameraSystem->isScanning();
    const bool selected = !selection.isNull;
    const bool overview = cameraSystem->showsAllCameras();
    // Without a connection the hidden buttons are made insensitive too, so that none is left
    // usable from the connection before.
    const bool connected = cameraSystem->isConnected();
    for (int which = 0; which < kMaskButtonCount; ++which) {
        const bool forAllCameras = maskButtonForAllCameras(static_cast<MaskButton>(which));
        // A button is mapped when its kind fits the mode. In the overview with no camera selected,
        // the buttons for all cameras are mapped and usable while scanning; outside it, the
        // single-camera ones are mapped but insensitive.
        const bool mapped = forAllCameras == overview;
        view->setMaskButtonMapped(which, mapped);
        if (mapped || !connected) {
            view->setMaskButtonSensitive(which, scanning && (forAllCameras || selected));
        }
    }
}

bool MainWindowController::_setScanMode(bool on) {
    // Scan mode and the display of images exclude each other, and the overview needs scan mode, so
    // each direction first switches off what cannot continue.
    if (on) {
        view->setDisplayImagesState(false);
        cameraSystem->setDisplayImages(false);
    } else {
        cameraSystem->setShowAllCameras(false);
        view->setOverviewState(false);
    }
    // A stream that was refused or failed leaves the hosts set up and the window showing them not
    // connected; switching again is the operator's way on, so the switch starts them in its mode.
    const bool resume = streamFailed && !cameraSystem->isConnected() && cameraSystem->hostNames().size > 0;
    // resume is worked out before this call, so it describes the state the switch started from.
    const bool ok = cameraSystem->setScanMode(on, BtGlobalExceptionHandler);
    // From here _afterConnect decides the result, and the status handling below is skipped.
    if (ok && resume) {
        return _afterConnect();
    }
    // Remembered for the next switch, which reads it to decide whether to resume.
    streamFailed = !ok;
    if (!ok) {
        view->stopTimer();
    }
    showConnectionState();
    view->showStatus(BtGlobalExceptionHandler);
    return ok;
}

void MainWindowController::setScanMode(bool on) { _setScanMode(on); }

void MainWindowController::setOverview(bool on) {
    if (!cameraSystem->isConnected()) {
        return;
    }
    // The overview needs scan mode, so that is switched on first; if it fails, the Overview toggle
    // is put back and showing all cameras is never requested.
    if (on && !cameraSystem->isScanning()) {
        view->setScanModeState(true);
        if (!_setScanMode(true)) {
            view->setOverviewState(false);
            return;
        }
    }
    cameraSystem->setShowAllCameras(on);
    updateMaskButtons();
}

void MainWindowController::displayImagesToggled() {
    const bool on = view->displayImagesState();
    if (on && cameraSystem->inScanMode() && !selection.isNull) {
        _setScanMode(false);
        // The view's toggles count from 0, so selection 3 is toggle 2.
        view->selectCameraToggle(selection.value - 1);
        view->setScanModeState(false);
    }
    cameraSystem->setDisplayImages(on);
}

MainWindowController::CameraKey MainWindowController::cameraKeyPressed(int camera, int toggleCount) {
    // The upper bound is tested first, against both the cameras and the toggles. With four of each
    // and camera 2 selected, 5 gives Bell, 0 and 2 give Ignore, and 3 gives Select.
    if (camera > cameraSystem->cameraCount() || camera > toggleCount) {
        return CameraKey::Bell;
    }
    if (camera < 1 || (!selection.isNull && camera == selection.value)) {
        return CameraKey::Ignore;
    }
    return CameraKey::Select;
}

BtNullable<int> MainWindowController::steppedCamera(int step, int toggleCount) const {
    if (toggleCount == 0 || selection.isNull) {
        return BtNullable<int>();
    }
    // Wraps at both ends: with four toggles, a step of 1 from camera 4 gives 5 and so 1, and a
    // step of -1 from camera 1 gives 0 and so 4.
    const int camera = selection.value + step;
    if (camera < 1) {
        return toggleCount;
    }
    return camera > toggleCount ? 1 : camera;
}

void MainWindowController::stepThreshold(int shown, int step) {
    if (!_thresholdEditable()) {
        return;
    }
    // Each limit blocks only the direction leading past it, so a value at the maximum can still be
    // stepped down.
    if ((step > 0 && shown >= BhDovraProtocol::kMaxThreshold) || (step < 0 && shown <= BhDovraProtocol::kMinThreshold)) {
        return;
    }
    view->setThresholdValue(shown + step);
    thresholdEdited(shown + step);
}

void MainWindowController::thresholdEdited(int value) {
    // A value that cannot be sent is not left standing in the control.
    if (!_thresholdEditable()) {
        // Puts back the selected camera's threshold, or 0 when none is selected.
        _updateThresholdValue();
        return;
    }
    cameraSystem->setCameraThreshold(selection.value, value);
}

const char* MainWindowController::cameraEditorRefusal() {
    if (!cameraSystem->isConnected()) {
        return "Can't edit cameras while not connected.";
    }
    if (cameraSystem->hostNames().size != 1) {
        return "Camera editing is not supported with multiple hosts.";
    }
    return nullptr;
}

const char* MainWindowController::maskRefusal() {
    return cameraSystem->masksSupported() ? nullptr : "Masks are not supported by the Dovra server.";
}

const char* MainWindowController::autoMaskAllRefusal() {
    const char* refusal = maskRefusal();
    // Tested only when masks are supported, so missing support is the reason given first.
    if (refusal == nullptr && cameraSystem->cameraCount() == 0) {
        return "No cameras are configured.";
    }
    return refusal;
}
