// MainWindowController: the toolkit-neutral logic of the main window: connecting, the update cycle, selection and modes.
#pragma once

#include "app/CameraSettingsWindow.h"
#include "app/CameraSystemInterface.h"
#include "app/MainWindowControllerInterface.h"
#include "app/MainWindowViewInterface.h"
#include "app/Storage.h"
#include "camerasystem/CameraSettingChangedHandlerInterface.h"
#include "hostclient/BhAcquireHosts.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtNullable.h"
#include "toolkit/BtStr.h"
#include "toolkit/BtTimecode.h"

/// Owns the acquisition-host list, connects the camera system, runs the update cycle that brings
/// the hosts' data to the view, and decides the camera selection, the threshold controls, the
/// mask buttons and the modes. It reaches the camera system and the view only through their
/// interfaces, neither of which it owns. Problems are collected on the process-wide handler and
/// shown through the view.
class MainWindowController final : public MainWindowControllerInterface {
public:
    /// Gives the settings window's changes to the camera system.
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

    /// Ends by attaching itself to the view.
    MainWindowController(CameraSystemInterface* cameraSystem, MainWindowViewInterface* view, Storage* storage);
    /// Detaches itself from the view.
    ~MainWindowController();
    MainWindowController(const MainWindowController&) = delete;
    MainWindowController& operator=(const MainWindowController&) = delete;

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
    /// Ends the connection; the pending tick then ends the cycle.
    void disconnect();
    /// One step of the update cycle; re-arms the timer while the connection lasts.
    void tick();
    /// The camera editor's apply: the host's default cameras become cameras, then the current
    /// connection's hosts are connected again.
    void applyConfiguredCameras(const BtDArray<BtStr>& cameras, BtExceptionHandler& status);

    /// True while the acquisition-host file exists but could not be read: it must then not be
    /// written over with the list in memory.
    bool hostsFileUnreadable() const { return hostsFileBroken; }
    /// Why the acquisition-host file could not be read: the oldest message of its load, the cause
    /// beneath the others.
    const BtStr& hostsFileProblem() const { return hostsFileReason; }

    /// Connects to the host text chosen from the list; force also connects to the current host
    /// of a list of several.
    void _connect(bool force);
    /// Replaces the list from storage (a broken or missing store leaves it as it was) and
    /// chooses hostText.
    void _loadHosts(BtStr& hostText, Storage* from);
    /// Connects to hostText and starts the cycle; the host list opens when that fails.
    void _connectTo(const BtStr& hostText);
    /// Starts the connection made by connect, selects a camera and arms the timer; false, with
    /// the reasons shown, when that fails.
    bool _afterConnect();
    /// Brings the timecode, toggle colours and glob count to the view and redraws; false (after
    /// disconnecting and showing the status) when the update step failed.
    bool _updateDisplay();
    /// The current camera's glob count of the latest frame, for the "# Globs" label.
    int _currentGlobCount();
    void _updateCameraToggles();
    void _updateToggleColors();
    void _updateHostLabel();
    /// Arms the update timer, removing a pending one first so that only one tick chain runs.
    void _armTimer();

    bool _setScanMode(bool on);
    /// A camera is selected, connected and enabled, and its threshold can be sent in this mode.
    bool _thresholdEditable();
    void _updateThresholdSensitivity();
    void _updateThresholdValue();
    void _updateSettingsWindow();

    /// The text shown for a timecode: "--:--:--:--" when its hour is below 0.
    static BtStr timecodeText(const BtTimecode& timecode);
    /// The host names joined by ",", cut to 37 characters and "..." beyond 40, then
    /// " [not connected]" when not connected.
    static BtStr hostLabel(const BtDArray<BtStr>& names, bool connected);

    /// The acquisition-host list.
    BhAcquireHosts hosts;
    /// The host text of the command line; null when none was given.
    BtStr commandLineHost;
    MainWindowViewInterface* view;
    CameraSystemInterface* cameraSystem;
    CameraSettingsWindowClient settingsClient;
    CameraSettingChangedHandler changedHandler;
    /// The selected camera, from 1; meaningless while noCamera is set.
    int selectedCamera = 0;
    bool noCamera = true;
    /// The colour kind last given to each camera toggle.
    BtDArray<CameraToggleColor> toggleColors;
    /// The texts last given to the view; null before the first.
    BtStr lastTimecodeText;
    BtStr lastGlobCountText;
    Storage* storage;

private:
    bool hostsFileBroken = false;
    BtStr hostsFileReason;
};

/// The names of cameras 1 to cameraCount of the camera system.
BtDArray<BtStr> cameraNames(CameraSystemInterface& cameraSystem);
