// MainWindowController: the toolkit-neutral logic of the main window: connecting, the update cycle, selection and modes.
#pragma once

#include "app/CameraSettingsWindow.h"
#include "app/CameraSystemInterface.h"
#include "app/MainWindowAcquireHosts.h"
#include "app/MainWindowControllerInterface.h"
#include "app/MainWindowHostLabel.h"
#include "app/MainWindowViewInterface.h"
#include "app/Storage.h"
#include "camerasystem/CameraSettingChangedHandlerInterface.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtDLList.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtNullable.h"
#include "toolkit/BtStr.h"
#include "toolkit/BtTimecode.h"

/// Owns the acquisition-host list (MainWindowAcquireHosts), connects the camera system, runs the update cycle that brings
/// the hosts' data to the view, and decides the camera selection, the threshold controls, the
/// mask buttons and the modes. It reaches the camera system and the view only through their
/// interfaces, neither of which it owns. Problems are collected on the process-wide handler and
/// shown through the view.
class MainWindowController final : public MainWindowControllerInterface {
public:
    /// Ends by attaching itself to the view.
    MainWindowController(CameraSystemInterface* cameraSystem, MainWindowViewInterface* view, Storage* storage);
    /// Detaches itself from the view.
    ~MainWindowController();
    MainWindowController(const MainWindowController&) = delete;
    MainWindowController& operator=(const MainWindowController&) = delete;

    /// The selected camera, from 1; null while no camera is selected.
    BtNullable<int> selectedCamera() const { return selection; }

    void showCameraSettings() override;
    void updateMaskButtons() override;
    void cameraToggled(bool set, int camera) override;
    void setOverview(bool on) override;
    void setScanMode(bool on) override;
    void displayImagesToggled() override;
    /// One colour kind per toggle, all "no globs".
    void setCameraCount(int count) override;
    /// Scan mode with the overview on and live images off, recorded before any connection.
    void showAllCamerasScanning() override;

    /// Loads the acquisition hosts and connects: to the command-line host, or to the only host
    /// of the list; otherwise the host list opens.
    void start();
    /// Ends the connection; the pending tick then ends the cycle. A switch of mode then only records
    /// the mode.
    void disconnect();
    /// Ends the connection, then saves the acquisition-host list when the connection has hosts:
    /// before a sibling program starts and as the program ends.
    void disconnectSavingHosts();
    /// Stops the update cycle, closes every socket of the connection and lets its hosts go; the
    /// host label still names them, followed by " [not connected]". Cancel in the host list, and
    /// the last step before the program ends.
    void closeHosts();
    /// One step of the update cycle; re-arms the timer while the connection lasts.
    void tick();
    /// The camera editor's apply: the host's default cameras become cameras, then the current
    /// connection's hosts are connected again.
    void applyConfiguredCameras(const BtDArray<BtStr>& cameras, BtExceptionHandler& status);

    /// What the F-key of a camera does.
    enum class CameraKey {
        /// The camera becomes the selection.
        Select,
        /// Nothing: the camera is selected already, or is no camera.
        Ignore,
        /// The bell rings: the connection or the toggles have no such camera.
        Bell,
    };
    /// The F-key of camera (from 1) with toggleCount camera toggles shown.
    CameraKey cameraKeyPressed(int camera, int toggleCount);
    /// The camera step (-1 or +1) away from the selection among toggleCount toggles: the last
    /// before the first and the first after the last; null with no selection or no toggles.
    BtNullable<int> steppedCamera(int step, int toggleCount) const;
    /// The threshold shown moved by step (+1 or -1): the view shows it and the selected camera
    /// gets it; nothing when it would leave BhDovraProtocol::kMinThreshold to kMaxThreshold, or
    /// while the threshold cannot be edited (no connection, no camera selected, ...).
    void stepThreshold(int shown, int step);
    /// The threshold control was set to value: the selected camera gets it. While the threshold
    /// cannot be edited nothing is sent and the control shows the selected camera's threshold again.
    void thresholdEdited(int value);
    /// Why the camera editor cannot open now; null when it can.
    const char* cameraEditorRefusal();
    /// Why the cameras cannot be auto-masked all at once now; null when they can.
    const char* autoMaskAllRefusal();
    /// Why one camera's masks cannot be auto-masked or any masks cleared now; null when they can.
    const char* maskRefusal();

    /// How a connect from the host list ended.
    enum class HostListConnect {
        /// The hosts could not be connected: the reasons are on the process-wide status.
        ConnectFailed,
        /// The connection's start failed and was shown.
        StartFailed,
        Connected,
    };
    /// Ends the connection and connects to entries[index] (index from 0), the host list as the
    /// operator edited it; once the connection runs, entries become the acquisition-host list
    /// with that entry current (the refused command-line text, when the list had offered it,
    /// left out), the list is saved and the host label follows.
    HostListConnect connectToHostListEntry(const BtDLList<BtStr>& entries, int index);
    /// Writes the acquisition-host list to its file (MainWindowAcquireHosts::save).
    void saveHosts() { acquireHosts.save(); }

