// BhCircularMasksContain: whether a point lies inside any of a camera's circular masks.
#pragma once

#include "hostclient/BhCircularMask.h"
#include "toolkit/BtDArray.h"

/// True when some circle has radius * radius >= (x - cx)^2 + (y - cy)^2, computed in single
/// precision, so a point at exactly the radius is inside; false for an empty list and for a NaN
/// coordinate.
bool BhCircularMasksContain(const BtDArray<BhCircularMask>& masks, float x, float y);
