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

void MotifMainWindowView::onTimeout(XtPointer clientData, XtIntervalId*) {
    MotifMainWindowView* view = static_cast<MotifMainWindowView*>(clientData);
    // The id is spent once its timeout has fired: removing it later could remove another timeout.
    view->pendingTimerId = 0;
    view->timerTick();
}

MotifMainWindowView::MotifMainWindowView()
    : controller(nullptr),
      mainFormWidget(nullptr),
      threshLeftBtn(nullptr),
      threshRightBtn(nullptr),
      bottomFormWidget(nullptr),
      scanModeToggleWidget(nullptr),
      overviewBtnWidget(nullptr),
      maskButtonWidgets{},
      deleteSelectedMaskBtn(nullptr),
      toggleScanModeBtn(nullptr),
      incArrowBtn(nullptr),
      decArrowBtn(nullptr),
      threshFormWidget(nullptr),
      settingsButtonWidget(nullptr),
      presetsFrameWidget(nullptr),
      preset1TextFieldWidget(nullptr),
      preset2TextFieldWidget(nullptr),
      preset1SetBtnWidget(nullptr),
      preset1RestoreBtnWidget(nullptr),
      preset2SetBtnWidget(nullptr),
      preset2RestoreBtnWidget(nullptr),
      hostBtnWidget(nullptr),
      hostValueWidget(nullptr),
      displayGlobsToggleWidget(nullptr),
      displayImagesToggleWidget(nullptr),
      numGlobsValueLabelWidget(nullptr),
      timecodeValueWidget(nullptr),
      glWidgetPart(nullptr, nullptr),
      cameraSettingsWindow(nullptr, nullptr),
      cameraEditorPart(nullptr, nullptr),
      normalToggleBackground(kUnresolvedPixel),
      globsToggleColor(kUnresolvedPixel),
      offlineToggleColor(kUnresolvedPixel),
      pendingTimerId(0) {
    createParts();
}

MotifMainWindowView::~MotifMainWindowView() { stopTimer(); }

Widget MotifMainWindowView::topLevelWidget() { return topLevelRecord; }

void MotifMainWindowView::recordTopLevel(Widget topLevel) { topLevelRecord = topLevel; }

void MotifMainWindowView::manage() { XtManageChild(mainFormWidget); }

void MotifMainWindowView::setController(MainWindowControllerInterface* newController) { controller = newController; }

void MotifMainWindowView::setMaskButtonMapped(int which, bool mapped) {
    XtSetMappedWhenManaged(maskButtonWidgets[which], mapped ? True : False);
}

void MotifMainWindowView::setMaskButtonSensitive(int which, bool sensitive) {
    XtSetSensitive(maskButtonWidgets[which], sensitive ? True : False);
}

void MotifMainWindowView::setThresholdSensitive(bool sensitive) { XtSetSensitive(threshFormWidget, sensitive ? True : False); }

void MotifMainWindowView::setOverviewSensitive(bool sensitive) {
    XtSetSensitive(overviewBtnWidget, sensitive ? True : False);
}

void MotifMainWindowView::setOverviewState(bool on) { BwSetToggleQuietly(overviewBtnWidget, on ? 1 : 0); }

void MotifMainWindowView::setScanModeState(bool on) { BwSetToggleQuietly(scanModeToggleWidget, on ? 1 : 0); }

void MotifMainWindowView::initToggleColors() {
    if (cameraToggleRow.count() == 0) {
        return;
    }
    XtVaGetValues(cameraToggleRow.toggle(0), XmNbackground, &normalToggleBackground, nullptr);
    globsToggleColor = BwStringToPixel(mainFormWidget, "light blue");
    offlineToggleColor = BwStringToPixel(mainFormWidget, "red");
}

int MotifMainWindowView::cameraCount() { return cameraToggleRow.count(); }

void MotifMainWindowView::setThresholdValue(int value) { thresholdScaleText.setValue(value, false); }

bool MotifMainWindowView::showStatus(BtExceptionHandler& status) { return BwShowStatus(status, mainFormWidget); }

