// RecordingCameraSystem: a camera system whose display hooks record what they were told, its client hooks the program's.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "camerasystem/CameraSystemClientHooks.h"

namespace camerasystemtest {

/// Keeps what the base hands to its display hooks; the client hooks are the program's, noted as
/// they run. calls lists the hooks by name in the order they ran.
class RecordingCameraSystem final : public CameraSystemClientHooks {
public:
    using CameraSystemBase::_setUpHosts;

    // Each override notes the hook before it forwards or stores anything, so calls lists hooks in
    // the order they were entered: a hook that the forwarded call triggers in turn comes after
    // this one. The noted name has no leading underscore, and that is the name a test must pass to
    // count.
    void _setRealtimeCameraThreshold(int camera, int value) override {
        note("setRealtimeCameraThreshold");
        CameraSystemClientHooks::_setRealtimeCameraThreshold(camera, value);
    }
    void _setLiveFeatCameraThreshold(int camera, int value) override {
        note("setLiveFeatCameraThreshold");
        CameraSystemClientHooks::_setLiveFeatCameraThreshold(camera, value);
    }
    // The result and status of the client hook go back unchanged, so recording does not alter
    // whether the start succeeds.
    bool _startRealtime(BtExceptionHandler& status) override {
        note("startRealtime");
        return CameraSystemClientHooks::_startRealtime(status);
    }
    bool _startLiveFeat(BtExceptionHandler& status) override {
        note("startLiveFeat");
        return CameraSystemClientHooks::_startLiveFeat(status);
    }
    // The display hooks end here: they keep a copy and forward nothing to CameraSystemClientHooks.
    // circlesScan is shared by the three circular mask hooks and holds the flag of whichever ran
    // last.
    void _setCircularMasks(const BtDArray<BhCircularMask>& masks, bool scan) override {
        note("setCircularMasks");
        circles = masks;
        circlesScan = scan;
    }
    void _setRectangularMasks(const BtDArray<BhRectangularMask>& masks) override {
        note("setRectangularMasks");
        rectangles = masks;
    }
    void _setShowAllCameras(bool on) override {
        note("setShowAllCameras");
        showAll = on;
    }
    void _setDisplayedCamera(const BtNullable<int>& camera) override {
        note("setDisplayedCamera");
        displayedCamera = camera;
    }
    void _setFrameDisabled(bool on) override {
        note("setFrameDisabled");
        frameDisabled = on;
    }
    // The flags are copied out of the array, so a test can read them after the call has returned.
    // Each call replaces the earlier flags, and an array of size 0 leaves the vector empty.
    void _setFrameDisabledStates(const BtArray<bool>& flags) override {
        note("setFrameDisabledStates");
        frameDisabledStates.assign(flags.items, flags.items + flags.size);
    }
    void _setAllRectangularMasks(const BhDovraProtocol::RectangularMaskLists& masks) override {
        note("setAllRectangularMasks");
        allRectangles = masks;
    }
    void _setImageRegions(const BtDArray<BtGlobImageRegion>& regions) override {
        note("setImageRegions");
        allRegions = regions;
    }
    void _setAllCircularMasks(const BtDArray<BtDArray<BhCircularMask> >& masks, bool scan) override {
        note("setAllCircularMasks");
        allCircles = masks;
        circlesScan = scan;
    }
    void _setCameraCircularMasks(int cameraIndex, const BtDArray<BhCircularMask>& masks, bool scan) override {
        note("setCameraCircularMasks");
        circlesSetFor.push_back(cameraIndex);
        // An index outside the lists recorded by _setAllCircularMasks changes no masks, but it has
        // already been added to circlesSetFor. With three lists, index 3 appears in circlesSetFor
        // while allCircles stays as it was.
        if (cameraIndex >= 0 && cameraIndex < allCircles.size)
            allCircles[cameraIndex] = masks;
        circlesScan = scan;
    }
    // Answers with the mode that _setShowAllCameras stored last, so the base gets back what it
    // set. This query and _cameraAtPoint are not noted in calls.
    bool _showsAllCameras() override { return showAll; }
    int _cameraAtPoint(int, int) override { return -1; }
    void _setImageRegion(const BtGlobImageRegion& region) override {
        note("setImageRegion");
        currentRegion = region;
    }
    void _setCurrentCamera(int camera) override {
        note("setCurrentCamera");
        displayCamera = camera;
    }
    void _sendSelectedCamera() override {
        note("sendSelectedCamera");
        CameraSystemClientHooks::_sendSelectedCamera();
    }
    void _stopAutoMaskers() override {
        note("stopAutoMaskers");
        CameraSystemClientHooks::_stopAutoMaskers();
    }
    // Only the segment count and whether an image was present are kept; the image pointer is
    // compared with null but not stored, so nothing here depends on the frame after the call.
    void _setLiveImage(const BhAbstractDovraLiveFeatClient& frame) override {
        note("setLiveImage");
        ++liveFrames;
        liveSegments = frame.segmentCount;
        liveImage = frame.currentImage != nullptr;
    }
    bool _applyHostCameraNames(const HostCameraNames& names, BtExceptionHandler& status) override {
        note("applyHostCameraNames");
        // Stored before the client hook runs, so the names can be checked even when that hook
        // returns false.
        appliedNames = names;
        return CameraSystemClientHooks::_applyHostCameraNames(names, status);
    }
    void _resetCameraDrawInfos(int count) override {
        note("resetCameraDrawInfos");
        drawInfos = count;
    }
    void _setAspect(float x, float y) override {
        note("setAspect");
        aspectX = x;
        aspectY = y;
    }
    void _setAllGlobs(const BtDArray<GlobList>& globs, int count, const BtArray<BtGlobImageRegion>& regions) override {
        note("setAllGlobs");
        shownGlobs.clear();
        // The loop is bounded by count and not by the size of globs, which must therefore hold at
        // least count lists. The regions are copied by their own size, so globRegions can differ
        // in length from shownGlobs.
        for (int i = 0; i < count; ++i)
            shownGlobs.push_back(globs[i].count);
        globRegions.assign(regions.items, regions.items + regions.size);
        ++globFrames;
    }
    void _setCurrentGlobs(const GlobList* globs, const BtGlobImageRegion& region) override {
        note("setCurrentGlobs");
        // A null list is recorded as -1 to keep it apart from a list without globs: null gives
        // {-1}, an empty list gives {0}.
        shownGlobs.assign(1, globs == nullptr ? -1 : globs->count);
        globRegions.assign(1, region);
        ++globFrames;
    }
    void _setLiveImageSize(int width, int height) override {
        note("setLiveImageSize");
        liveWidth = width;
        liveHeight = height;
    }
    bool _autoMaskFrame(const BtDArray<GlobList>& globs, int count, BtExceptionHandler& status) override {
        note("autoMaskFrame");
        // The count is taken before forwarding, so it is recorded whatever the client hook
        // returns.
        autoMaskCameras = count;
        return CameraSystemClientHooks::_autoMaskFrame(globs, count, status);
    }

