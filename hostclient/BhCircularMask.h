// BhCircularMask: a circle of a camera image whose globs the host ignores.
#pragma once

/// A point lies inside when its squared distance from (x, y) is at most radius squared.
struct BhCircularMask {
    float x = 0;
    float y = 0;
    float radius = 0;
};

/// The same circle: the same three values.
inline bool sameCircle(const BhCircularMask& a, const BhCircularMask& b) {
    return a.x == b.x && a.y == b.y && a.radius == b.radius;
}