    /// Connects to hostText and starts the cycle; the host list opens when that fails.
    void connectTo(const BtStr& hostText);
    /// Brings every control that depends on the connection in step with it. Without a connection
    /// the threshold control, the presets, Settings... and every mask button are insensitive, the
    /// timecode reads "--:--:--:--" and the glob count is blank, every camera toggle has its normal
    /// background, the GL area is cleared and a shown settings window is emptied; the host label
    /// names the hosts of the connection last made, followed by " [not connected]". A connection
    /// whose hosts are all placeholders has the timecode "--:--:--:-- (placeholder hosts only)".
    void showConnectionState();
    /// The selected camera's threshold, or 0 without a selection, to the view: after thresholds
    /// were given to the cameras from a preset or a file.
    void updateThresholdValue() { _updateThresholdValue(); }

    /// The text shown for a timecode: "--:--:--:--" when its hour is below 0.
    static BtStr timecodeText(const BtTimecode& timecode);

    /// The acquisition-host list.
    BhAcquireHosts& hosts() { return acquireHosts.list(); }
    /// The host text of the command line; null when none was given. A text that cannot be parsed
    /// is refused at the start: its reasons are shown, the host list opens offering it to be
    /// corrected, and it never joins the acquisition-host list, so it is never saved.
    void setCommandLineHost(const BtStr& text) { acquireHosts.setCommandLineHost(text); }
    /// The command line's host text refused at the start, which the host list offers until a
    /// connection runs; null when there is none.
    const BtStr& refusedCommandLineHost() const { return acquireHosts.refusedCommandLineHost(); }

private:
    /// Gives the settings window's changes to the camera system; a change for every camera reaches
    /// each camera held inside its own range of the setting.
    class CameraSettingsWindowClient final : public CameraSettingsWindow::Client {
    public:
        explicit CameraSettingsWindowClient(MainWindowController* owner) : owner(owner) {}
        void applySetting(const BtNullable<int>& camera, const BtStr& settingName, float value) override;

    private:
        MainWindowController* owner;
    };

    /// Takes the hosts' reports of changed settings and thresholds during an update.
    class CameraSettingChangedHandler final : public CameraSettingChangedHandlerInterface {
    public:
        explicit CameraSettingChangedHandler(MainWindowController* owner) : owner(owner) {}
        void settingChanged(const CameraSettingChange& change) override;
        void thresholdChanged(int camera, int value) override;

    private:
        MainWindowController* owner;
    };

    /// Connects to the host text chosen from the list; force also connects to the current host
    /// of a list of several.
    void _connect(bool force);
    /// Starts the connection made by connect, selects a camera and arms the timer; false, with
    /// the reasons shown, when that fails.
    bool _afterConnect();
    /// text to the timecode label when it differs from the last given.
    void _setTimecodeText(const BtStr& text);
    /// The hosts hostLabel names to the view's host label.
    void _updateHostLabel();
    /// The hosts of hostText, whose connect failed, to the host label.
    void _labelHostsOf(const BtStr& hostText);
    /// The selected camera's threshold, or 0 without a selection, to the view.
    void _updateThresholdValue();
    /// Brings the timecode, toggle colours and glob count to the view and redraws, then shows the
    /// warnings the update step left; false (after disconnecting and showing the status) when the
    /// update step failed.
    bool _updateDisplay();
    /// The current camera's glob count of the latest frame, for the "# Globs" label.
    int _currentGlobCount();
    void _updateCameraToggles();
    void _updateToggleColors();
    /// What no connection shows: the timecode and glob count without values, every toggle with
    /// its normal background and a cleared GL area.
    void _showNoConnection();
    /// Arms the update timer, removing a pending one first so that only one tick chain runs.
    void _armTimer();
    bool _setScanMode(bool on);
    /// A camera is selected, connected and enabled, and its threshold can be sent in this mode.
    bool _thresholdEditable();
    void _updateThresholdSensitivity();
    void _updateSettingsWindow();

    MainWindowAcquireHosts acquireHosts;
    /// Which hosts the host label names.
    MainWindowHostLabel hostLabel;
    MainWindowViewInterface* view;
    CameraSystemInterface* cameraSystem;
    /// Given to the camera settings window when the view opens it.
    CameraSettingsWindowClient settingsWindowClient;
    /// Given to every update of the camera system.
    CameraSettingChangedHandler settingChangedHandler;
    /// The colour kind last given to each camera toggle.
    BtDArray<CameraToggleColor> toggleColorKinds;
    /// The texts last given to the view; null before the first.
    BtStr lastTimecodeText;
    BtStr lastGlobCountText;
    /// The connection's hosts are all placeholders (as showConnectionState found).
    bool placeholdersOnly = false;
    /// The connection's stream was refused at its start or at a switch of mode, or an update ended
    /// it with an error: its hosts stay set up, not connected, and the next switch of mode starts
    /// them in the mode switched to.
    bool streamFailed = false;
    Storage* storage;
    /// The selected camera, from 1; null until a connection with cameras or a toggle selects one.
    BtNullable<int> selection;
};

/// The names of cameras 1 to cameraCount of the camera system.
BtDArray<BtStr> cameraNames(CameraSystemInterface& cameraSystem);
