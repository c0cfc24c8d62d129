// MainWindowController: start-up, connecting, the update cycle and what it shows.
#include "app/MainWindowController.h"

#include <iostream>

#include "hostclient/BhCameraSettings.h"
#include "toolkit/BtReport.h"

namespace {

// Follows the timecode of a connection whose hosts are all placeholders.
constexpr const char* kPlaceholdersOnlyMark = " (placeholder hosts only)";

}  // namespace

BtDArray<BtStr> cameraNames(CameraSystemInterface& cameraSystem) {
    BtDArray<BtStr> names;
    const int count = cameraSystem.cameraCount();
    names.resize(count > 0 ? count : 0);
    for (int i = 0; i < names.size; ++i) {
        names[i] = BhDovraProtocol::shownName(cameraSystem.cameraName(i + 1));
    }
    return names;
}

MainWindowController::MainWindowController(CameraSystemInterface* cameraSystem, MainWindowViewInterface* view,
                                           Storage* storage)
    : view(view), cameraSystem(cameraSystem), settingsWindowClient(this), settingChangedHandler(this), storage(storage) {
    view->setController(this);
}

MainWindowController::~MainWindowController() { view->setController(nullptr); }

void MainWindowController::start() { _connect(false); }

void MainWindowController::_connect(bool force) {
    view->showStatus(BtGlobalExceptionHandler);
    BtStr hostText;
    if (acquireHosts.load(*storage, hostText)) {
        view->showStatus(BtGlobalExceptionHandler);
    }
    const bool chosen =
        acquireHosts.hasCommandLineHost() || hosts().hostCount() == 1 || (force && !hostText.isNull());
    // After a refused command-line text the operator chooses: not some other host of the list.
    if (chosen && refusedCommandLineHost().isNull()) {
        connectTo(hostText);
        return;
    }
    view->showStatus(BtGlobalExceptionHandler);
    view->openHostList();
}

void MainWindowController::connectTo(const BtStr& hostText) {
    if (!cameraSystem->connect(hostText, BtGlobalExceptionHandler)) {
        _labelHostsOf(hostText);
        view->showStatus(BtGlobalExceptionHandler);
        view->openHostList();
        return;
    }
    hostLabel.connectionMade();
    if (!_afterConnect()) {
        view->openHostList();
    }
    _updateHostLabel();
}

MainWindowController::HostListConnect MainWindowController::connectToHostListEntry(const BtDLList<BtStr>& entries,
                                                                                   int index) {
    disconnect();
    // The camera system's connect initialises a temporary host set on the text and takes its
    // hosts over only when every host answered.
    if (!cameraSystem->connect(*entries[index], BtGlobalExceptionHandler)) {
        _labelHostsOf(*entries[index]);
        return HostListConnect::ConnectFailed;
    }
    hostLabel.connectionMade();
    if (!_afterConnect()) {
        return HostListConnect::StartFailed;
    }
    acquireHosts.keepConnectedEntries(entries, index);
    if (cameraSystem->hostNames().size > 0) {
        saveHosts();
    }
    _updateHostLabel();
    return HostListConnect::Connected;
}

bool MainWindowController::_afterConnect() {
    cameraSystem->clearLiveImage();
    streamFailed = !cameraSystem->startConnection(BtGlobalExceptionHandler);
    if (streamFailed) {
        // The window names the hosts that failed while their reasons are read.
        showConnectionState();
        view->showStatus(BtGlobalExceptionHandler);
        return false;
    }
    selection = cameraSystem->cameraCount() != 0 ? BtNullable<int>(1) : BtNullable<int>();
    _updateCameraToggles();
    // The toggles of an unchanged camera count keep the state of the connection before.
    view->setCameraToggleState(selection.isNull ? -1 : selection.value - 1);
    _updateThresholdValue();
    showConnectionState();
    if (!selection.isNull && !cameraSystem->selectCamera(selection.value)) {
        BtGlobalExceptionHandler.addError("Unable to select camera.");
        view->showStatus(BtGlobalExceptionHandler);
        return false;
    }
    cameraSystem->setDisplayImages(view->displayImagesState());
    _armTimer();
    // What the connection went on without, such as masks a host could not send, is shown once,
    // now, over a window that already shows the connection.
    if (BtGlobalExceptionHandler.hasMessages()) {
        _updateHostLabel();
        view->showStatus(BtGlobalExceptionHandler);
    }
    return true;
}

