// BenchCameraSystem: the camera system with a display that only looks at what it is given, for benchmarks and soaks.
#pragma once

#include "camerasystem/CameraSystemBase.h"

/// The client hooks do what the program's camera system does; the display hooks only add up the
/// globs shown.
class BenchCameraSystem final : public CameraSystemBase {
public:
    long shownGlobs = 0;

protected:
    void _setRealtimeCameraThreshold(int camera, int value) override {
        realtimeClient.ipHost.setCameraThreshold(camera, value);
    }
    void _setLiveFeatCameraThreshold(int camera, int value) override {
        liveFeatClient.hosts.setCameraThreshold(camera, value);
    }
    bool _startRealtime(BtExceptionHandler& status) override { return realtimeClient.start(status); }
    bool _startLiveFeat(BtExceptionHandler& status) override { return startLiveFeatClient(status); }
    void _setCircularMasks(const BtDArray<BhCircularMask>&, bool) override {}
    void _setRectangularMasks(const BtDArray<BhRectangularMask>&) override {}
    void _setShowAllCameras(bool) override {}
    void _setDisplayedCamera(const BtNullable<int>&) override {}
    void _setFrameDisabled(bool) override {}
    void _setFrameDisabledStates(const BtArray<bool>&) override {}
    void _setAllRectangularMasks(const BhDovraProtocol::RectangularMaskLists&) override {}
    void _setImageRegions(const BtDArray<BtGlobImageRegion>&) override {}
    void _setAllCircularMasks(const BtDArray<BtDArray<BhCircularMask> >&, bool) override {}
    bool _showsAllCameras() override { return true; }
    int _cameraAtPoint(int, int) override { return -1; }
    void _setImageRegion(const BtGlobImageRegion&) override {}
    void _setCurrentCamera(int) override {}
    void _sendSelectedCamera() override { sendSelectedCameraToHosts(); }
    void _stopAutoMaskers() override { maskers.stop(); }
    CameraAutoMaskers& _autoMaskers() override { return maskers; }
    void _setLiveImage(const BhAbstractDovraLiveFeatClient&) override {}
    bool _applyHostCameraNames(const HostCameraNames& names, BtExceptionHandler& status) override {
        return hosts.applyHostCameraLists(names, status);
    }
    void _resetCameraDrawInfos(int) override {}
    void _setAspect(float, float) override {}
    void _setAllGlobs(const BtDArray<GlobList>& globs, int count, const BtArray<BtGlobImageRegion>&) override {
        for (int i = 0; i < count; ++i)
            shownGlobs += globs[i].count;
    }
    void _setCurrentGlobs(const GlobList*, const BtGlobImageRegion&) override {}
    void _setLiveImageSize(int, int) override {}
    bool _autoMaskFrame(const BtDArray<GlobList>& globs, int count, BtExceptionHandler& status) override {
        return feedAutoMaskers(globs, count, status);
    }

private:
    CameraAutoMaskers maskers;
};

/// Drops the changes the hosts report.
class NoChanges final : public CameraSettingChangedHandlerInterface {
public:
    void settingChanged(const CameraSettingChange&) override {}
    void thresholdChanged(int, int) override {}
};

