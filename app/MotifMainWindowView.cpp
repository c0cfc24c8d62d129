// MotifMainWindowView: the main window's tree built from its parts, the display operations
// through which the controller shows the program's state in them, and the update timer.
#include "app/MotifMainWindowView.h"

#include "app/MotifMainWindowScreenFit.h"
#include "graphics/BgwGLWidget.h"
#include "widgets/BwArgList.h"
#include "widgets/BwCreateWidget.h"
#include "widgets/BwEvents.h"
#include "widgets/BwShowStatus.h"
#include "widgets/BwWidgetUtils.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

namespace {

/// The main window's title.
constexpr const char* kWindowTitle = "Orvik Lumarin Rigvista";
/// Milliseconds between two update ticks.
constexpr unsigned long kUpdateIntervalMs = 10;

Widget topLevelRecord = nullptr;

}  // namespace

void MotifMainWindowView::onTimeout(XtPointer clientData, XtIntervalId*) {
    MotifMainWindowView* view = static_cast<MotifMainWindowView*>(clientData);
    // The id is spent once its timeout has fired: removing it later could remove another timeout.
    view->pendingTimerId = 0;
    view->actions.timerTick();
}

MotifMainWindowView::~MotifMainWindowView() { stopTimer(); }

Widget MotifMainWindowView::topLevelWidget() { return topLevelRecord; }

void MotifMainWindowView::recordTopLevel(Widget topLevel) { topLevelRecord = topLevel; }

void MotifMainWindowView::createMainWindowWidgets(Widget topLevel, const char* name) {
    recordTopLevel(topLevel);
    mainFormWidget = BwCreateWidget(XmCreateForm, topLevel, name);
    BwSetDialogTitle(mainFormWidget, kWindowTitle);
    busy.setWindow(mainFormWidget);

    Widget menuBar = menus.create(mainFormWidget);
    Widget bottomForm = panel.create(mainFormWidget, MotifMainWindowLayout::kWindowMargin);

    BwArgList glFormArgs("shadowThickness", static_cast<XtArgVal>(4), "shadowType", static_cast<XtArgVal>(XmSHADOW_IN),
                         nullptr);
    glFormArgs.attachFormOffset("LR", MotifMainWindowLayout::kWindowMargin);
    glFormArgs.attachWidgetOffset("T", menuBar, MotifMainWindowLayout::kWindowMargin);
    glFormArgs.attachWidgetOffset("B", bottomForm, MotifMainWindowLayout::kGLGap);
    Widget glWidgetForm = BwCreateWidget(XmCreateForm, mainFormWidget, "glWidgetForm", glFormArgs);
    createGLWidget(glWidgetForm);
    XtManageChild(glWidgetForm);

    actions.readGamma();
    actions.initDisplayGlobs();
    if (controller != nullptr) {
        controller->showAllCamerasScanning();
    }
}

void MotifMainWindowView::manage() { XtManageChild(mainFormWidget); }

void MotifMainWindowView::realizeFitted() {
    Widget shell = XtParent(mainFormWidget);
    XtSetMappedWhenManaged(shell, False);
    MotifMainWindowScreenFit::askNoPosition(shell);
    XtAddEventHandler(shell, PropertyChangeMask, False, onShellProperty, this);
    XtRealizeWidget(shell);
    // Fitted to the frame the window manager will put around the window, where it tells it
    // before the window is placed.
    MotifMainWindowScreenFit::requestFrameExtents(shell);
    fitToScreen();
    placedFrame = MainWindowScreenRoom(MotifMainWindowScreenFit::readScreenFacts(shell)).frame();
    placed = true;
    XtSetMappedWhenManaged(shell, True);
    XtMapWidget(shell);
}

void MotifMainWindowView::onShellProperty(Widget shell, XtPointer clientData, XEvent* event, Boolean*) {
    if (MotifMainWindowScreenFit::isFrameExtentsChange(shell, *event)) {
        static_cast<MotifMainWindowView*>(clientData)->fitToScreen();
    }
}

void MotifMainWindowView::fitToScreen() {
    if (mainFormWidget == nullptr) {
        return;
    }
    MainWindowScreenFacts facts = MotifMainWindowScreenFit::readScreenFacts(XtParent(mainFormWidget));
    if (placed) {
        // The window manager has placed the window for the frame it was fitted to: a frame told
        // only now may shrink the window, never grow it past the place it was given.
        facts.frame = widerFrame(placedFrame, MainWindowScreenRoom(facts).frame());
        facts.frameTold = true;
        placedFrame = facts.frame;
    }
    const MotifMainWindowScreenFit fit(mainFormWidget, XtNameToWidget(mainFormWidget, "bottomForm"),
                                       panel.presets().frame(), panel.cameraToggles(), glWidgetPart->normal.widget,
                                       firstGLWidth, firstGLHeight);
    fit.fit(MainWindowScreenRoom(facts));
}

