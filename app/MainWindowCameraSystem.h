// MainWindowCameraSystem: the camera system as the main window's controller and drawing see it.
#pragma once

#include "app/MainWindowRoles.h"
#include "camerasystem/CameraSystem.h"

/// Implements the main window's roles over one camera system, which it does not own; it keeps no
/// state of its own (the selection is the controller's). Operations that block on the hosts are
/// reported to the blocking-call observer when there is one, and so is the end of an auto-mask
/// run inside an update.
class MainWindowCameraSystem : public MainWindowRoles, private CameraSystemBase::AutoMaskEndListener {
public:
    /// The aspect query of a connection's start waits this long for the hosts.
    static constexpr int kStartAspectSeconds = 1;

    /// blocking may be null. The camera system tells this adapter when an update ends an
    /// auto-mask run, until the adapter goes.
    explicit MainWindowCameraSystem(CameraSystem& system, BlockingCalls* blocking = nullptr);
    ~MainWindowCameraSystem();
    MainWindowCameraSystem(const MainWindowCameraSystem&) = delete;
    MainWindowCameraSystem& operator=(const MainWindowCameraSystem&) = delete;

    void setBlockingCalls(BlockingCalls* observer) override { blocking = observer; }
    /// While set, the live-feature polls of every camera system write their segments to the
    /// error stream.
    static void setDebugFlag(bool flag);

    bool connect(const BtStr& hosts, BtExceptionHandler& status) override;
    bool isConnected() override;
    bool isScanning() override;
    /// The settings record of camera index (from 0); an empty record outside the cameras.
    BhCameraSettings cameraSettings(int index) override;
    void changeSetting(const BtNullable<int>& camera, const BtStr& name, float value) override;
    void setShowAllCameras(bool on) override;
    bool showsAllCameras() override;
    bool setScanMode(bool on, BtExceptionHandler& status) override;
    bool inScanMode() override;
    bool selectCamera(int camera) override;
    bool cameraSupportsSettings(int camera) override;
    bool isCameraDisabled(int camera) override;
    BtStr cameraName(int camera) override;
    int cameraThreshold(int camera) override;
    void setCameraThreshold(int camera, int value) override;
    bool allCamerasSupportSettings() override;
    bool masksSupported() override;
    int cameraCount() override;
    void clearLiveImage() override;
    void update(CameraSettingChangedHandlerInterface& handler, BtExceptionHandler& status) override;
    /// Starts with an aspect time-out of kStartAspectSeconds.
    bool startConnection(BtExceptionHandler& status) override;
    void disconnect() override;
    void resetHosts() override;
    void setDisplayImages(bool on) override;
    BtDArray<BtStr> hostNames() override;
    BtDArray<BtNullable<bool> > onlineStates() override;
    /// 0 for a camera outside the last frame.
    int globCount(int camera) override;
    BtTimecode timecode() override;
    bool changeDefaultCameras(const BtDArray<BtStr>& cameras, BtExceptionHandler& status) override;
    int displayedGlobCount() override;

    bool currentCameraMasks() override;
    void selectMaskAt(int x, int y) override;
    void setDraggedMaskCorners(int x0, int y0, int x1, int y1) override;
    void addDraggedMask() override;
    bool isDraggingMask() override;
    void deleteSelectedMask() override;
    void autoMaskAllCameras(bool prune) override;
    void autoMaskCamera(bool prune, BtExceptionHandler& status) override;
    void clearAllMasks(BtExceptionHandler& status) override;
    void clearCameraMasks(BtExceptionHandler& status) override;

    /// 0 or less from the camera system is no camera.
    BtNullable<int> cameraAtPoint(int x, int y) override;
    void setDisplayedCamera(const BtNullable<int>& camera) override;
    void pan(const BtNullable<int>& camera, int dx, int dy) override;
    void zoom(const BtNullable<int>& camera, int dx, int dy) override;
    void resetView(const BtNullable<int>& camera) override;
    void setDisplayGlobs(bool on) override;
    void drawCamera(int camera) override;
    void layOutCamera(int camera) override;

    void findAvailableCameras() override;
    BtDArray<BtStr> foundCameraNames() override;
    BtDArray<BtStr> configuredCameraNames() override;
    BhDovraProtocol::RectangularMaskLists rectangularMasks() override;
    void replaceRectangularMasks(int index, const BtArray<BhRectangularMask>& masks) override;

private:
    /// Keeps the observer told for the life of one blocking call.
    class BlockingScope;

    void autoMaskEndStarts() override;
    void autoMaskEndDone() override;

    CameraSystem& system;
    BlockingCalls* blocking;
};

/// A camera system with the adapter over it, for whoever builds the main window: the window is
/// given the adapter's roles and never sees the system.
struct MainWindowCameraSystemParts {
    CameraSystem system;
    MainWindowCameraSystem adapter{system};
};
