// CameraAutoMasker: grows circular masks over the globs of one camera, or marks the circles that
// still cover a glob.
#pragma once

#include <vector>

#include "camerasystem/CircleCentreGrid.h"
#include "hostclient/BhAbstractDovraRealtimeClient.h"
#include "hostclient/BhCircularMask.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtNullable.h"

/// The auto-masker of one camera. While active it takes the camera's glob list of every frame fed:
/// in add mode each glob inside its nearest circle grows that circle to reach growMargin beyond the
/// glob (as long as the radius stays within maxRadius; otherwise, and for a glob outside its
/// nearest circle, a new circle of radius growMargin is added at the glob); in prune mode each
/// glob inside its nearest circle marks that circle as used, and finishing keeps only the used
/// circles. The nearest circle and whether a glob lies inside it are those of CircleCentreGrid
/// (squared distances; of equal distances the first circle). Circles are in glob coordinates.
class CameraAutoMasker {
public:
    static constexpr int kAddMode = 0;
    static constexpr int kPruneMode = 1;
    static constexpr float kDefaultGrowMargin = 5.0f;
    static constexpr float kDefaultMaxRadius = 20.0f;

    /// Inactive, add mode, no circles, the default margin and radius.
    CameraAutoMasker() = default;

    /// The circles to start from (copied); the used flags start again (all false while pruning).
    void setCircles(const BtDArray<BhCircularMask>& circles);
    void setParameters(float growMargin, float maxRadius);
    /// Becomes active in mode; prune mode starts one false used flag per circle. A mode other than
    /// add and prune makes glob lists change nothing.
    void activate(int mode);
    /// Nothing while inactive; otherwise the first count positions of the list (count bounded by
    /// 0 and the list's capacity) in order, as the class describes. True when the list changed the
    /// circles: added one or changed a radius.
    bool addGlobList(const BhAbstractDovraRealtimeClient::GlobList& globs);
    /// The circle whose centre lies nearest to (x, y); of equal distances the first; null when
    /// there are no circles.
    BtNullable<int> nearestCircle(float x, float y) const;
    /// Nothing while inactive. Ends the run: added circles stay; in prune mode only the used
    /// circles remain, in their order (the circles stay as they are when the flags do not match
    /// them). The masker is inactive afterwards.
    void finish();

    bool isActive() const { return !inactive; }
    int mode() const { return runMode; }
    /// A copy of the circles.
    BtDArray<BhCircularMask> circles() const;
    /// Prune mode: one flag per circle, true once a glob fell inside it.
    const std::vector<bool>& usedFlags() const { return used; }
    float growMargin() const { return margin; }
    float maxRadius() const { return radiusLimit; }

private:
    // True when the circles changed.
    bool addGlob(float x, float y);
    // Builds the index when the circles or the parameters changed since it was built.
    void index();
    // circleList takes the grown radii.
    void takeRadii();

    int runMode = kAddMode;
    bool inactive = true;
    std::vector<bool> used;
    // Held in a vector rather than a BtDArray so that adding circles one by one stays cheap.
    std::vector<BhCircularMask> circleList;
    float margin = kDefaultGrowMargin;
    float radiusLimit = kDefaultMaxRadius;
    CircleCentreGrid grid;
    bool indexed = false;
    // Radii of the glob list being placed that the index has and circleList not yet, in order.
    struct GrownRadius {
        int index;
        float radius;
    };
    std::vector<GrownRadius> grownRadii;
};