    /// How often the hook ran.
    int count(const std::string& hook) const {
        // Looking up with find keeps the method const and adds no entry; a hook that never ran
        // counts as 0.
        const std::map<std::string, int>::const_iterator found = counts.find(hook);
        return found == counts.end() ? 0 : found->second;
    }
    /// Forgets the hooks that ran so far.
    void forgetCalls() {
        // Both records are filled together by note and so must be cleared together. The stored
        // values, circlesSetFor and the counters liveFrames and globFrames are kept.
        calls.clear();
        counts.clear();
    }

    std::vector<std::string> calls;
    std::map<std::string, int> counts;
    BtDArray<BhCircularMask> circles;
    bool circlesScan = false;
    BtDArray<BhRectangularMask> rectangles;
    bool showAll = false;
    // Set by _setDisplayedCamera and can be null, unlike displayCamera, which is the plain index
    // given to _setCurrentCamera.
    BtNullable<int> displayedCamera;
    bool frameDisabled = false;
    std::vector<bool> frameDisabledStates;
    BhDovraProtocol::RectangularMaskLists allRectangles;
    BtDArray<BtGlobImageRegion> allRegions;
    BtDArray<BtDArray<BhCircularMask> > allCircles;
    /// The camera indexes _setCameraCircularMasks was given, in order.
    std::vector<int> circlesSetFor;
    BtGlobImageRegion currentRegion;
    // Starts at -1 so that a hook that has not run differs from one that was given camera 0.
    int displayCamera = -1;
    int liveFrames = 0;
    int liveSegments = -1;
    bool liveImage = false;
    HostCameraNames appliedNames;
    int drawInfos = -1;
    float aspectX = 0;
    float aspectY = 0;
    /// The glob counts last shown: one per camera, or the current camera's (-1: none).
    std::vector<int> shownGlobs;
    std::vector<BtGlobImageRegion> globRegions;
    int globFrames = 0;
    int liveWidth = 0;
    int liveHeight = 0;
    int autoMaskCameras = -1;

private:
    void note(const std::string& hook) {
        calls.push_back(hook);
        // The map creates a missing entry with 0, so the first run of a hook gives 1.
        ++counts[hook];
    }
};

}  // namespace camerasystemtest
