// MotifMainWindow: construction, the camera-system operations and their adapter, and the window's small operations.
#include "app/MotifMainWindow.h"

#include <cstdlib>
#include <iostream>

#include "camerasystem/CameraViewDrawing.h"
#include "hostclient/BhAbstractAcquireHosts.h"
#include "toolkit/BtProcess.h"
#include "toolkit/BtSystemEnv.h"
#include "widgets/BwFSDialog.h"
#include "app/MainWindowMouseController.h"
#include "app/MotifMainWindowEditorClient.h"
// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

namespace {

// The aspect query of a connection's start waits this long for the hosts.
constexpr int kStartAspectSeconds = 1;

bool perHostPresets() {
    BtSystemEnv env;
    return BhPerMachinePresetsRequested(env);
}

BtStr machineName() {
    BtStr name;
    BtHostName(name);
    return name;
}

void onDeleteWindow(Widget, XtPointer clientData, XtPointer) {
    static_cast<MotifMainWindow*>(clientData)->exitMainWindow();
}

}  // namespace

MotifMainWindow::MotifMainWindow(Storage* storage)
    : MainWindow(&cameraSystemAdapter, this, storage),
      thresholdsDialog(makeMotifMainWindowPart<BwFSDialog>()),
      masksDialog(makeMotifMainWindowPart<BwFSDialog>()),
      cameraSystemAdapter(this),
      hostListEntries(),
      presets(perHostPresets(), machineName()),
      gamma(1.0f),
      mouseController(makeMotifMainWindowPart<MainWindow::MouseController>()),
      editorClient(makeMotifMainWindowPart<CameraEditorWindowClient>(this)),
      exitProc(nullptr),
      exitData(nullptr),
      hostDialogMode(0) {}

MotifMainWindow::~MotifMainWindow() = default;

BtStr MotifMainWindow::presetsPath() { return presetsFilePath(); }

void MotifMainWindow::readPresets() {
    const BtExceptionHandler::Message* before = BtGlobalExceptionHandler.top();
    presets.load(presetsPath());
    if (BtGlobalExceptionHandler.errorAddedSince(before)) {
        BtGlobalExceptionHandler.addError("Error reading presets.  Setting to default values.");
    }
    if (presets.isEmpty()) {
        presets.setPreset1Name("Preset 1");
        presets.setPreset2Name("Preset 2");
    }
    XmTextFieldSetString(preset1TextField, const_cast<char*>(presets.preset1Name().cStr()));
    XmTextFieldSetString(preset2TextField, const_cast<char*>(presets.preset2Name().cStr()));
}

void MotifMainWindow::disconnect() { mainController.disconnect(); }

bool MotifMainWindow::isScanning() { return cameraSystem.isConnected() && cameraSystem.scanMode; }

BhCameraSettings MotifMainWindow::cameraSettings(int index) {
    if (index < 0 || static_cast<size_t>(index) >= cameraSystem.cameraSettings.size()) {
        return BhCameraSettings();
    }
    return cameraSystem.cameraSettings[static_cast<size_t>(index)];
}

BtNullable<int> MotifMainWindow::selectedCamera() {
    if (mainController.noCamera) {
        return BtNullable<int>();
    }
    return mainController.selectedCamera;
}

void MotifMainWindow::changeSetting(const BtNullable<int>& camera, const BtStr& name, float value) {
    cameraSystem.changeSetting(camera, name, value);
}

bool MotifMainWindow::isConnected() { return cameraSystem.isConnected(); }

bool MotifMainWindow::selectSystemCamera(int camera) { return cameraSystem.selectCamera(camera); }

bool MotifMainWindow::cameraSupportsSettings(int camera) { return cameraSystem.cameraSupportsSettings(camera); }

bool MotifMainWindow::isCameraDisabled(int camera) { return cameraSystem.isCameraDisabled(camera); }

int MotifMainWindow::cameraThreshold(int camera) { return cameraSystem.cameraThreshold(camera); }

void MotifMainWindow::clearLiveImage() { cameraSystem.clearLiveImage(); }

void MotifMainWindow::update(CameraSettingChangedHandlerInterface& handler, BtExceptionHandler& status) {
    cameraSystem.update(handler, status);
}

bool MotifMainWindow::startConnection(BtExceptionHandler& status) {
    BusyCursor busy(*this);
    return cameraSystem.startConnection(status, kStartAspectSeconds);
}

void MotifMainWindow::setDisplayImages(bool on) { cameraSystem.setDisplayImages(on); }

MainWindowController& MotifMainWindow::controller() { return mainController; }

void MotifMainWindow::setCommandLineHost(const BtStr& text) { mainController.commandLineHost = text; }

void MotifMainWindow::installDeleteWindowHandler(Widget shell) {
    Atom protocols = XmInternAtom(XtDisplay(shell), const_cast<char*>("WM_PROTOCOLS"), False);
    Atom deleteWindow = XmInternAtom(XtDisplay(shell), const_cast<char*>("WM_DELETE_WINDOW"), False);
    // The window stays as it is when the close request does not end the process.
    XtVaSetValues(shell, XmNdeleteResponse, XmDO_NOTHING, nullptr);
    XmAddProtocolCallback(shell, protocols, deleteWindow, onDeleteWindow, this);
}

void MotifMainWindow::setDebugFlag(bool flag) { CameraSystemBase::debugFlag = flag; }

void MotifMainWindow::setExitProc(ExitProc proc, void* data) {
    exitProc = proc;
    exitData = data;
}

