// BhRectangularMask: a rectangle of a camera image whose globs are masked, bounds inclusive.
#pragma once

/// (x1, y1) is the start corner, (x2, y2) the end corner.
struct BhRectangularMask {
    float x1 = 0;
    float y1 = 0;
    float x2 = 0;
    float y2 = 0;
};
