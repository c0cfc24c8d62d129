// MotifMainWindowView: the display operations through which the controller shows the program's
// state in the main window's widgets, and the update timer.
#include "app/MotifMainWindowView.h"

#include "app/MotifMainWindowViewCallbacks.h"
#include "widgets/BwColors.h"
#include "widgets/BwCreateWidget.h"
#include "widgets/BwEvents.h"
#include "widgets/BwShowStatus.h"
#include "widgets/BwStyle.h"
#include "widgets/BwToggles.h"
#include "widgets/BwWidgetUtils.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

namespace {

/// Milliseconds between two update ticks.
constexpr unsigned long kUpdateIntervalMs = 10;
/// A toggle colour that has not been looked up yet.
constexpr Pixel kUnresolvedPixel = ~static_cast<Pixel>(0);

Widget topLevelRecord = nullptr;

void onTimeout(XtPointer clientData, XtIntervalId*) {
    MotifMainWindowView* view = static_cast<MotifMainWindowView*>(clientData);
    // The id is spent once its timeout has fired: removing it later could remove another timeout.
    view->timerId = 0;
    view->timerTick();
}

BwArgList styledArgs(const char* label, const BwArgList& args) {
    BwArgList all;
    all.add("highlightThickness", static_cast<XtArgVal>(BwGetHighlightThickness()));
    all.add("shadowThickness", static_cast<XtArgVal>(BwGetShadowThickness()));
    if (label != nullptr) {
        all.add("labelString", reinterpret_cast<XtArgVal>(all.ownXmString(label)));
    }
    all.append(args);
    return all;
}

}  // namespace

Widget MotifMainWindowViewButton(Widget parent, const char* name, const char* label, const BwArgList& args) {
    return BwCreateWidget(XmCreatePushButton, parent, name, styledArgs(label, args));
}

Widget MotifMainWindowViewToggle(Widget parent, const char* name, const char* label, bool set,
                                 const BwArgList& args) {
    BwArgList all = styledArgs(label, BwArgList());
    all.add("set", static_cast<XtArgVal>(set ? True : False));
    all.append(args);
    return BwCreateWidget(XmCreateToggleButton, parent, name, all);
}

MotifMainWindowView::MotifMainWindowView()
    : controller(nullptr),
      mainForm(nullptr),
      threshLeftBtn(nullptr),
      threshRightBtn(nullptr),
      bottomForm(nullptr),
      scanModeToggle(nullptr),
      overviewBtn(nullptr),
      maskButtons{},
      deleteSelectedMaskBtn(nullptr),
      toggleScanModeBtn(nullptr),
      incArrowBtn(nullptr),
      decArrowBtn(nullptr),
      threshForm(nullptr),
      settingsButton(nullptr),
      presetsFrame(nullptr),
      preset1TextField(nullptr),
      preset2TextField(nullptr),
      preset1SetBtn(nullptr),
      preset1RestoreBtn(nullptr),
      preset2SetBtn(nullptr),
      preset2RestoreBtn(nullptr),
      hostBtn(nullptr),
      hostValue(nullptr),
      displayGlobsToggle(nullptr),
      displayImagesToggle(nullptr),
      numGlobsValueLabel(nullptr),
      timecodeValue(nullptr),
      glWidget(nullptr, nullptr),
      cameraSettingsWindow(nullptr, nullptr),
      cameraEditor(nullptr, nullptr),
      hostListDialog(nullptr, nullptr),
      normalToggleColor(kUnresolvedPixel),
      globsToggleColor(kUnresolvedPixel),
      offlineToggleColor(kUnresolvedPixel),
      timerId(0) {
    createParts();
}

MotifMainWindowView::~MotifMainWindowView() { stopTimer(); }

Widget MotifMainWindowView::topLevelWidget() { return topLevelRecord; }

void MotifMainWindowView::recordTopLevel(Widget topLevel) { topLevelRecord = topLevel; }

void MotifMainWindowView::manage() { XtManageChild(mainForm); }

void MotifMainWindowView::setController(MainWindowControllerInterface* newController) { controller = newController; }

void MotifMainWindowView::setMaskButtonMapped(int which, bool mapped) {
    XtSetMappedWhenManaged(maskButtons[which], mapped ? True : False);
}

void MotifMainWindowView::setMaskButtonSensitive(int which, bool sensitive) {
    XtSetSensitive(maskButtons[which], sensitive ? True : False);
}

void MotifMainWindowView::setThresholdSensitive(bool sensitive) { XtSetSensitive(threshForm, sensitive ? True : False); }

void MotifMainWindowView::setOverviewSensitive(bool sensitive) {
    XtSetSensitive(overviewBtn, sensitive ? True : False);
}

void MotifMainWindowView::setOverviewState(bool on) { BwSetToggleQuietly(overviewBtn, on ? 1 : 0); }

