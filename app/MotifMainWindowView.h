// MotifMainWindowView: the Motif side of the main window: its widget tree, menus, hot keys and the
// display operations the controller drives it through.
#pragma once

#include <memory>
#include <utility>

#include "app/CameraSettingsWindow.h"
#include "app/MainWindowControllerInterface.h"
#include "app/MainWindowMaskButtons.h"
#include "app/MainWindowView.h"
#include "app/MotifCameraToggles.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtStr.h"
#include "widgets/BwArgList.h"
#include "widgets/BwAutoRepeat.h"
#include "widgets/BwScaleText.h"
#include "widgets/BwSpacedForm.h"

class BgwGLWidget;
class MotifCameraEditorDialog;
class MotifCameraSettingsWindow;

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

/// Owns an object of a class that is complete only where it is made; the deleter comes with it.
template <class T>
using MotifMainWindowPart = std::unique_ptr<T, void (*)(T*)>;

/// A new T made from the arguments, with its deleter; called where T is complete.
template <class T, class... Args>
MotifMainWindowPart<T> makeMotifMainWindowPart(Args&&... args) {
    return MotifMainWindowPart<T>(new T(std::forward<Args>(args)...), [](T* part) { delete part; });
}

/// Builds the main window's widgets once and owns their handles and the dialogs that open from
/// the window. Every widget callback, accelerator and hot key calls exactly one operation: a
/// display operation implemented here, a user action that the derived main window implements, or
/// (the Settings button, the Scan Mode toggle and the camera toggles) the controller. The view
/// decides nothing itself.
class MotifMainWindowView : public MainWindowView {
public:
    /// Creates no widget: every handle and the controller are null, the toggle colours
    /// unresolved and no timer pending.
    MotifMainWindowView();
    virtual ~MotifMainWindowView();
    MotifMainWindowView(const MotifMainWindowView&) = delete;
    MotifMainWindowView& operator=(const MotifMainWindowView&) = delete;

    // Display operations of the controller's interface.
    void setController(MainWindowControllerInterface* controller) override;
    /// which: a MaskButton's number.
    void setMaskButtonMapped(int which, bool mapped) override;
    void setMaskButtonSensitive(int which, bool sensitive) override;
    bool isSettingsWindowCreated() override;
    /// Creates the dialog "settingsWindow" over settingsButton; does not show it.
    void openSettingsWindow(CameraSettingsWindow::Client* client) override;
    void setThresholdSensitive(bool sensitive) override;
    void setOverviewSensitive(bool sensitive) override;
    void setOverviewState(bool on) override;
    void setScanModeState(bool on) override;
    /// Nothing while there is no camera toggle.
    void initToggleColors() override;
    CameraSettingsWindow* settingsWindow() override;
    int cameraCount() override;
    void setThresholdValue(int value) override;
    bool showStatus(BtExceptionHandler& status) override;
    int cameraToggleCount() override;
    void setCameraNames(const BtDArray<BtStr>& names) override;
    void selectCameraToggle(int index) override;
    void setCameraToggleState(int index) override;
    void setPresetsSensitive(bool sensitive) override;
    void setSettingsSensitive(bool sensitive) override;
    bool displayImagesState() override;
    void setDisplayImagesState(bool on) override;
    /// Arms a one-shot 10 ms timeout whose expiry calls timerTick.
    void startTimer() override;
    /// Removes the pending timeout; nothing when none is pending.
    void stopTimer() override;
    void setHostLabel(const BtStr& text) override;
    void setTimecodeText(const BtStr& text) override;
    void setGlobCountText(const BtStr& text) override;
    void setToggleColor(int index, CameraToggleColor color) override;
    void redraw() override;
    void processPendingEvents() override;