void MainWindowController::_armTimer() {
    view->stopTimer();
    view->startTimer();
}

void MainWindowController::_updateCameraToggles() {
    const int had = view->cameraToggleCount();
    view->setCameraNames(cameraNames(*cameraSystem));
    if (had == 0) {
        view->initToggleColors();
    }
    CameraSettingsWindow* window = view->settingsWindow();
    if (window != nullptr && window->isShown()) {
        _updateSettingsWindow();
    }
}

void MainWindowController::setCameraCount(int count) {
    toggleColorKinds.resize(count > 0 ? count : 0);
    for (int i = 0; i < toggleColorKinds.size; ++i) {
        toggleColorKinds[i] = CameraToggleNoGlobs;
    }
}

void MainWindowController::showAllCamerasScanning() {
    cameraSystem->setShowAllCameras(true);
    BtExceptionHandler dropped;
    cameraSystem->setScanMode(true, dropped);
    view->setOverviewState(cameraSystem->showsAllCameras());
    view->setDisplayImagesState(false);
    view->setScanModeState(cameraSystem->inScanMode());
    showConnectionState();
}

void MainWindowController::showConnectionState() {
    const bool connected = cameraSystem->isConnected();
    _updateThresholdSensitivity();
    view->setPresetsSensitive(connected && view->cameraCount() > 0);
    view->setSettingsSensitive(connected);
    updateMaskButtons();
    view->setOverviewSensitive(connected);
    _updateHostLabel();
    placeholdersOnly = false;
    if (!connected) {
        _showNoConnection();
        return;
    }
    // Placeholder hosts send nothing: a connection of only those has no timecode, and says why.
    const BtDArray<BtStr> names = cameraSystem->hostNames();
    placeholdersOnly = names.size > 0;
    for (int i = 0; i < names.size; ++i) {
        placeholdersOnly = placeholdersOnly && isPlaceholderHost(names[i]);
    }
    if (placeholdersOnly) {
        _setTimecodeText(timecodeText(BtTimecode{-1, 0, 0, 0, 0}) + kPlaceholdersOnlyMark);
    }
}

void MainWindowController::_setTimecodeText(const BtStr& text) {
    if (text != lastTimecodeText) {
        view->setTimecodeText(text);
        lastTimecodeText = text;
    }
}

void MainWindowController::_showNoConnection() {
    _setTimecodeText(timecodeText(BtTimecode{-1, 0, 0, 0, 0}));
    const BtStr noGlobCount(" ");
    if (noGlobCount != lastGlobCountText) {
        view->setGlobCountText(noGlobCount);
        lastGlobCountText = noGlobCount;
    }
    // Neither globs nor an offline state are known without a connection.
    for (int i = 0; i < toggleColorKinds.size; ++i) {
        if (toggleColorKinds[i] != CameraToggleNoGlobs) {
            view->setToggleColor(i, CameraToggleNoGlobs);
            toggleColorKinds[i] = CameraToggleNoGlobs;
        }
    }
    CameraSettingsWindow* window = view->settingsWindow();
    if (window != nullptr && window->isShown()) {
        _updateSettingsWindow();
    }
    // The camera view draws nothing without a connection: the last frame is not left standing.
    view->redraw();
}

void MainWindowController::tick() {
    // However the connection ended since the last tick, the window stops showing it as live.
    if (!cameraSystem->isConnected()) {
        showConnectionState();
        return;
    }
    _updateDisplay();
    // The next tick is set before any event is handled: a key handled now may open a box, and
    // the box's wait runs the timers, so the picture goes on under it.
    if (cameraSystem->isConnected()) {
        _armTimer();
    } else {
        showConnectionState();
    }
    view->processPendingEvents();
}