void MotifMainWindow::saveAcquireHosts() {
    // A file that exists but could not be read keeps what it holds rather than the list in memory.
    if (mainController.hostsFileUnreadable()) {
        if (!unsavedHostsTold) {
            unsavedHostsTold = true;
            BtGlobalExceptionHandler.addWarning(BtStr("The host list was not saved: the acquisition-host file ") +
                                                BhAcquireHostsFilePath() +
                                                BtStr(" could not be read when the program started (") +
                                                mainController.hostsFileProblem() + BtStr("), and is kept as it is."));
        }
        return;
    }
    mainController.hosts.save();
}

void MotifMainWindow::selectCamera(int camera) {
    if (camera < 1 || camera > cameraToggles.count()) {
        return;
    }
    if (!cameraToggles.isSet(camera - 1)) {
        cameraToggles.press(camera - 1);
    }
    XmToggleButtonSetState(overviewBtn, False, False);
    cameraSystem.setShowAllCameras(false);
    // Choosing the camera already selected reaches no toggle callback, so the buttons that
    // depend on the overview are brought up to date here.
    mainController.updateMaskButtons();
}

void MotifMainWindow::drawCurrentCamera() {
    if (!cameraSystem.isConnected() || mainController.noCamera) {
        return;
    }
    const int camera = mainController.selectedCamera;
    const BgImageView::CamDrawInfo* state = cameraSystem.displayData.viewStateOf(camera);
    if (state == nullptr) {
        return;
    }
    BhDovraLiveFeatClient& live = cameraSystem.liveFeatClient;
    drawCameraView(cameraSystem.displayData, *state,
                   ImageSize{live.imageWidth, live.imageHeight}, live.currentImage.get(), live.segments);
}

bool MotifMainWindow::MainWindowCameraSystem::connect(const BtStr& hosts, BtExceptionHandler& status) {
    BusyCursor busy(*window);
    return window->cameraSystem.connect(hosts, status);
}

bool MotifMainWindow::MainWindowCameraSystem::isConnected() { return window->isConnected(); }

bool MotifMainWindow::MainWindowCameraSystem::isScanning() { return window->isScanning(); }

BtNullable<int> MotifMainWindow::MainWindowCameraSystem::selectedCamera() { return window->selectedCamera(); }

BhCameraSettings MotifMainWindow::MainWindowCameraSystem::cameraSettings(int index) {
    return window->cameraSettings(index);
}

void MotifMainWindow::MainWindowCameraSystem::changeSetting(const BtNullable<int>& camera, const BtStr& name,
                                                            float value) {
    window->changeSetting(camera, name, value);
}

void MotifMainWindow::MainWindowCameraSystem::setShowAllCameras(bool on) { window->cameraSystem.setShowAllCameras(on); }

bool MotifMainWindow::MainWindowCameraSystem::showsAllCameras() { return window->cameraSystem.showsAllCameras(); }

bool MotifMainWindow::MainWindowCameraSystem::setScanMode(bool on, BtExceptionHandler& status) {
    // While connected the switch reconnects every host.
    BusyCursor busy(*window);
    return window->cameraSystem.setScanMode(on, status);
}

bool MotifMainWindow::MainWindowCameraSystem::inScanMode() { return window->cameraSystem.scanMode; }

bool MotifMainWindow::MainWindowCameraSystem::selectCamera(int camera) { return window->selectSystemCamera(camera); }

bool MotifMainWindow::MainWindowCameraSystem::cameraSupportsSettings(int camera) {
    return window->cameraSupportsSettings(camera);
}

bool MotifMainWindow::MainWindowCameraSystem::isCameraDisabled(int camera) { return window->isCameraDisabled(camera); }

BtStr MotifMainWindow::MainWindowCameraSystem::cameraName(int camera) {
    return window->cameraSystem.cameraName(camera - 1);
}

int MotifMainWindow::MainWindowCameraSystem::cameraThreshold(int camera) { return window->cameraThreshold(camera); }

int MotifMainWindow::MainWindowCameraSystem::cameraCount() { return window->cameraSystem.cameraCount(); }

void MotifMainWindow::MainWindowCameraSystem::clearLiveImage() { window->clearLiveImage(); }

void MotifMainWindow::MainWindowCameraSystem::update(CameraSettingChangedHandlerInterface& handler,
                                                     BtExceptionHandler& status) {
    window->update(handler, status);
}

bool MotifMainWindow::MainWindowCameraSystem::startConnection(BtExceptionHandler& status) {
    return window->startConnection(status);
}

void MotifMainWindow::MainWindowCameraSystem::disconnect() { window->cameraSystem.disconnect(); }

void MotifMainWindow::MainWindowCameraSystem::setDisplayImages(bool on) { window->setDisplayImages(on); }

BtDArray<BtStr> MotifMainWindow::MainWindowCameraSystem::hostNames() {
    BtDArray<BtStr> names;
    const BtDArray<BhIPHost::Host>& hosts = window->cameraSystem.hosts.hosts;
    for (int i = 0; i < hosts.size; ++i) {
        names.append(hosts[i].name);
    }
    return names;
}

BtDArray<BtNullable<bool> > MotifMainWindow::MainWindowCameraSystem::onlineStates() {
    return window->cameraSystem.onlineStates;
}

int MotifMainWindow::MainWindowCameraSystem::globCount(int camera) {
    const BtDArray<int>& counts = window->cameraSystem.globCounts;
    return camera >= 1 && camera <= counts.size ? counts[camera - 1] : 0;
}

BtTimecode MotifMainWindow::MainWindowCameraSystem::timecode() { return window->cameraSystem.timecode; }

bool MotifMainWindow::MainWindowCameraSystem::changeDefaultCameras(const BtDArray<BtStr>& cameras,
                                                                   BtExceptionHandler& status) {
    BusyCursor busy(*window);
    return window->cameraSystem.changeDefaultCameras(cameras, status);
}

int MotifMainWindow::MainWindowCameraSystem::displayedGlobCount() {
    return window->cameraSystem.displayData.displayedGlobCount();
}
