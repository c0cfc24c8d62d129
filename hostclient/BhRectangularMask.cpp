// BhRectangularMask: the geometry of a rectangular mask.
#include "hostclient/BhRectangularMask.h"

namespace {

// Tests points against a rectangular mask and clips the mask to an image region by limiting each
// corner coordinate on its own.
float limited(float value, float minimum, float maximum) {
    if (value < minimum) {
        value = minimum;
    }
    if (value > maximum) {
        value = maximum;
    }
    return value;
}

}  // namespace

bool BhRectangularMask::contains(float x, float y) const {
    return x1 <= x && x <= x2 && y1 <= y && y <= y2;
}

BhRectangularMask BhRectangularMask::clippedTo(const BtGlobImageRegion& region) const {
    BhRectangularMask clipped;
    clipped.x1 = limited(x1, region.xMin, region.xMax);
    clipped.y1 = limited(y1, region.yMin, region.yMax);
    clipped.x2 = limited(x2, region.xMin, region.xMax);
    clipped.y2 = limited(y2, region.yMin, region.yMax);
    return clipped;
}

bool BhRectangularMask::isEmpty() const {
    // Exact comparison suits clipped masks: x from 12 to 15 limited to a maximum of 10 becomes 10
    // and 10, hence empty.
    return x1 == x2 || y1 == y2;
}
