// MotifMainWindow: construction, the start, the host list, the GL area's callbacks and the
// window's small operations.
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

// Builds the main window, starts it and passes its events on. The constructor links the parts to
// the shared roles and controller; afterwards file, host and GL calls are handed to the part
// concerned. Pointer input in the GL area goes to the mask editor, while its set-up, resizing and
// exposure go to the drawing part. Camera selection keeps the toggles, the overview state and the
// mask buttons in agreement.
bool perHostPresets() {
    BtSystemEnv env;
    return BhPerMachinePresetsRequested(env);
}

BtStr machineName() {
    BtStr name;
    BtHostName(name);
    return name;
}

// The client data must be the MotifMainWindow pointer itself, as registered below; with several
// base classes, a pointer to one of them would be cast back wrongly.
void onDeleteWindow(Widget, XtPointer clientData, XtPointer) {
    static_cast<MotifMainWindow*>(clientData)->exitMainWindow();
}

}  // namespace

// Members are built in the order the header declares them: thresholdPresets comes before
// presetRules, and that before fileDialogs, since each is passed to the next.
MotifMainWindow::MotifMainWindow(Storage* storage, MainWindowRoles& roles)
    : MotifMainWindowView(static_cast<MotifMainWindowUserActions&>(*this)),
      MainWindow(&roles, this, storage),
      adapter(roles),
      thresholdPresets(perHostPresets(), machineName()),
      editorClientPart(makeMotifMainWindowPart<MainWindowEditorClient>(adapter, mainController)),
      hostListPart(makeMotifMainWindowPart<MotifHostListDialog>(mainController)),
      presetRules(thresholdPresets, adapter, presetsFilePath),
      fileDialogs(makeMotifMainWindowPart<MotifMainWindowFileDialogs>(
          *this, adapter, adapter, presetRules, [this] { mainController.updateThresholdValue(); })),
      glArea(makeMotifMainWindowPart<MotifMainWindowGLArea>(*this, adapter, mainController)),
      maskEditor(
          makeMotifMainWindowPart<MainWindowMaskEditor>(adapter, adapter, mainController, openClickedCamera, this)),
      exitProc(nullptr),
      exitData(nullptr) {
    adapter.setBlockingCalls(&busyCursor());
}

// The view's parts outlive the window's own members: the camera editor lets go of the editor
// client before that goes.
MotifMainWindow::~MotifMainWindow() {
    releaseCameraEditorClient();
    // The roles outlive the window, so they must drop their pointer to its busy cursor before the
    // view is destroyed.
    adapter.setBlockingCalls(nullptr);
}

void MotifMainWindow::openThresholds() { fileDialogs->openThresholds(); }

void MotifMainWindow::saveThresholdsAs() { fileDialogs->saveThresholdsAs(); }

void MotifMainWindow::importRectangularMasks() { fileDialogs->importRectangularMasks(); }

void MotifMainWindow::exportRectangularMasks() { fileDialogs->exportRectangularMasks(); }

void MotifMainWindow::clearAllRectangularMasks() { fileDialogs->clearAllRectangularMasks(); }

void MotifMainWindow::readPresets() {
    presetRules.read();
    // presetRules works on thresholdPresets, so the names are valid to show only after the read
    // above.
    bottomPanel().presets().setName(MainWindowPresets::Row::First, thresholdPresets.preset1Name());
    bottomPanel().presets().setName(MainWindowPresets::Row::Second, thresholdPresets.preset2Name());
}

void MotifMainWindow::start() {
    readPresets();
    mainController.start();
}

void MotifMainWindow::disconnect() { mainController.disconnect(); }

MainWindowController& MotifMainWindow::controller() { return mainController; }

void MotifMainWindow::openHostList() { hostListPart->open(mainForm()); }

void MotifMainWindow::connectToSelectedHost() { hostListPart->connectToSelectedHost(); }

void MotifMainWindow::hostButtonPressed() {
    // The list opens in either case. A press while connected ends the connection first, and
    // cancelling the list afterwards does not bring it back.
    if (adapter.isConnected())
        disconnect();
    openHostList();
}

void MotifMainWindow::setCommandLineHost(const BtStr& text) { mainController.setCommandLineHost(text); }

void MotifMainWindow::installDeleteWindowHandler(Widget shell) {
    // False makes the X server create the atom if it does not exist yet, so the result can be used
    // without a check.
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

void MotifMainWindow::selectCamera(int camera) {
    MotifCameraToggles& toggles = bottomPanel().cameraToggles();
    // Cameras count from 1 and toggles from 0: camera 3 is toggle 2, and with 8 toggles both 0 and
    // 9 are ignored.
    if (camera < 1 || camera > toggles.count()) {
        return;
    }
    if (!toggles.isSet(camera - 1)) {
        toggles.press(camera - 1);
    }
    // Setting the menu state notifies nobody, so overviewToggled does not run and the roles have
    // to be told separately.
    menuBar().setOverviewState(false);
    adapter.setShowAllCameras(false);
    // Choosing the camera already selected reaches no toggle callback, so the buttons that
    // depend on the overview are brought up to date here.
    mainController.updateMaskButtons();
}

// Static so that it fits a plain function pointer; window is the object the constructor gave the
// mask editor along with it.
void MotifMainWindow::openClickedCamera(void* window, int camera) {
    static_cast<MotifMainWindow*>(window)->selectCamera(camera);
}

void MotifMainWindow::glInit() { glArea->init(); }

void MotifMainWindow::glResize() { glArea->resize(); }

void MotifMainWindow::glExpose() { glArea->expose(); }

void MotifMainWindow::glInput(XEvent* event) {
    if (event != nullptr) {
        maskEditor->pointerEvent(*event);
    }
}

void MotifMainWindow::glPointerEvent() { maskEditor->pointerLeft(); }