int MotifMainWindowView::cameraToggleCount() { return cameraToggleRow.count(); }

void MotifMainWindowView::setCameraNames(const BtDArray<BtStr>& names) {
    if (names.size == cameraToggleRow.count()) {
        return;
    }
    cameraToggleRow.setCameras(names, onCameraToggled, this);
    for (int i = 0; i < cameraToggleRow.count(); ++i) {
        takeFocusFromTextFieldsOnClick(cameraToggleRow.toggle(i));
    }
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

void MotifMainWindowView::selectCameraToggle(int index) { cameraToggleRow.select(index); }

void MotifMainWindowView::setCameraToggleState(int index) { cameraToggleRow.setOnly(index); }

void MotifMainWindowView::setPresetsSensitive(bool sensitive) {
    XtSetSensitive(presetsFrameWidget, sensitive ? True : False);
}

void MotifMainWindowView::setSettingsSensitive(bool sensitive) {
    XtSetSensitive(settingsButtonWidget, sensitive ? True : False);
}

bool MotifMainWindowView::displayImagesState() { return BwToggleIsSet(displayImagesToggleWidget) != 0; }

void MotifMainWindowView::setDisplayImagesState(bool on) { BwSetToggleQuietly(displayImagesToggleWidget, on ? 1 : 0); }

void MotifMainWindowView::startTimer() {
    pendingTimerId = XtAppAddTimeOut(XtWidgetToApplicationContext(mainFormWidget), kUpdateIntervalMs, onTimeout, this);
}

void MotifMainWindowView::stopTimer() {
    if (pendingTimerId != 0) {
        XtRemoveTimeOut(pendingTimerId);
        pendingTimerId = 0;
    }
}

void MotifMainWindowView::setHostLabel(const BtStr& text) { BwSetLabelString(hostValueWidget, text.cStr()); }

void MotifMainWindowView::setTimecodeText(const BtStr& text) {
    BwSetLabelString(timecodeValueWidget, text.cStr());
    BwRedrawWidget(timecodeValueWidget);
}

void MotifMainWindowView::setGlobCountText(const BtStr& text) {
    BwSetLabelString(numGlobsValueLabelWidget, text.cStr());
    BwRedrawWidget(numGlobsValueLabelWidget);
}

void MotifMainWindowView::setToggleColor(int index, CameraToggleColor color) {
    Pixel pixel = normalToggleBackground;
    if (color == CameraToggleGlobs) {
        pixel = globsToggleColor;
    } else if (color == CameraToggleOffline) {
        pixel = offlineToggleColor;
    }
    Widget toggle = cameraToggleRow.toggle(index);
    XtVaSetValues(toggle, XmNbackground, pixel, XmNunselectColor, pixel, nullptr);
    BwRedrawWidget(toggle);
}

void MotifMainWindowView::processPendingEvents() {
    // A flush, not a sync: a steady tick waits for no reply of the X server, and what its requests
    // bring back is dispatched by this tick or by the event loop after it.
    XFlush(XtDisplay(mainFormWidget));
    BwProcessPendingEvents(XtWidgetToApplicationContext(mainFormWidget));
}

void MotifMainWindowView::setAutoMaskAllSensitive(bool sensitive) {
    setMaskButtonSensitive(maskButtonNumber(MaskButton::AutoMaskAll), sensitive);
}

void MotifMainWindowView::setClearAllMasksSensitive(bool sensitive) {
    setMaskButtonSensitive(maskButtonNumber(MaskButton::ClearAllMasks), sensitive);
}

void MotifMainWindowView::setAutoMaskCameraSensitive(bool sensitive) {
    setMaskButtonSensitive(maskButtonNumber(MaskButton::AutoMaskCamera), sensitive);
}

void MotifMainWindowView::setClearCameraMasksSensitive(bool sensitive) {
    setMaskButtonSensitive(maskButtonNumber(MaskButton::ClearCameraMasks), sensitive);
}
