// MotifMainWindow: construction, the camera-system operations over the roles, and the window's small operations.
#include "app/MotifMainWindow.h"

#include <cstdlib>
#include <iostream>

#include "hostclient/BhAbstractAcquireHosts.h"
#include "toolkit/BtProcess.h"
#include "toolkit/BtSystemEnv.h"
#include "app/MainWindowEditorClient.h"
#include "app/MainWindowMaskEditor.h"
#include "app/MotifHostListDialog.h"
#include "app/MotifMainWindowGLArea.h"
#include "app/MotifMainWindowFileDialogs.h"
// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

namespace {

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

MotifMainWindow::MotifMainWindow(Storage* storage, MainWindowRoles& roles)
    : MainWindow(&roles, this, storage),
      adapter(roles),
      thresholdPresets(perHostPresets(), machineName()),
      editorClientPart(makeMotifMainWindowPart<MainWindowEditorClient>(adapter, mainController)),
      hostListPart(makeMotifMainWindowPart<MotifHostListDialog>(mainController)),
      presetRules(thresholdPresets, adapter, presetsPath),
      fileDialogs(makeMotifMainWindowPart<MotifMainWindowFileDialogs>(
          *this, adapter, adapter, presetRules, [this] { mainController.updateThresholdValue(); })),
      glArea(makeMotifMainWindowPart<MotifMainWindowGLArea>(*this, adapter, mainController)),
      maskEditor(
          makeMotifMainWindowPart<MainWindowMaskEditor>(adapter, adapter, mainController, openClickedCamera, this)),
      exitProc(nullptr),
      exitData(nullptr) {
    adapter.setBlockingCalls(this);
}

// The view's parts outlive the window's own members: the camera editor lets go of the editor
// client before that goes.
MotifMainWindow::~MotifMainWindow() {
    releaseCameraEditorClient();
    adapter.setBlockingCalls(nullptr);
}

void MotifMainWindow::openThresholds() { fileDialogs->openThresholds(); }

void MotifMainWindow::saveThresholdsAs() { fileDialogs->saveThresholdsAs(); }

void MotifMainWindow::importRectangularMasks() { fileDialogs->importRectangularMasks(); }

void MotifMainWindow::exportRectangularMasks() { fileDialogs->exportRectangularMasks(); }

void MotifMainWindow::clearAllRectangularMasks() { fileDialogs->clearAllRectangularMasks(); }

BtStr MotifMainWindow::presetsPath() { return presetsFilePath(); }

void MotifMainWindow::readPresets() {
    presetRules.read();
    XmTextFieldSetString(preset1TextField(), const_cast<char*>(thresholdPresets.preset1Name().cStr()));
    XmTextFieldSetString(preset2TextField(), const_cast<char*>(thresholdPresets.preset2Name().cStr()));
}

void MotifMainWindow::disconnect() { mainController.disconnect(); }

bool MotifMainWindow::isScanning() { return adapter.isScanning(); }

BhCameraSettings MotifMainWindow::cameraSettings(int index) { return adapter.cameraSettings(index); }

BtNullable<int> MotifMainWindow::selectedCamera() { return mainController.selectedCamera(); }

void MotifMainWindow::changeSetting(const BtNullable<int>& camera, const BtStr& name, float value) {
    adapter.changeSetting(camera, name, value);
}

bool MotifMainWindow::isConnected() { return adapter.isConnected(); }

bool MotifMainWindow::selectSystemCamera(int camera) { return adapter.selectCamera(camera); }

bool MotifMainWindow::cameraSupportsSettings(int camera) { return adapter.cameraSupportsSettings(camera); }

bool MotifMainWindow::isCameraDisabled(int camera) { return adapter.isCameraDisabled(camera); }

int MotifMainWindow::cameraThreshold(int camera) { return adapter.cameraThreshold(camera); }

void MotifMainWindow::clearLiveImage() { adapter.clearLiveImage(); }

void MotifMainWindow::update(CameraSettingChangedHandlerInterface& handler, BtExceptionHandler& status) {
    adapter.update(handler, status);
}

bool MotifMainWindow::startConnection(BtExceptionHandler& status) { return adapter.startConnection(status); }

void MotifMainWindow::setDisplayImages(bool on) { adapter.setDisplayImages(on); }

MainWindowController& MotifMainWindow::controller() { return mainController; }

void MotifMainWindow::openHostList() { hostListPart->open(mainForm()); }

void MotifMainWindow::connectToSelectedHost() { hostListPart->connectToSelectedHost(); }

bool MotifMainWindow::isHostListShown() { return hostListPart->isShown(); }

void MotifMainWindow::hostButtonPressed() {
    if (isConnected())
        disconnect();
    openHostList();
}

void MotifMainWindow::setCommandLineHost(const BtStr& text) { mainController.setCommandLineHost(text); }

void MotifMainWindow::installDeleteWindowHandler(Widget shell) {
    Atom protocols = XmInternAtom(XtDisplay(shell), const_cast<char*>("WM_PROTOCOLS"), False);
    Atom deleteWindow = XmInternAtom(XtDisplay(shell), const_cast<char*>("WM_DELETE_WINDOW"), False);
    // The window stays as it is when the close request does not end the process.
    XtVaSetValues(shell, XmNdeleteResponse, XmDO_NOTHING, nullptr);
    XmAddProtocolCallback(shell, protocols, deleteWindow, onDeleteWindow, this);
}

void MotifMainWindow::setExitProc(ExitProc proc, void* data) {
    exitProc = proc;
    exitData = data;
}

void MotifMainWindow::saveAcquireHosts() { mainController.saveHosts(); }

void MotifMainWindow::selectCamera(int camera) {
    if (camera < 1 || camera > cameraToggles().count()) {
        return;
    }
    if (!cameraToggles().isSet(camera - 1)) {
        cameraToggles().press(camera - 1);
    }
    XmToggleButtonSetState(overviewBtn(), False, False);
    adapter.setShowAllCameras(false);
    // Choosing the camera already selected reaches no toggle callback, so the buttons that
    // depend on the overview are brought up to date here.
    mainController.updateMaskButtons();
}

void MotifMainWindow::openClickedCamera(void* window, int camera) {
    static_cast<MotifMainWindow*>(window)->selectCamera(camera);
}

void MotifMainWindow::glInit() { glArea->init(); }

void MotifMainWindow::glResize() { glArea->resize(); }

void MotifMainWindow::glExpose() { glArea->expose(); }

void MotifMainWindow::blockingCallStarts() { beginBusy(); }

void MotifMainWindow::blockingCallEnded() { endBusy(); }
