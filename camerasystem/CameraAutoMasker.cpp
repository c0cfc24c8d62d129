// CameraAutoMasker: the grow and prune rules over one camera's glob lists.
#include "camerasystem/CameraAutoMasker.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Free places per cell of the index while adding: most added circles then take a free place in
// their cell rather than a chain that every query near it follows.
constexpr int kSpareSlots = 1;

}  // namespace

void CameraAutoMasker::setCircles(const BtDArray<BhCircularMask>& circles) {
    circleList.assign(circles.items, circles.items + circles.size);
    grownRadii.clear();
    used.clear();
    if (!inactive && runMode == kPruneMode) {
        used.assign(circleList.size(), false);
    }
    indexed = false;
}

void CameraAutoMasker::setParameters(float growMargin, float maxRadius) {
    margin = growMargin;
    radiusLimit = maxRadius;
    indexed = false;
}

void CameraAutoMasker::activate(int mode) {
    runMode = mode;
    inactive = false;
    if (mode == kAddMode) {
        // Room for a whole glob list of new circles, so that the first frames do not move the list;
        // growing into it once and back makes the system map its memory now rather than then.
        const size_t size = circleList.size();
        circleList.resize(size + BhAbstractDovraRealtimeClient::kMaxGlobsPerCamera);
        circleList.resize(size);
        grownRadii.reserve(BhAbstractDovraRealtimeClient::kMaxGlobsPerCamera);
    }
    if (mode == kPruneMode) {
        used.assign(circleList.size(), false);
    }
    // Indexing now keeps the work out of the updates that feed the frames; the free places for
    // added circles depend on the mode.
    indexed = false;
    index();
}

void CameraAutoMasker::index() {
    if (!indexed) {
        takeRadii();
        // Grown circles stay within maxRadius and new ones are growMargin wide, so every circle the
        // run makes stays within this reach.
        grid.build(circleList, std::max(margin, radiusLimit), runMode == kAddMode ? kSpareSlots : 0);
        indexed = true;
    }
}

bool CameraAutoMasker::addGlobList(const BhAbstractDovraRealtimeClient::GlobList& globs) {
    if (inactive || (runMode != kAddMode && runMode != kPruneMode)) {
        return false;
    }
    index();
    const int count = std::min(std::max(globs.count, 0), BhAbstractDovraRealtimeClient::kMaxGlobsPerCamera);
    grid.prefetch(count);
    bool changed = false;
    for (int i = 0; i < count; ++i) {
        changed = addGlob(globs.points[i].x, globs.points[i].y) || changed;
    }
    takeRadii();
    return changed;
}

bool CameraAutoMasker::addGlob(float x, float y) {
    const CircleCentreGrid::Hit hit = grid.nearestContaining(circleList, x, y);
    if (runMode == kPruneMode) {
        if (hit.index >= 0) {
            used[static_cast<size_t>(hit.index)] = true;
        }
        return false;
    }
    if (hit.index >= 0) {
        // The radius comes with the hit: the circle itself is touched only when it grows.
        const double grown = std::max(std::sqrt(hit.squaredDistance) + margin, static_cast<double>(hit.radius));
        if (grown <= radiusLimit) {
            // Most globs of a run fall inside circles that have stopped growing: storing the same
            // radius again would only cost memory traffic. (Compared bit for bit, so that a zero of
            // the other sign is still stored.)
            const float radius = static_cast<float>(grown);
            if (std::memcmp(&radius, &hit.radius, sizeof radius) != 0) {
                if (hit.place == CircleCentreGrid::kNoPlace) {
                    // The index reads such a circle from the list.
                    circleList[static_cast<size_t>(hit.index)].radius = radius;
                } else {
                    // The list takes it after the glob list: scattered writes amid the queries'
                    // reads would slow them down.
                    grid.setRadius(hit, radius);
                    grownRadii.push_back(GrownRadius{hit.index, radius});
                }
                return true;
            }
            return false;
        }
    }
    BhCircularMask added;
    added.x = x;
    added.y = y;
    added.radius = margin;
    circleList.push_back(added);
    if (!grid.addLast(circleList)) {
        // The index is built anew from the list, which takes the grown radii first.
        takeRadii();
        grid.rebuild(circleList);
    }
    return true;
}

BtNullable<int> CameraAutoMasker::nearestCircle(float x, float y) const {
    if (circleList.empty()) {
        return BtNullable<int>();
    }
    if (indexed) {
        return BtNullable<int>(grid.nearest(circleList, x, y).index);
    }
    CircleCentreGrid unbuilt;
    unbuilt.build(circleList, std::max(margin, radiusLimit));
    return BtNullable<int>(unbuilt.nearest(circleList, x, y).index);
}

void CameraAutoMasker::finish() {
    if (inactive) {
        return;
    }
    takeRadii();
    if (runMode == kPruneMode && used.size() == circleList.size()) {
        std::vector<BhCircularMask> kept;
        for (size_t i = 0; i < circleList.size(); ++i) {
            if (used[i]) {
                kept.push_back(circleList[i]);
            }
        }
        circleList.swap(kept);
        indexed = false;
    }
    used.clear();
    inactive = true;
}

BtDArray<BhCircularMask> CameraAutoMasker::circles() const {
    BtDArray<BhCircularMask> copy;
    copy.resize(static_cast<int>(circleList.size()));
    std::copy(circleList.begin(), circleList.end(), copy.items);
    return copy;
}

void CameraAutoMasker::takeRadii() {
    for (const GrownRadius& g : grownRadii) {
        circleList[static_cast<size_t>(g.index)].radius = g.radius;
    }
    grownRadii.clear();
}
