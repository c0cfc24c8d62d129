// MotifMainWindowView: the Motif side of the main window: its parts (menu bar, hot keys, bottom
// panel, GL area, dialogs) and the display operations the controller drives it through.
#pragma once

#include <memory>
#include <utility>

#include "app/CameraSettingsWindow.h"
#include "app/MainWindowControllerInterface.h"
#include "app/MainWindowScreenRoom.h"
#include "app/MainWindowView.h"
#include "app/MotifMainWindowBottomPanel.h"
#include "app/MotifMainWindowBusyCursor.h"
#include "app/MotifMainWindowHotKeys.h"
#include "app/MotifMainWindowMenuBar.h"
#include "app/MotifMainWindowUserActions.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtStr.h"

class BgwGLWidget;
class MotifCameraEditorDialog;
class MotifCameraSettingsWindow;

// X headers last (see widgets/BwX11.h).
#include "widgets/BwDeferredStatus.h"
#include "widgets/BwXt.h"

/// Owns an object of a class that is complete only where it is made; the deleter comes with it.
template <class T>
using MotifMainWindowPart = std::unique_ptr<T, void (*)(T*)>;

/// A new T made from the arguments, with its deleter; called where T is complete.
template <class T, class... Args>
MotifMainWindowPart<T> makeMotifMainWindowPart(Args&&... args) {
    return MotifMainWindowPart<T>(new T(std::forward<Args>(args)...), [](T* part) { delete part; });
}

/// Builds the main window's widgets once, from its parts, and owns the dialogs that open from
/// the window. Every widget callback, accelerator and hot key calls exactly one operation: a user
/// action, or (the Settings button, the Scan Mode toggle and the camera toggles) the controller.
/// The view decides nothing itself.
class MotifMainWindowView : public MainWindowView {
public:
    /// Creates no widget: every handle and the controller are null, the toggle colours
    /// unresolved and no timer pending. The widgets call actions, which outlive the view.
    explicit MotifMainWindowView(MotifMainWindowUserActions& actions);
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
    void showStatusLater(BtExceptionHandler& status) override;
    int cameraToggleCount() override;
    /// Fits the window to its screen again once the toggles are rebuilt.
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

    /// Builds the whole tree under the top-level shell, the main form named name: the menu bar,
    /// the bottom panel and the GL area between them; then the user actions readGamma and
    /// initDisplayGlobs, and the controller's showAllCamerasScanning.
    void createMainWindowWidgets(Widget topLevel, const char* name);
    /// Manages the main form.
    void manage();
    /// Realises the top-level shell, asking for no position but the operator's, fits the window
    /// to the room the window manager leaves on the screen, with the frame it tells before mapping
    /// (MotifMainWindowScreenFit), then maps the shell. A frame the window manager tells later
    /// fits the window again, shrinking it only.
    void realizeFitted();

    /// The top-level shell the last createMainWindowWidgets was given; null before.
    static Widget topLevelWidget();

    // The parts the main window reaches.
    Widget mainForm() const { return mainFormWidget; }
    MotifMainWindowMenuBar& menuBar() { return menus; }
    MotifMainWindowHotKeys& hotKeys() { return keys; }
    MotifMainWindowBottomPanel& bottomPanel() { return panel; }
    MotifMainWindowBusyCursor& busyCursor() { return busy; }
    /// Its widgets are made with the tree.
    BgwGLWidget& glWidget() const { return *glWidgetPart; }
    MotifCameraEditorDialog& cameraEditor() { return *cameraEditorPart; }
    /// The camera editor, once made, no longer reaches its client (which its owner is about to
    /// destroy before the view's parts go).
    void releaseCameraEditorClient();
    /// 0 while no update timeout is pending.
    XtIntervalId timerId() const { return pendingTimerId; }

private:
    MotifMainWindowUserActions& actions;
    MainWindowControllerInterface* controller = nullptr;
    Widget mainFormWidget = nullptr;
    MotifMainWindowHotKeys keys;
    MotifMainWindowMenuBar menus;
    MotifMainWindowBottomPanel panel;
    /// The camera view; its widgets are made with the tree.
    MotifMainWindowPart<BgwGLWidget> glWidgetPart;
    MotifMainWindowBusyCursor busy;
    /// Their widgets are made on first use.
    MotifMainWindowPart<MotifCameraSettingsWindow> cameraSettingsWindow;
    MotifMainWindowPart<MotifCameraEditorDialog> cameraEditorPart;
    /// The pending update timeout; 0 when none.
    XtIntervalId pendingTimerId = 0;
    /// What showStatusLater was given and has not shown yet.
    BwDeferredStatus laterStatus;
    /// The GL area's first size, from "defaultImageWidth" and "defaultImageHeight".
    int firstGLWidth = 0;
    int firstGLHeight = 0;
    /// The lines of the host label as last set.
    int hostLabelLines = 1;
    /// Set once the shell is mapped, with the frame its place was fitted to since.
    bool placed = false;
    MainWindowFrameExtents placedFrame;

    static void recordTopLevel(Widget topLevel);
    static void onTimeout(XtPointer clientData, XtIntervalId* id);
    static void onShellProperty(Widget shell, XtPointer clientData, XEvent* event, Boolean* dispatch);
    void fitToScreen();
    /// The GL view in its form.
    void createGLWidget(Widget glWidgetForm);
};