BtStr MainWindowController::timecodeText(const BtTimecode& timecode) {
    if (timecode.hour < 0) {
        return "--:--:--:--";
    }
    BtStr text("");
    text.format("%02d:%02d:%02d:%02d", timecode.hour, timecode.minute, timecode.second, timecode.frame);
    return text;
}

bool MainWindowController::_updateDisplay() {
    const BtExceptionHandler::Message* before = BtGlobalExceptionHandler.top();
    cameraSystem->update(settingChangedHandler, BtGlobalExceptionHandler);
    // What the step reports is shown once the tick is over and no other box stands: a box
    // waiting inside the tick would hold up every tick after it.
    if (BtGlobalExceptionHandler.errorAddedSince(before)) {
        disconnect();
        streamFailed = true;
        view->showStatusLater(BtGlobalExceptionHandler);
        return false;
    }
    if (!placeholdersOnly) {
        _setTimecodeText(timecodeText(cameraSystem->timecode()));
    }
    if (toggleColorKinds.size > 0) {
        _updateToggleColors();
    }
    BtStr globCount("");
    globCount.format("%d", _currentGlobCount());
    if (globCount != lastGlobCountText) {
        view->setGlobCountText(globCount);
        lastGlobCountText = globCount;
    }
    view->redraw();
    // What the step reported without failing is shown over the window that shows its outcome,
    // and not at the operator's next action: the masks a host could not send when an auto-mask
    // run ended and the connection restarted, or hosts that send faster than they are read.
    if (BtGlobalExceptionHandler.top() != before) {
        view->showStatusLater(BtGlobalExceptionHandler);
    }
    return true;
}

int MainWindowController::_currentGlobCount() {
    // The overview's grid draws every camera, so its own count of shown globs stays that of the
    // single-camera view.
    if (cameraSystem->showsAllCameras()) {
        return selection.isNull ? 0 : cameraSystem->globCount(selection.value);
    }
    return cameraSystem->displayedGlobCount();
}

void MainWindowController::_updateToggleColors() {
    const BtDArray<BtNullable<bool> > states = cameraSystem->onlineStates();
    const int count = cameraSystem->cameraCount();
    for (int i = 0; i < count; ++i) {
        CameraToggleColor kind = CameraToggleNoGlobs;
        if (i < states.size && !states[i].isNull && !states[i].value) {
            kind = CameraToggleOffline;
        } else if (cameraSystem->globCount(i + 1) != 0) {
            kind = CameraToggleGlobs;
        }
        if (i >= toggleColorKinds.size) {
            std::cerr << "No toggle for camera " << i << "\n";
            continue;
        }
        if (kind != toggleColorKinds[i]) {
            view->setToggleColor(i, kind);
            toggleColorKinds[i] = kind;
        }
    }
}

void MainWindowController::_updateHostLabel() {
    view->setHostLabel(hostLabel.follow(cameraSystem->hostNames(), cameraSystem->isConnected()));
}

void MainWindowController::_labelHostsOf(const BtStr& hostText) {
    hostLabel.nameFailedHosts(hostText);
    _updateHostLabel();
}

void MainWindowController::disconnect() {
    streamFailed = false;
    cameraSystem->disconnect();
    showConnectionState();
}

void MainWindowController::disconnectSavingHosts() {
    disconnect();
    if (cameraSystem->hostNames().size > 0) {
        saveHosts();
    }
}

void MainWindowController::closeHosts() {
    streamFailed = false;
    view->stopTimer();
    cameraSystem->resetHosts();
    showConnectionState();
}

void MainWindowController::applyConfiguredCameras(const BtDArray<BtStr>& cameras, BtExceptionHandler& status) {
    if (!cameraSystem->changeDefaultCameras(cameras, status)) {
        view->showStatus(status);
        return;
    }
    // The connection to reconnect is the list's current host: every connection, from the
    // command line or the host list, leaves its host text current there.
    const BtStr hostText = acquireHosts.currentHostText();
    disconnect();
    if (!hostText.isNull()) {
        view->showStatus(BtGlobalExceptionHandler);
        connectTo(hostText);
    } else {
        _connect(true);
    }
}
