// BhRectangularMask: a rectangle of a camera image whose globs are masked, bounds inclusive.
#pragma once

#include "toolkit/BtGlobImageRegion.h"

/// (x1, y1) is the start corner, (x2, y2) the end corner, in camera image coordinates. The
/// corners are kept as given: a mask whose start lies beyond its end on either axis is not
/// reordered.
struct BhRectangularMask {
    float x1 = 0;
    float y1 = 0;
    float x2 = 0;
    float y2 = 0;

    /// x1 <= x <= x2 and y1 <= y <= y2, so a point on the border is inside and a mask with
    /// x1 > x2 or y1 > y2 contains nothing. A NaN coordinate is never inside.
    bool contains(float x, float y) const;
    /// The mask with x1 and x2 each raised to the region's xMin and then lowered to its xMax, and
    /// y1 and y2 likewise with yMin and yMax.
    BhRectangularMask clippedTo(const BtGlobImageRegion& region) const;
    /// x1 equals x2 or y1 equals y2.
    bool isEmpty() const;
};