void MotifMainWindowView::setScanModeState(bool on) { BwSetToggleQuietly(scanModeToggle, on ? 1 : 0); }

void MotifMainWindowView::initToggleColors() {
    if (cameraToggles.count() == 0) {
        return;
    }
    XtVaGetValues(cameraToggles.toggle(0), XmNbackground, &normalToggleColor, nullptr);
    globsToggleColor = BwStringToPixel(mainForm, "light blue");
    offlineToggleColor = BwStringToPixel(mainForm, "red");
}

int MotifMainWindowView::cameraCount() { return cameraToggles.count(); }

void MotifMainWindowView::setThresholdValue(int value) { thresholdScale.setValue(value, false); }

bool MotifMainWindowView::showStatus(BtExceptionHandler& status) { return BwShowStatus(status, mainForm); }

int MotifMainWindowView::cameraToggleCount() { return cameraToggles.count(); }

void MotifMainWindowView::setCameraNames(const BtDArray<BtStr>& names) {
    if (names.size == cameraToggles.count()) {
        return;
    }
    cameraToggles.setCameras(names, onCameraToggled, this);
    if (controller != nullptr) {
        controller->setCameraCount(names.size);
    }
    fitToScreen();
}

void MotifMainWindowView::onCameraToggled(Widget toggle, XtPointer clientData, XtPointer callData) {
    MotifMainWindowView* view = static_cast<MotifMainWindowView*>(clientData);
    const XmToggleButtonCallbackStruct* change = static_cast<XmToggleButtonCallbackStruct*>(callData);
    XtPointer camera = nullptr;
    XtVaGetValues(toggle, XmNuserData, &camera, nullptr);
    if (view->controller != nullptr) {
        view->controller->cameraToggled(change->set != 0, static_cast<int>(reinterpret_cast<intptr_t>(camera)));
    }
}

void MotifMainWindowView::selectCameraToggle(int index) { cameraToggles.select(index); }

void MotifMainWindowView::setCameraToggleState(int index) { cameraToggles.setOnly(index); }

void MotifMainWindowView::setPresetsSensitive(bool sensitive) {
    XtSetSensitive(presetsFrame, sensitive ? True : False);
}

bool MotifMainWindowView::displayImagesState() { return BwToggleIsSet(displayImagesToggle) != 0; }

void MotifMainWindowView::setDisplayImagesState(bool on) { BwSetToggleQuietly(displayImagesToggle, on ? 1 : 0); }

void MotifMainWindowView::startTimer() {
    timerId = XtAppAddTimeOut(XtWidgetToApplicationContext(mainForm), kUpdateIntervalMs, onTimeout, this);
}

void MotifMainWindowView::stopTimer() {
    if (timerId != 0) {
        XtRemoveTimeOut(timerId);
        timerId = 0;
    }
}

void MotifMainWindowView::setHostLabel(const BtStr& text) { BwSetLabelString(hostValue, text.cStr()); }

void MotifMainWindowView::setTimecodeText(const BtStr& text) {
    BwSetLabelString(timecodeValue, text.cStr());
    BwRedrawWidget(timecodeValue);
}

void MotifMainWindowView::setGlobCountText(const BtStr& text) {
    BwSetLabelString(numGlobsValueLabel, text.cStr());
    BwRedrawWidget(numGlobsValueLabel);
}

void MotifMainWindowView::setToggleColor(int index, CameraToggleColor color) {
    Pixel pixel = normalToggleColor;
    if (color == CameraToggleGlobs) {
        pixel = globsToggleColor;
    } else if (color == CameraToggleOffline) {
        pixel = offlineToggleColor;
    }
    Widget toggle = cameraToggles.toggle(index);
    XtVaSetValues(toggle, XmNbackground, pixel, XmNunselectColor, pixel, nullptr);
    BwRedrawWidget(toggle);
}

void MotifMainWindowView::processPendingEvents() {
    // A flush, not a sync: a steady tick waits for no reply of the X server, and what its requests
    // bring back is dispatched by this tick or by the event loop after it.
    XFlush(XtDisplay(mainForm));
    BwProcessPendingEvents(XtWidgetToApplicationContext(mainForm));
}

void MotifMainWindowView::setAutoMaskAllSensitive(bool sensitive) { setMaskButtonSensitive(maskButtonNumber(MaskButton::AutoMaskAll), sensitive); }

void MotifMainWindowView::setClearAllMasksSensitive(bool sensitive) { setMaskButtonSensitive(maskButtonNumber(MaskButton::ClearAllMasks), sensitive); }

void MotifMainWindowView::setAutoMaskCameraSensitive(bool sensitive) { setMaskButtonSensitive(maskButtonNumber(MaskButton::AutoMaskCamera), sensitive); }

void MotifMainWindowView::setClearCameraMasksSensitive(bool sensitive) { setMaskButtonSensitive(maskButtonNumber(MaskButton::ClearCameraMasks), sensitive); }
