// MainWindowCameraSystem: the camera system as the main window's controller and drawing see it.
#pragma once

#include "app/CameraSystemInterface.h"
#include "app/RectangularMasksInterface.h"
#include "camerasystem/CameraSystem.h"

/// Implements CameraSystemInterface and the file menus' RectangularMasksInterface over one camera
/// system, which it does not own; it keeps no state of its own (the selection is the
/// controller's). Operations that block on the hosts are reported to the blocking-call observer
/// when there is one, and so is the end of an auto-mask run inside an update.
class MainWindowCameraSystem final : public CameraSystemInterface,
                                     public RectangularMasksInterface,
                                     private CameraSystemBase::AutoMaskEndListener {
public:
    /// Told before and after each operation that waits for the hosts (connect, mode switch,
    /// start of a connection, default cameras), so that the window can show that it is busy.
    class BlockingCalls {
    public:
        virtual void blockingCallStarts() = 0;
        virtual void blockingCallEnded() = 0;

    protected:
        ~BlockingCalls() = default;
    };

    /// The aspect query of a connection's start waits this long for the hosts.
    static constexpr int kStartAspectSeconds = 1;

    /// blocking may be null. The camera system tells this adapter when an update ends an
    /// auto-mask run, until the adapter goes.
    explicit MainWindowCameraSystem(CameraSystem& system, BlockingCalls* blocking = nullptr);
    ~MainWindowCameraSystem();
    MainWindowCameraSystem(const MainWindowCameraSystem&) = delete;
    MainWindowCameraSystem& operator=(const MainWindowCameraSystem&) = delete;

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

    BhDovraProtocol::RectangularMaskLists rectangularMasks() override;
    void replaceRectangularMasks(int index, const BtArray<BhRectangularMask>& masks) override;

    /// Draws camera's view with the latest live image and segments into the current GL context;
    /// nothing while not connected or for a camera without a view state.
    void drawCamera(int camera);
    /// Lays camera's view out as drawCamera would draw it now; the same conditions.
    void layOutCamera(int camera);

private:
    /// Keeps the observer told for the life of one blocking call.
    class BlockingScope;

    void autoMaskEndStarts() override;
    void autoMaskEndDone() override;

    CameraSystem& system;
    BlockingCalls* blocking;
};