    // User actions, implemented by the main window.
    virtual void connectToSelectedHost() = 0;
    /// Whether the host list dialog is up.
    virtual bool isHostListShown() = 0;
    virtual void openThresholds() = 0;
    virtual void saveThresholdsAs() = 0;
    virtual void clearAllRectangularMasks() = 0;
    virtual void importRectangularMasks() = 0;
    virtual void exportRectangularMasks() = 0;
    virtual void exitMainWindow() = 0;
    virtual void resetView() = 0;
    virtual void overviewToggled() = 0;
    virtual void runCalibrate() = 0;
    virtual void runAcquire() = 0;
    virtual void openCameraEditor() = 0;
    virtual void toggleScanMode() = 0;
    virtual void deleteSelectedMask() = 0;
    /// One of the F1 to F12 buttons of the hidden camera menu; its "userData" is the camera.
    virtual void cameraToggleActivated(Widget button) = 0;
    virtual void previousCamera() = 0;
    virtual void nextCamera() = 0;
    virtual void thresholdUp() = 0;
    virtual void thresholdDown() = 0;
    virtual void thresholdEdited() = 0;
    virtual void showVersion() = 0;
    virtual void showChanges() = 0;
    virtual void autoMaskAll(bool prune) = 0;
    virtual void autoMaskCamera(bool prune) = 0;
    virtual void clearAllMasks() = 0;
    virtual void clearCameraMasks() = 0;
    virtual void readGamma() = 0;
    virtual void initDisplayGlobs() = 0;
    /// A text field gained the keyboard focus.
    virtual void disableLeftRightKeys() = 0;
    /// A text field lost the keyboard focus.
    virtual void enableLeftRightKeys() = 0;
    virtual void setPreset1() = 0;
    virtual void setPreset2() = 0;
    virtual void restorePreset1() = 0;
    virtual void restorePreset2() = 0;
    /// The GL widget's context was created.
    virtual void glInit() = 0;
    /// The GL area's projection is set: at GL set-up and after every resize.
    virtual void glResize() = 0;
    /// Every redraw of the GL area.
    virtual void glExpose() = 0;
    /// An input event of the GL area.
    virtual void glInput(XEvent* event) = 0;
    /// The pointer left the GL area.
    virtual void glPointerEvent() = 0;
    virtual void hostButtonPressed() = 0;
    virtual void displayGlobsToggled() = 0;
    virtual void displayImagesToggled() = 0;
    /// The update timeout expired.
    virtual void timerTick() = 0;
    virtual void setAutoMaskAllSensitive(bool sensitive);
    virtual void setClearAllMasksSensitive(bool sensitive);
    virtual void setAutoMaskCameraSensitive(bool sensitive);
    virtual void setClearCameraMasksSensitive(bool sensitive);

    /// Builds the whole tree under the top-level shell, the main form named name; ends with the
    /// controller's showAllCamerasScanning.
    void createMainWindowWidgets(Widget topLevel, const char* name);
    /// Manages the main form.
    void manage();
    /// Realises the top-level shell, fits the window to the screen, then maps the shell.
    void realizeFitted();
    /// Fits the window to its screen: the columns of the bottom panel that do not fit side by side
    /// into the screen's width wrap into bands below each other (placeBottomColumns), and the GL
    /// area gives way from its first size to what the screen leaves, down to kMinimumGLWidth and a
    /// height of a quarter of the screen's (at least kMinimumGLHeight); the shell's minimum size
    /// becomes the one at which every control of the bottom panel shows whole, with the smallest
    /// GL area. Nothing happens before the main form is realised.
    void fitToScreen();
    /// Binds "<Key>BackSpace" to deleteSelectedMaskBtn, or removes its accelerator.
    void setDeleteMaskKeyEnabled(bool enabled);
    /// Binds the Space key to the "Toggle Scan Mode" entry, or removes its accelerator.
    void setScanModeKeyEnabled(bool enabled);
    /// Left, Right, BackSpace and Space as hot keys (true), or left to the text field that has
    /// the focus (false).
    void setTextFieldKeysEnabled(bool enabled);
    /// FocusIn on the widget calls disableLeftRightKeys, FocusOut enableLeftRightKeys: the field's
    /// own focus changes, not those of the window under the pointer or of a hot key's grab.
    void addTextFieldFocusHandler(Widget textField);
    /// Return in the text field, after its own activate callbacks, moves the keyboard focus to
    /// the GL area.
    void leaveTextFieldOnReturn(Widget textField);
    /// A button press on the widget moves the keyboard focus to the GL area, out of a text field.
    void takeFocusFromTextFieldsOnClick(Widget widget);
    /// Moves the keyboard focus to the GL area, or to the next tab group when the area takes
    /// none.
    void focusGLArea();
    /// A menu separator "separator" with the extra arguments.
    Widget createMenuSeparator(Widget menu, const BwArgList& args);

