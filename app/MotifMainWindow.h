// MotifMainWindow: the one object that ties the main window together: the Motif view, its
// controller over the camera system's roles, the user actions, the dialogs and the presets.
#pragma once

#include "app/MainWindow.h"
#include "app/MainWindowPresets.h"
#include "app/MainWindowRoles.h"
#include "app/MotifMainWindowUserActions.h"
#include "app/MotifMainWindowView.h"
#include "app/Storage.h"
#include "camerasystem/ThresholdPresets.h"
#include "toolkit/BtStr.h"

class MainWindowEditorClient;
class MainWindowMaskEditor;
class MotifMainWindowGLArea;
class MotifHostListDialog;
class MotifMainWindowFileDialogs;

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

/// The main window object. It implements the user actions that its Motif view's widgets start,
/// mostly by handing each to the controller or to one of its parts; the view is its next base,
/// the one after carries the controller. It reaches the camera system only through the roles it
/// is given, and owns the host list dialogs, the File menu's file dialogs, the threshold presets,
/// the mask editor and the camera editor's client. main makes exactly one and never destroys it;
/// the process ends through its exit procedure.
class MotifMainWindow : public MotifMainWindowUserActions, public MotifMainWindowView, public MainWindow {
public:
    /// How the window ends the process; data is what was installed with it.
    using ExitProc = void (*)(MotifMainWindow* window, void* data);

    /// Makes the controller over roles, this window as its view and storage (both of which
    /// outlive the window); then the dialogs without widgets, the host list, the presets (per
    /// machine exactly when ORVIK_ACQUIRE_HOSTS_NEW_FORMAT is "yes", keyed by this machine's host
    /// name), the GL area and an idle mask editor. The view's busy cursor observes the roles'
    /// blocking calls while the window lives. Creates no widget.
    MotifMainWindow(Storage* storage, MainWindowRoles& roles);
    ~MotifMainWindow() override;

    /// The host list dialog over the main form.
    void openHostList() override;
    /// The host list dialog's OK.
    void connectToSelectedHost();

    // The user actions.
    void openThresholds() override;
    void saveThresholdsAs() override;
    void clearAllRectangularMasks() override;
    void importRectangularMasks() override;
    void exportRectangularMasks() override;
    /// Removes the update timer, saves the acquisition hosts when there are any, shows what is
    /// pending, closes every host socket and calls the exit procedure ("No exit proc\n" on the
    /// error stream without one).
    void exitMainWindow() override;
    void resetView() override;
    void overviewToggled() override;
    void runCalibrate() override;
    void runAcquire() override;
    void openCameraEditor() override;
    void toggleScanMode() override;
    void deleteSelectedMask() override;
    void cameraToggleActivated(Widget button) override;
    void previousCamera() override;
    void nextCamera() override;
    void thresholdUp() override;
    void thresholdDown() override;
    void thresholdEdited() override;
    void showVersion() override;
    void showChanges() override;
    void autoMaskAll(bool prune) override;
    void autoMaskCamera(bool prune) override;
    void clearAllMasks() override;
    void clearCameraMasks() override;
    void readGamma() override;
    void initDisplayGlobs() override;
    void disableLeftRightKeys() override;
    void enableLeftRightKeys() override;
    void setPreset1() override;
    void setPreset2() override;
    void restorePreset1() override;
    void restorePreset2() override;
    void glInit() override;
    void glResize() override;
    void glExpose() override;
    void glInput(XEvent* event) override;
    void glPointerEvent() override;
    void hostButtonPressed() override;
    void displayGlobsToggled() override;
    void displayImagesToggled() override;
    void timerTick() override;

    // The window's own operations.

    /// Reads the presets file of the configuration directory and shows the preset names; an
    /// unreadable file leaves "Error reading presets.  Setting to default values." on the
    /// process-wide status, and empty presets are named "Preset 1" and "Preset 2".
    void readPresets() override;
    /// The controller's disconnect.
    virtual void disconnect();
    virtual MainWindowController& controller();

    /// Run once, when the window is first visible: the presets, then the controller's start (which
    /// loads the acquisition hosts and connects, or opens the host list).
    void start();
    /// The host text of the command line becomes the controller's.
    void setCommandLineHost(const BtStr& text);
    /// The window manager's close request on shell calls exitMainWindow.
    void installDeleteWindowHandler(Widget shell);
    /// Installs the exit procedure and its data.
    void setExitProc(ExitProc proc, void* data);
    /// Presses camera's toggle unless it is set already (the controller then selects it), turns
    /// the overview off without notification, and brings the mask buttons up to date. Nothing for
    /// a camera without a toggle.
    void selectCamera(int camera);
    const ThresholdPresets& presets() const { return thresholdPresets; }

private:
    /// The camera system's roles.
    MainWindowRoles& adapter;
    ThresholdPresets thresholdPresets;
    MotifMainWindowPart<MainWindowEditorClient> editorClientPart;
    /// The host list and host entry dialogs.
    MotifMainWindowPart<MotifHostListDialog> hostListPart;
    /// The Set and Restore rules over the presets.
    MainWindowPresets presetRules;
    /// The File menu's thresholds and masks files.
    MotifMainWindowPart<MotifMainWindowFileDialogs> fileDialogs;
    /// The GL area's colormap, projection and drawing.
    MotifMainWindowPart<MotifMainWindowGLArea> glArea;
    /// The GL area's pointer events and the mask buttons.
    MotifMainWindowPart<MainWindowMaskEditor> maskEditor;
    ExitProc exitProc;
    void* exitData;

    /// The mask editor's way to open a camera clicked in the overview.
    static void openClickedCamera(void* window, int camera);
};