void MotifMainWindowView::setController(MainWindowControllerInterface* newController) {
    controller = newController;
    panel.setController(newController);
}

void MotifMainWindowView::setMaskButtonMapped(int which, bool mapped) { panel.setMaskButtonMapped(which, mapped); }

void MotifMainWindowView::setMaskButtonSensitive(int which, bool sensitive) {
    panel.setMaskButtonSensitive(which, sensitive);
}

void MotifMainWindowView::setThresholdSensitive(bool sensitive) { panel.setThresholdSensitive(sensitive); }

void MotifMainWindowView::setOverviewSensitive(bool sensitive) { menus.setOverviewSensitive(sensitive); }

void MotifMainWindowView::setOverviewState(bool on) { menus.setOverviewState(on); }

void MotifMainWindowView::setScanModeState(bool on) { panel.setScanModeState(on); }

void MotifMainWindowView::initToggleColors() { panel.initToggleColors(); }

int MotifMainWindowView::cameraCount() { return panel.cameraToggles().count(); }

void MotifMainWindowView::setThresholdValue(int value) { panel.setThresholdValue(value); }

bool MotifMainWindowView::showStatus(BtExceptionHandler& status) { return BwShowStatus(status, mainFormWidget); }

void MotifMainWindowView::showStatusLater(BtExceptionHandler& status) { laterStatus.post(status, mainFormWidget); }

int MotifMainWindowView::cameraToggleCount() { return panel.cameraToggles().count(); }

void MotifMainWindowView::setCameraNames(const BtDArray<BtStr>& names) {
    bool rebuilt = false;
    {
        // The new toggles ask for room before the fit makes it.
        const MotifMainWindowScreenFit::SizeHold hold(XtParent(mainFormWidget));
        rebuilt = panel.setCameraNames(names);
    }
    if (!rebuilt) {
        return;
    }
    if (controller != nullptr) {
        controller->setCameraCount(names.size);
    }
    fitToScreen();
}

void MotifMainWindowView::selectCameraToggle(int index) { panel.cameraToggles().select(index); }

void MotifMainWindowView::setCameraToggleState(int index) { panel.cameraToggles().setOnly(index); }

void MotifMainWindowView::setPresetsSensitive(bool sensitive) { panel.presets().setSensitive(sensitive); }

void MotifMainWindowView::setSettingsSensitive(bool sensitive) { panel.setSettingsSensitive(sensitive); }

bool MotifMainWindowView::displayImagesState() { return panel.displayImagesState(); }

void MotifMainWindowView::setDisplayImagesState(bool on) { panel.setDisplayImagesState(on); }

void MotifMainWindowView::startTimer() {
    pendingTimerId = XtAppAddTimeOut(XtWidgetToApplicationContext(mainFormWidget), kUpdateIntervalMs, onTimeout, this);
}

void MotifMainWindowView::stopTimer() {
    if (pendingTimerId != 0) {
        XtRemoveTimeOut(pendingTimerId);
        pendingTimerId = 0;
    }
}

void MotifMainWindowView::setHostLabel(const BtStr& text) {
    {
        // A label of more lines asks for room before the fit makes it.
        const MotifMainWindowScreenFit::SizeHold hold(XtParent(mainFormWidget));
        panel.setHostLabel(text);
    }
    // Another number of lines changes the bottom panel's height, which the window's fit allows for.
    const int lines = 1 + text.count('\n');
    if (lines != hostLabelLines) {
        hostLabelLines = lines;
        fitToScreen();
    }
}

void MotifMainWindowView::setTimecodeText(const BtStr& text) { panel.setTimecodeText(text); }

void MotifMainWindowView::setGlobCountText(const BtStr& text) { panel.setGlobCountText(text); }

void MotifMainWindowView::setToggleColor(int index, CameraToggleColor color) { panel.setToggleColor(index, color); }

void MotifMainWindowView::processPendingEvents() {
    // A flush, not a sync: a steady tick waits for no reply of the X server, and what its requests
    // bring back is dispatched by this tick or by the event loop after it.
    XFlush(XtDisplay(mainFormWidget));
    // No timer runs here: the next tick, set already, would run inside this one's pump, and
    // what it reported would wait until every tick around it was over.
    BwProcessPendingInput(XtWidgetToApplicationContext(mainFormWidget));
    // Ticks that take longer than their interval run back to back, and the look for a free moment
    // would always fall inside one of them: what the update reported is shown here, after the
    // tick's work and with the next tick already set, so the box's wait keeps the picture going.
    laterStatus.showIfFree();
}
