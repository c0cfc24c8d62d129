// CircleCentreGrid: square cells of circle centres, searched outwards from a point.
#include "camerasystem/CircleCentreGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The cells are at most this many per indexed circle (and at least kMinCells), so that sparse
// circles spread over a wide area cannot make the index large.
constexpr double kCellsPerCircle = 4.0;
constexpr double kMinCells = 64.0;
// Growth of the cell size while the cells would be too many.
constexpr double kCellGrowth = 1.25;
// Circles placed outside the cells' area (which land in the border cells) before a rebuild: a
// fixed allowance plus this share of the circles built on.
constexpr int kOutsideAllowance = 32;
constexpr int kOutsideShare = 4;
// Rounding of the cell bounds, relative to the coordinates, that a search widens its range by.
constexpr double kRangeSlack = 1e-12;

bool better(double distance, int index, const CircleCentreGrid::Hit& best) {
    return best.index < 0 || distance < best.distance || (distance == best.distance && index < best.index);
}

double centreDistance(float cx, float cy, float x, float y) {
    const double dx = static_cast<double>(x) - static_cast<double>(cx);
    const double dy = static_cast<double>(y) - static_cast<double>(cy);
    return std::sqrt(dx * dx + dy * dy);
}

double infinity() { return std::numeric_limits<double>::infinity(); }

int clampedCell(double offset, double cellSize, int count) {
    const double q = std::floor(offset / cellSize);
    if (!(q > 0)) {
        return 0;
    }
    return q >= count - 1 ? count - 1 : static_cast<int>(q);
}

}  // namespace

double CircleCentreGrid::distance(const BhCircularMask& circle, float x, float y) {
    return centreDistance(circle.x, circle.y, x, y);
}

bool CircleCentreGrid::inCells(const BhCircularMask& circle) const {
    return columns > 0 && std::isfinite(circle.x) && std::isfinite(circle.y) &&
           static_cast<double>(circle.radius) <= reach;
}

int CircleCentreGrid::column(double x) const { return clampedCell(x - originX, cellSize, columns); }

int CircleCentreGrid::row(double y) const { return clampedCell(y - originY, cellSize, rows); }

void CircleCentreGrid::build(const std::vector<BhCircularMask>& circles, float newReach) {
    reach = newReach;
    cells.clear();
    loose.clear();
    cellCircles = 0;
    columns = 0;
    rows = 0;
    builtCount = static_cast<int>(circles.size());
    placedOutside = 0;
    if (!(reach > 0) || !std::isfinite(reach)) {
        for (int i = 0; i < builtCount; ++i) {
            loose.push_back(i);
        }
        return;
    }
    double minX = infinity();
    double minY = infinity();
    double maxX = -infinity();
    double maxY = -infinity();
    int eligible = 0;
    columns = 1;
    for (const BhCircularMask& circle : circles) {
        if (inCells(circle)) {
            minX = std::min(minX, static_cast<double>(circle.x));
            minY = std::min(minY, static_cast<double>(circle.y));
            maxX = std::max(maxX, static_cast<double>(circle.x));
            maxY = std::max(maxY, static_cast<double>(circle.y));
            ++eligible;
        }
    }
    if (eligible == 0) {
        minX = minY = maxX = maxY = 0;
    }
    const double spanX = maxX - minX;
    const double spanY = maxY - minY;
    const double limit = std::max(kMinCells, kCellsPerCircle * eligible);
    cellSize = std::max({reach, std::sqrt(spanX * spanY / limit), std::max(spanX, spanY) / limit});
    while ((std::floor(spanX / cellSize) + 1) * (std::floor(spanY / cellSize) + 1) > limit) {
        cellSize *= kCellGrowth;
    }
    originX = minX;
    originY = minY;
    columns = static_cast<int>(std::floor(spanX / cellSize)) + 1;
    rows = static_cast<int>(std::floor(spanY / cellSize)) + 1;
    cells.resize(static_cast<size_t>(columns) * static_cast<size_t>(rows));
    for (int i = 0; i < builtCount; ++i) {
        if (inCells(circles[static_cast<size_t>(i)])) {
            place(circles[static_cast<size_t>(i)], i);
        } else {
            loose.push_back(i);
        }
    }
}

void CircleCentreGrid::place(const BhCircularMask& circle, int index) {
    const double x = circle.x;
    const double y = circle.y;
    const double far = cellSize * columns;
    if (x < originX || y < originY || x - originX >= far || y - originY >= cellSize * rows) {
        ++placedOutside;
    }
    cells[static_cast<size_t>(row(y)) * static_cast<size_t>(columns) + static_cast<size_t>(column(x))].push_back(
        Entry{circle.x, circle.y, index});
    ++cellCircles;
}

