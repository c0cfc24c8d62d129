// CameraAutoMaskers: activating, feeding and stopping the auto-maskers of all cameras.
#include "camerasystem/CameraAutoMaskers.h"

#include <algorithm>
#include <iterator>
#include <thread>

namespace {

// Threads besides the caller's that feed the maskers: a frame of 64 cameras of 2000 globs over
// 10^4 circles takes about 10 ms on one, the whole of an update tick.
constexpr unsigned kMostHelpers = 3;

int helperThreads() {
    // hardware_concurrency may return 0 when the count is unknown; that gives no helpers, as one
    // core does. Two cores give 1 helper, eight give 3.
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 1 ? static_cast<int>(std::min(cores - 1, kMostHelpers)) : 0;
}

}  // namespace

// Running maskers keep their old values; the new ones reach a masker when it is next activated.
void CameraAutoMaskers::setParameters(float newGrowMargin, float newMaxRadius) {
    growMargin = newGrowMargin;
    maxRadius = newMaxRadius;
}

void CameraAutoMaskers::resize(int count) { maskers.resize(std::max(count, 0)); }

void CameraAutoMaskers::setStartingCircles(int camera, const BtDArray<BhCircularMask>& circles) {
    if (hasMasker(camera)) {
        maskers[camera].setCircles(circles);
    }
}

void CameraAutoMaskers::activateAll(int count, int mode) {
    resize(count);
    for (int i = 0; i < maskers.size; ++i) {
        // Parameters come before activate, which builds the index from them; the other way round
        // the index would be stale at once and be rebuilt during the first frame.
        maskers[i].setParameters(growMargin, maxRadius);
        maskers[i].activate(mode);
    }
    frames = 0;
    changed.clear();
    unshown.clear();
}

void CameraAutoMaskers::activateOne(int count, int cameraNumber, int mode) {
    resize(count);
    // cameraNumber counts from 1, the maskers from 0: camera 3 is masker 2.
    const int camera = cameraNumber - 1;
    if (hasMasker(camera)) {
        maskers[camera].setParameters(growMargin, maxRadius);
        maskers[camera].activate(mode);
    }
    frames = 0;
    changed.clear();
    unshown.clear();
}

bool CameraAutoMaskers::anyActive() const {
    for (int i = 0; i < maskers.size; ++i) {
        if (maskers[i].isActive()) {
            return true;
        }
    }
    return false;
}

void CameraAutoMaskers::addFrame(const BtDArray<BhAbstractDovraRealtimeClient::GlobList>& globLists, int count) {
    const int cameras = std::min({count, globLists.size, maskers.size});
    if (!workPool) {
        workPool = std::make_unique<CameraWorkPool>(helperThreads());
    }
    // Sized and cleared before the calls start, since they write by position; an inactive camera
    // keeps its 0. The max covers a negative count.
    changedFlags.assign(static_cast<size_t>(std::max(cameras, 0)), 0);
    // Each call touches only the masker and the flag of its camera.
    workPool->run(cameras, [&](int i) {
        if (maskers[i].isActive()) {
            changedFlags[static_cast<size_t>(i)] = maskers[i].addGlobList(globLists[i]) ? 1 : 0;
        }
    });
    changed.clear();
    for (int i = 0; i < cameras; ++i) {
        if (changedFlags[static_cast<size_t>(i)] != 0) {
            changed.push_back(i);
        }
    }
    // set_union needs both lists ascending, which the loop above ensures for changed. Unshown 0, 3
    // and changed 1, 3 give 0, 1, 3, so a camera is listed once however many frames changed it.
    std::vector<int> both;
    std::set_union(unshown.begin(), unshown.end(), changed.begin(), changed.end(), std::back_inserter(both));
    unshown.swap(both);
    ++frames;
}

BtDArray<BhCircularMask> CameraAutoMaskers::circles(int camera) const {
    return hasMasker(camera) ? maskers[camera].circles() : BtDArray<BhCircularMask>();
}

// In prune mode this is where unused circles are dropped; maskers already inactive are left as
// they are.
void CameraAutoMaskers::stop() {
    for (int i = 0; i < maskers.size; ++i) {
        maskers[i].finish();
    }
}