    /// The top-level shell the last createMainWindowWidgets was given; null before.
    static Widget topLevelWidget();

    /// The gaps of the main form: around the GL area and the bottom panel, and between them.
    static constexpr int kWindowMargin = 15;
    static constexpr int kGLGap = 10;
    /// The GL widget's distance from the edges of its form.
    static constexpr int kGLInset = 4;
    /// The smallest GL area fitToScreen leaves.
    static constexpr int kMinimumGLWidth = 160;
    static constexpr int kMinimumGLHeight = 120;

    // The widgets and parts that the main window and its tests reach.
    Widget mainForm() const { return mainFormWidget; }
    Widget bottomForm() const { return bottomFormWidget; }
    Widget scanModeToggle() const { return scanModeToggleWidget; }
    Widget overviewBtn() const { return overviewBtnWidget; }
    /// which: a MaskButton's number.
    Widget maskButtons(int which) const { return maskButtonWidgets[which]; }
    Widget threshForm() const { return threshFormWidget; }
    Widget settingsButton() const { return settingsButtonWidget; }
    Widget preset1TextField() const { return preset1TextFieldWidget; }
    Widget preset2TextField() const { return preset2TextFieldWidget; }
    Widget preset1SetBtn() const { return preset1SetBtnWidget; }
    Widget preset1RestoreBtn() const { return preset1RestoreBtnWidget; }
    Widget preset2SetBtn() const { return preset2SetBtnWidget; }
    Widget preset2RestoreBtn() const { return preset2RestoreBtnWidget; }
    Widget hostBtn() const { return hostBtnWidget; }
    Widget hostValue() const { return hostValueWidget; }
    Widget displayGlobsToggle() const { return displayGlobsToggleWidget; }
    Widget displayImagesToggle() const { return displayImagesToggleWidget; }
    Widget timecodeValue() const { return timecodeValueWidget; }
    Widget presetsFrame() const { return presetsFrameWidget; }
    Widget numGlobsValueLabel() const { return numGlobsValueLabelWidget; }
    /// The toggles' normal background; all bits set until resolved.
    Pixel normalToggleColor() const { return normalToggleBackground; }
    MotifCameraToggles& cameraToggles() { return cameraToggleRow; }
    const MotifCameraToggles& cameraToggles() const { return cameraToggleRow; }
    const BwScaleText& thresholdScale() const { return thresholdScaleText; }
    /// Null before the tree is made.
    BgwGLWidget* glWidget() const { return glWidgetPart.get(); }
    MotifCameraEditorDialog& cameraEditor() { return *cameraEditorPart; }
    /// The camera editor, once made, no longer reaches its client (which its owner is about to
    /// destroy before the view's parts go).
    void releaseCameraEditorClient();
    /// 0 while no update timeout is pending.
    XtIntervalId timerId() const { return pendingTimerId; }

private:
    MainWindowControllerInterface* controller;
    Widget mainFormWidget;
    /// Hidden hot-key buttons of the Left and Right accelerators.
    Widget threshLeftBtn;
    Widget threshRightBtn;
    Widget bottomFormWidget;
    Widget scanModeToggleWidget;
    /// The View menu's "Overview" toggle.
    Widget overviewBtnWidget;
    /// By MaskButton number.
    Widget maskButtonWidgets[kMaskButtonCount];
    /// The Hot Keys entry that carries the BackSpace accelerator.
    Widget deleteSelectedMaskBtn;
    /// The Hot Keys entry that carries the Space accelerator.
    Widget toggleScanModeBtn;
    Widget incArrowBtn;
    Widget decArrowBtn;
    Widget threshFormWidget;
    /// Also the parent of the camera settings dialog.
    Widget settingsButtonWidget;
    Widget presetsFrameWidget;
    Widget preset1TextFieldWidget;
    Widget preset2TextFieldWidget;
    Widget preset1SetBtnWidget;
    Widget preset1RestoreBtnWidget;
    Widget preset2SetBtnWidget;
    Widget preset2RestoreBtnWidget;
    Widget hostBtnWidget;
    Widget hostValueWidget;
    Widget displayGlobsToggleWidget;
    Widget displayImagesToggleWidget;
    Widget numGlobsValueLabelWidget;
    Widget timecodeValueWidget;
    MotifCameraToggles cameraToggleRow;
    /// "Threshold:", BhDovraProtocol::kMinThreshold to kMaxThreshold.
    BwScaleText thresholdScaleText;
    BwAutoRepeatState incRepeat;
    BwAutoRepeatState decRepeat;
    /// "middleSB", holding the presets frame.
    BwSpacedForm middleSpacedForm;
    /// The camera view; made with the tree.
    MotifMainWindowPart<BgwGLWidget> glWidgetPart;
    /// Their widgets are made on first use.
    MotifMainWindowPart<MotifCameraSettingsWindow> cameraSettingsWindow;
    MotifMainWindowPart<MotifCameraEditorDialog> cameraEditorPart;
    /// The toggles' normal background, "light blue" and "red"; all bits set until resolved.
    Pixel normalToggleBackground;
    Pixel globsToggleColor;
    Pixel offlineToggleColor;
    /// The pending update timeout; 0 when none.
    XtIntervalId pendingTimerId;
    /// How many blocking calls are open.
    int busyDepth = 0;
    /// The GL area's first size, from "defaultImageWidth" and "defaultImageHeight".
    int firstGLWidth = 0;
    int firstGLHeight = 0;

protected:
    /// From the outermost begin to its matching end, around an operation that blocks the event
    /// loop, the watch cursor stands over every window of the program. The outermost begin first
    /// draws what waits to be exposed, the GL area included, so that the windows are whole while
    /// the loop is blocked; its end brings the normal cursor back, whatever the operation did
    /// meanwhile.
    void beginBusy();
    void endBusy();

private:
    static void recordTopLevel(Widget topLevel);
    static void onTimeout(XtPointer clientData, XtIntervalId* id);
    static void onCameraToggled(Widget toggle, XtPointer clientData, XtPointer callData);
    static void onScanModeToggled(Widget toggle, XtPointer clientData, XtPointer callData);
    static void onSettingsButton(Widget button, XtPointer clientData, XtPointer callData);
    static void onCameraHotKey(Widget button, XtPointer clientData, XtPointer callData);
    static void onThresholdEdited(BuScaleText* scale, void* data);
    static void onTextFieldFocus(Widget textField, XtPointer clientData, XEvent* event, Boolean* goOn);
    static void onTextFieldReturn(Widget textField, XtPointer clientData, XtPointer callData);
    static void onClickOutsideTextFields(Widget widget, XtPointer clientData, XEvent* event, Boolean* goOn);
    /// The objects of the dialogs and the GL view, before any widget exists.
    void createParts();
    void createMenus(Widget menuBar);
    /// The hidden cascade whose entries carry the camera and threshold hot keys.
    void createCameraMenu(Widget menuBar);
    void createLeftColumn();
    void createRightColumn();
    void createMiddleColumn(Widget leftForm, Widget rightForm);
    void createPresetRow(Widget presetsForm, int number, Widget above);
    /// Places the bottom panel's left, middle and right columns side by side, or wrapped into
    /// bands below each other where they do not fit into available pixels together
    /// (MainWindowPanelBands); the tallest column of a band gives it its height.
    void placeBottomColumns(int available);
    /// The GL view in its form.
    void createGLWidget(Widget glWidgetForm);
};