void CircleCentreGrid::addLast(const std::vector<BhCircularMask>& circles) {
    const int index = static_cast<int>(circles.size()) - 1;
    const BhCircularMask& circle = circles.back();
    if (!inCells(circle)) {
        loose.push_back(index);
        return;
    }
    place(circle, index);
    const bool crowdedBorder = placedOutside > kOutsideAllowance + builtCount / kOutsideShare;
    const bool coarse = cellSize > reach && index >= 2 * builtCount + static_cast<int>(kMinCells);
    if (crowdedBorder || coarse) {
        build(circles, static_cast<float>(reach));
    }
}

CircleCentreGrid::Hit CircleCentreGrid::scanAll(const std::vector<BhCircularMask>& circles, float x, float y) {
    Hit best{0, distance(circles[0], x, y)};
    for (size_t i = 1; i < circles.size(); ++i) {
        const double d = distance(circles[i], x, y);
        if (d < best.distance) {
            best = Hit{static_cast<int>(i), d};
        }
    }
    return best;
}

void CircleCentreGrid::scanCells(double x, double y, double halfWidth, float px, float py, Hit& best) const {
    const int c0 = column(x - halfWidth);
    const int c1 = column(x + halfWidth);
    const int r0 = row(y - halfWidth);
    const int r1 = row(y + halfWidth);
    for (int r = r0; r <= r1; ++r) {
        const std::vector<Entry>* cell = &cells[static_cast<size_t>(r) * static_cast<size_t>(columns)];
        for (int c = c0; c <= c1; ++c) {
            for (const Entry& e : cell[c]) {
                const double d = centreDistance(e.x, e.y, px, py);
                if (better(d, e.index, best)) {
                    best = Hit{e.index, d};
                }
            }
        }
    }
}

void CircleCentreGrid::scanAllCells(float px, float py, Hit& best) const {
    for (const std::vector<Entry>& cell : cells) {
        for (const Entry& e : cell) {
            const double d = centreDistance(e.x, e.y, px, py);
            if (better(d, e.index, best)) {
                best = Hit{e.index, d};
            }
        }
    }
}

CircleCentreGrid::Hit CircleCentreGrid::search(const std::vector<BhCircularMask>& circles, float px, float py,
                                               bool containingOnly) const {
    const Hit none{-1, infinity()};
    if (circles.empty()) {
        return none;
    }
    const auto settled = [&](const Hit& hit) {
        const bool inside = hit.index >= 0 && hit.distance <= circles[static_cast<size_t>(hit.index)].radius;
        return !containingOnly || inside ? hit : none;
    };
    // Cells cannot place a point that is not finite; such a point is compared with every circle.
    if (!std::isfinite(px) || !std::isfinite(py)) {
        return settled(scanAll(circles, px, py));
    }
    Hit best = none;
    for (int i : loose) {
        const double d = distance(circles[static_cast<size_t>(i)], px, py);
        if (std::isnan(d)) {
            if (i == 0) {
                return settled(Hit{0, d});
            }
            continue;
        }
        if (better(d, i, best)) {
            best = Hit{i, d};
        }
    }
    if (cellCircles == 0) {
        return settled(best);
    }
    const double x = px;
    const double y = py;
    const double slack = (std::fabs(x) + std::fabs(y) + reach) * kRangeSlack;
    scanCells(x, y, reach + slack, px, py, best);
    // Every circle in no cell that was looked at lies further than the reach.
    if (best.index >= 0 && best.distance <= reach) {
        return settled(best);
    }
    const bool inside = best.index >= 0 && best.distance <= circles[static_cast<size_t>(best.index)].radius;
    // A circle beyond the reach whose radius is within it cannot hold the point.
    if (containingOnly && !inside) {
        return none;
    }
    if (best.index < 0) {
        scanAllCells(px, py, best);
        return settled(best);
    }
    const double halfWidth = best.distance + (std::fabs(x) + std::fabs(y) + best.distance) * kRangeSlack;
    const double rangeCells = (static_cast<double>(column(x + halfWidth)) - column(x - halfWidth) + 1) *
                              (static_cast<double>(row(y + halfWidth)) - row(y - halfWidth) + 1);
    if (rangeCells > cellCircles) {
        scanAllCells(px, py, best);
    } else {
        scanCells(x, y, halfWidth, px, py, best);
    }
    return settled(best);
}

CircleCentreGrid::Hit CircleCentreGrid::nearest(const std::vector<BhCircularMask>& circles, float x, float y) const {
    return search(circles, x, y, false);
}

CircleCentreGrid::Hit CircleCentreGrid::nearestContaining(const std::vector<BhCircularMask>& circles, float x,
                                                          float y) const {
    return search(circles, x, y, true);
}
