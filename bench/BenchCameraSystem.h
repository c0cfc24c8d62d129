// BenchCameraSystem: the camera system with a display that only looks at what it is given, for benchmarks and soaks.
#pragma once

#include "camerasystem/CameraSystemClientHooks.h"

/// The client hooks are the program's; the display hooks only add up the globs shown.
class BenchCameraSystem final : public CameraSystemClientHooks {
public:
    long shownGlobs = 0;
    /// The cameras and the globs of the last frame shown.
    int lastFrameCameras = 0;
    long lastFrameGlobs = 0;

protected:
    void _setCircularMasks(const BtDArray<BhCircularMask>&, bool) override {}
    void _setRectangularMasks(const BtDArray<BhRectangularMask>&) override {}
    void _setShowAllCameras(bool) override {}
    void _setDisplayedCamera(const BtNullable<int>&) override {}
    void _setFrameDisabled(bool) override {}
    void _setFrameDisabledStates(const BtArray<bool>&) override {}
    void _setAllRectangularMasks(const BhDovraProtocol::RectangularMaskLists&) override {}
    void _setImageRegions(const BtDArray<BtGlobImageRegion>&) override {}
    void _setAllCircularMasks(const BtDArray<BtDArray<BhCircularMask> >&, bool) override {}
    void _setCameraCircularMasks(int, const BtDArray<BhCircularMask>&, bool) override {}
    bool _showsAllCameras() override { return true; }
    int _cameraAtPoint(int, int) override { return -1; }
    void _setImageRegion(const BtGlobImageRegion&) override {}
    void _setCurrentCamera(int) override {}
    void _setLiveImage(const BhAbstractDovraLiveFeatClient&) override {}
    void _resetCameraDrawInfos(int) override {}
    void _setAspect(float, float) override {}
    void _setAllGlobs(const BtDArray<GlobList>& globs, int count, const BtArray<BtGlobImageRegion>&) override {
        lastFrameCameras = count;
        lastFrameGlobs = 0;
        for (int i = 0; i < count; ++i)
            lastFrameGlobs += globs[i].count;
        shownGlobs += lastFrameGlobs;
    }
    void _setCurrentGlobs(const GlobList*, const BtGlobImageRegion&) override {}
    void _setLiveImageSize(int, int) override {}
};

/// Drops the changes the hosts report.
class NoChanges final : public CameraSettingChangedHandlerInterface {
public:
    void settingChanged(const CameraSettingChange&) override {}
    void thresholdChanged(int, int) override {}
};

