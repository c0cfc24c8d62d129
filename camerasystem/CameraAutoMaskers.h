// CameraAutoMaskers: the auto-maskers of all cameras of a connection and the frames fed to them.
#pragma once

#include <memory>
#include <vector>

#include "camerasystem/CameraAutoMasker.h"
#include "camerasystem/CameraWorkPool.h"
#include "hostclient/BhAbstractDovraRealtimeClient.h"
#include "hostclient/BhCircularMask.h"
#include "toolkit/BtDArray.h"

/// One CameraAutoMasker per camera (index 0 for camera 1), the number of frames fed since the last
/// activation and the circle parameters every activated masker is given. The maskers of a frame
/// are fed on a few threads (each masker on one), and addFrame returns when all are fed.
class CameraAutoMaskers {
public:
    /// No maskers; parameters 5.0 and 20.0.
    CameraAutoMaskers() = default;

    void setParameters(float growMargin, float maxRadius);
    /// Makes count maskers (none for a count below 1): surplus ones are destroyed, new ones are
    /// inactive, in add mode, without circles and with the default margin and radius.
    void resize(int count);
    /// The starting circles of the masker of camera index camera (from 0); nothing for an index
    /// without masker.
    void setStartingCircles(int camera, const BtDArray<BhCircularMask>& circles);
    /// resize (count), then every masker takes the parameters and is activated in mode; the frame
    /// count starts again from 0.
    void activateAll(int count, int mode);
    /// resize (count), then only the masker of camera number cameraNumber (from 1) takes the
    /// parameters and is activated in mode (none for a number without masker); the frame count
    /// starts again from 0.
    void activateOne(int count, int cameraNumber, int mode);
    /// True when some masker is active.
    bool anyActive() const;
    /// Feeds glob list i to the masker of camera index i, for every i below count (and below the
    /// number of lists and of maskers) whose masker is active; then one more frame is counted. The
    /// lists must stay unchanged until it returns.
    void addFrame(const BtDArray<BhAbstractDovraRealtimeClient::GlobList>& globLists, int count);
    /// The camera indexes (from 0, ascending) whose circles the last frame fed changed; none
    /// before the first frame of a run.
    const std::vector<int>& changedCameras() const { return changed; }
    /// The camera indexes (ascending) whose circles the frames fed since the last forgetUnshown
    /// (or activation) changed.
    const std::vector<int>& unshownCameras() const { return unshown; }
    void forgetUnshown() { unshown.clear(); }
    /// A copy of the circles of the masker of camera index camera; empty for an index without one.
    BtDArray<BhCircularMask> circles(int camera) const;
    /// The frames fed since the last activation.
    int frameCount() const { return frames; }
    /// Every masker finishes its run.
    void stop();

    /// The number of maskers.
    int count() const { return maskers.size; }
    /// The masker of camera index camera (0 to count() - 1).
    const CameraAutoMasker& masker(int camera) const { return maskers[camera]; }

private:
    bool hasMasker(int camera) const { return camera >= 0 && camera < maskers.size; }

    BtDArray<CameraAutoMasker> maskers;
    // Started by the first frame fed.
    std::unique_ptr<CameraWorkPool> workPool;
    int frames = 0;
    std::vector<int> changed;
    std::vector<int> unshown;
    // Per camera of the frame being fed: its circles changed. One byte each, so that the threads
    // feeding the maskers each write only their own.
    std::vector<char> changedFlags;
    float growMargin = CameraAutoMasker::kDefaultGrowMargin;
    float maxRadius = CameraAutoMasker::kDefaultMaxRadius;
};
