// CircleCentreGrid: square cells of circle centres, searched outwards from a point.
#include "camerasystem/CircleCentreGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The cells are at most this many per indexed circle (and at least kMinCells), so that sparse
// circles spread over a wide area cannot make the index large.
constexpr double kCellsPerCircle = 4.0;
constexpr double kMinCells = 64.0;
// Growth of the cell size while the cells would be too many.
constexpr double kCellGrowth = 1.25;
// Circles added since the build before the cells are built again: a fixed allowance plus a share
// of the circles built on (of those chained, or of those outside the cells' area, which crowd the
// border cells).
constexpr int kAddedAllowance = 64;
constexpr int kAddedShare = 16;
constexpr int kOutsideShare = 8;
// Rounding of the cell bounds, relative to the coordinates, that a search widens its range by.
constexpr double kRangeSlack = 1e-12;
constexpr size_t kCacheLineBytes = 64;
// About how many cache lines of the index one query reads: the bounds and centres of three rows,
// and the radius and index of the nearest circles.
constexpr double kLinesPerQuery = 10;
// The cells are this much wider than the reach, so that rounding in placing a point and a centre
// cannot put two cells between them while they are within the reach of each other.
constexpr double kCellMargin = 1e-9;
// A query reads the point's row of cells and the rows on either side, each from its first circle
// on this many places, past its end into the circles that follow (beyond the reach, or in the
// cells searched anyway); the list ends with as many circles at an infinite distance, so that the
// reads stay within it.
constexpr int kNeighbourRows = 3;
constexpr int kNeighbourColumns = 3;
constexpr int kRowSpan = 8;
// The span of an index with free places, whose rows are longer.
constexpr int kSpareRowSpan = 12;
constexpr int kLongestRowSpan = kSpareRowSpan;
// A single-precision squared distance lies within a relative 2.5e-7 of the exact one (or below
// 1e-37 after an underflow); circles within this bound of the smallest one are measured exactly.
constexpr float kSingleTolerance = 1.000004f;
constexpr float kSingleFloor = 1e-37f;
constexpr int kNotInCells = CircleCentreGrid::kNoPlace;
constexpr int kFirstAddedPlace = -2;
// Within a search "no circle yet" is this index at an infinite distance, so that the first circle
// met is better than it.
constexpr int kNoCircle = std::numeric_limits<int>::max();

double infinity() { return std::numeric_limits<double>::infinity(); }

// The cell of an offset from the cells' origin, clamped to the cells; monotone in the offset, so
// that a range of offsets maps onto a range of cells.
int clampedCell(double offset, double cellsPerUnit, int count) {
    const double q = offset * cellsPerUnit;
    if (!(q > 0)) {
        return 0;
    }
    return q >= count - 1 ? count - 1 : static_cast<int>(q);
}

// Reads one byte of every cache line in order, which the processor's own prefetching turns into a
// stream; returns them combined so that the reads are kept.
template <class T>
unsigned char readThrough(const std::vector<T>& items) {
    const unsigned char* const begin = reinterpret_cast<const unsigned char*>(items.data());
    const unsigned char* const end = begin + items.size() * sizeof(T);
    unsigned char combined = 0;
    for (const unsigned char* p = begin; p < end; p += kCacheLineBytes) {
        combined ^= *p;
    }
    return combined;
}

}  // namespace

double CircleCentreGrid::squaredDistance(float centreX, float centreY, float x, float y) {
    const double dx = static_cast<double>(x) - static_cast<double>(centreX);
    const double dy = static_cast<double>(y) - static_cast<double>(centreY);
    return dx * dx + dy * dy;
}

bool CircleCentreGrid::holds(float radius, double squared) {
    const double r = radius;
    return r >= 0 && squared <= r * r;
}

bool CircleCentreGrid::inCells(const BhCircularMask& circle) const {
    return columns > 0 && std::isfinite(circle.x) && std::isfinite(circle.y) &&
           static_cast<double>(circle.radius) <= reach;
}

int CircleCentreGrid::column(double x) const { return clampedCell(x - originX, cellsPerUnit, columns); }

int CircleCentreGrid::row(double y) const { return clampedCell(y - originY, cellsPerUnit, rows); }

int CircleCentreGrid::cellOf(const BhCircularMask& circle) const { return row(circle.y) * columns + column(circle.x); }

void CircleCentreGrid::build(const std::vector<BhCircularMask>& circles, float newReach, int spareSlots) {
    reach = newReach;
    spare = std::max(spareSlots, 0);
    cellStart.clear();
    xs.clear();
    ys.clear();
    radii.clear();
    indexes.clear();
    addedHead.clear();
    chained.clear();
    added.clear();
    loose.clear();
    cellCircles = 0;
    columns = 0;
    rows = 0;
    builtCount = static_cast<int>(circles.size());
    addedOutside = 0;
    if (!(reach > 0) || !std::isfinite(reach)) {
        for (int i = 0; i < builtCount; ++i) {
            loose.push_back(i);
        }
        return;
    }
    // The cells' area is the bounding box of the circles that go into cells.
    columns = 1;
    double minX = infinity();
    double minY = infinity();
    double maxX = -infinity();
    double maxY = -infinity();
    int eligible = 0;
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
    cellSize = std::max({reach * (1 + kCellMargin), std::sqrt(spanX * spanY / limit), std::max(spanX, spanY) / limit});
    while ((std::floor(spanX * (1.0 / cellSize)) + 1) * (std::floor(spanY * (1.0 / cellSize)) + 1) > limit) {
        cellSize *= kCellGrowth;
    }
    originX = minX;
    originY = minY;
    cellsPerUnit = 1.0 / cellSize;
    columns = static_cast<int>(std::floor(spanX * cellsPerUnit)) + 1;
    rows = static_cast<int>(std::floor(spanY * cellsPerUnit)) + 1;
    const size_t cellCount = static_cast<size_t>(columns) * static_cast<size_t>(rows);

    // Counting sort of the circles by cell.
    std::vector<int> cellOfCircle(circles.size(), -1);
    cellStart.assign(cellCount + 1, 0);
    for (int i = 0; i < builtCount; ++i) {
        const BhCircularMask& circle = circles[static_cast<size_t>(i)];
        if (inCells(circle)) {
            cellOfCircle[static_cast<size_t>(i)] = cellOf(circle);
            ++cellStart[static_cast<size_t>(cellOfCircle[static_cast<size_t>(i)]) + 1];
        } else {
            loose.push_back(i);
        }
    }
    for (size_t k = 0; k < cellCount; ++k) {
        cellStart[k + 1] += cellStart[k] + spare;
    }
    // Free places hold a circle at an infinite distance, as do the places past the last cell that
    // the row reads of a query may reach.
    const float far = static_cast<float>(infinity());
    const size_t slots = static_cast<size_t>(cellStart[cellCount]) + kLongestRowSpan;
    xs.assign(slots, far);
    ys.assign(slots, far);
    radii.assign(slots, 0);
    indexes.assign(slots, kNoCircle);
    cellCircles = eligible;
    std::vector<int> next(cellStart.begin(), cellStart.end() - 1);
    for (int i = 0; i < builtCount; ++i) {
        const int cell = cellOfCircle[static_cast<size_t>(i)];
        if (cell >= 0) {
            const BhCircularMask& circle = circles[static_cast<size_t>(i)];
            const int slot = next[static_cast<size_t>(cell)]++;
            xs[static_cast<size_t>(slot)] = circle.x;
            ys[static_cast<size_t>(slot)] = circle.y;
            radii[static_cast<size_t>(slot)] = circle.radius;
            indexes[static_cast<size_t>(slot)] = i;
        }
    }
    // An index with free places is one that circles are added to: the chains are made now rather
    // than by the first circle that finds its cell full.
    if (spare > 0) {
        makeChains();
    }
}

bool CircleCentreGrid::addLast(const std::vector<BhCircularMask>& circles) {
    const int index = static_cast<int>(circles.size()) - 1;
    const BhCircularMask& circle = circles.back();
    if (!inCells(circle)) {
        loose.push_back(index);
        return true;
    }
    const double x = circle.x;
    const double y = circle.y;
    if (x < originX || y < originY || x - originX >= cellSize * columns || y - originY >= cellSize * rows) {
        ++addedOutside;
    }
    const int cell = cellOf(circle);
    for (int k = cellStart[static_cast<size_t>(cell)]; k < cellStart[static_cast<size_t>(cell) + 1]; ++k) {
        if (indexes[static_cast<size_t>(k)] == kNoCircle) {
            xs[static_cast<size_t>(k)] = circle.x;
            ys[static_cast<size_t>(k)] = circle.y;
            radii[static_cast<size_t>(k)] = circle.radius;
            indexes[static_cast<size_t>(k)] = index;
            ++cellCircles;
            return addedOutside <= kAddedAllowance / 2 + builtCount / kOutsideShare;
        }
    }
    if (addedHead.empty()) {
        makeChains();
    }
    chained[static_cast<size_t>(cell)] = 1;
    added.push_back(Added{Entry{circle.x, circle.y, circle.radius, index}, addedHead[static_cast<size_t>(cell)]});
    addedHead[static_cast<size_t>(cell)] = static_cast<int>(added.size()) - 1;
    return static_cast<int>(added.size()) <= kAddedAllowance + builtCount / kAddedShare &&
           addedOutside <= kAddedAllowance / 2 + builtCount / kOutsideShare;
}

void CircleCentreGrid::rebuild(const std::vector<BhCircularMask>& circles) {
    build(circles, static_cast<float>(reach), spare);
}

void CircleCentreGrid::makeChains() {
    const size_t cellCount = static_cast<size_t>(columns) * static_cast<size_t>(rows);
    addedHead.assign(cellCount, -1);
    chained.assign(cellCount + kNeighbourColumns - 1, 0);
    added.reserve(static_cast<size_t>(kAddedAllowance + builtCount / kAddedShare) + 1);
}

void CircleCentreGrid::setRadius(const Hit& hit, float radius) {
    if (hit.place >= 0) {
        radii[static_cast<size_t>(hit.place)] = radius;
    } else if (hit.place <= kFirstAddedPlace) {
        added[static_cast<size_t>(kFirstAddedPlace - hit.place)].entry.radius = radius;
    }
}

void CircleCentreGrid::prefetch(int queries) const {
    const size_t bytes = cellStart.size() * sizeof(int) + xs.size() * (sizeof(float) * 3 + sizeof(int)) +
                         chained.size() + added.size() * sizeof(Added);
    if (static_cast<double>(queries) * kLinesPerQuery * kCacheLineBytes < static_cast<double>(bytes)) {
        return;
    }
    volatile unsigned char sink =
        readThrough(cellStart) ^ readThrough(xs) ^ readThrough(ys) ^ readThrough(radii) ^ readThrough(indexes) ^ readThrough(chained) ^ readThrough(added);
    (void)sink;
}

CircleCentreGrid::Best CircleCentreGrid::scanAll(const std::vector<BhCircularMask>& circles, float x, float y) {
    Best best{0, squaredDistance(circles[0].x, circles[0].y, x, y), circles[0].radius};
    for (size_t i = 1; i < circles.size(); ++i) {
        const double s = squaredDistance(circles[i].x, circles[i].y, x, y);
        if (s < best.squared) {
            best = Best{static_cast<int>(i), s, circles[i].radius};
        }
    }
    return best;
}

void CircleCentreGrid::scanCells(double halfWidth, float px, float py, Best& best) const {
    const double x = px;
    const double y = py;
    const int c0 = column(x - halfWidth);
    const int c1 = column(x + halfWidth);
    const int r0 = row(y - halfWidth);
    const int r1 = row(y + halfWidth);
    // The best so far is kept in locals: through the reference it would be stored at every step.
    Best b = best;
    const auto consider = [&](const Entry& e, int at) {
        const double s = squaredDistance(e.x, e.y, px, py);
        if (s < b.squared || (s == b.squared && e.index < b.index)) {
            b = Best{e.index, s, e.radius, at};
        }
    };
    const bool anyAdded = !added.empty();
    // Rows from the point's own outwards, each way until a row lies further from the point than the
    // best circle so far. The border rows also hold the circles beyond them, which lie further still.
    const double slack = (std::fabs(y) + std::fabs(originY) + cellSize * rows) * kRangeSlack;
    int r = row(y);
    int below = r - 1;
    int above = r + 1;
    for (;;) {
        const int* const starts = cellStart.data() + static_cast<size_t>(r) * static_cast<size_t>(columns);
        const size_t end = static_cast<size_t>(starts[c1 + 1]);
        for (size_t k = static_cast<size_t>(starts[c0]); k != end; ++k) {
            consider(Entry{xs[k], ys[k], radii[k], indexes[k]}, static_cast<int>(k));
        }
        if (anyAdded) {
            const int* const heads = addedHead.data() + static_cast<size_t>(r) * static_cast<size_t>(columns);
            for (int c = c0; c <= c1; ++c) {
                for (int k = heads[c]; k >= 0; k = added[static_cast<size_t>(k)].next) {
                    consider(added[static_cast<size_t>(k)].entry, kFirstAddedPlace - k);
                }
            }
        }
        if (below >= r0) {
            const double gap = y - (originY + (below + 1) * cellSize) - slack;
            if (gap > 0 && gap * gap > b.squared) {
                below = r0 - 1;
            } else {
                r = below--;
                continue;
            }
        }
        if (above <= r1) {
            const double gap = originY + above * cellSize - y - slack;
            if (gap > 0 && gap * gap > b.squared) {
                above = r1 + 1;
            } else {
                r = above++;
                continue;
            }
        }
        break;
    }
    best = b;
}

template <int kSpan>
void CircleCentreGrid::scanNeighbourhood(float px, float py, Best& best) const {
    const int cx = column(px);
    const int cy = row(py);
    const size_t c0 = static_cast<size_t>(std::max(cx - 1, 0));
    const size_t c1 = static_cast<size_t>(std::min(cx + 1, columns - 1));
    // At the border the point's own row stands in for a missing one: a circle met twice changes
    // nothing.
    const size_t width = static_cast<size_t>(columns);
    const size_t own = static_cast<size_t>(cy) * width;
    const size_t rowAt[kNeighbourRows] = {cy > 0 ? own - width : own, own, cy + 1 < rows ? own + width : own};
    int begin[kNeighbourRows];
    int end[kNeighbourRows];
    for (int g = 0; g < kNeighbourRows; ++g) {
        begin[g] = cellStart[rowAt[g] + c0];
        end[g] = cellStart[rowAt[g] + c1 + 1];
    }
    const auto consider = [&](int index, double s, float radius, int at) {
        if (s < best.squared || (s == best.squared && index < best.index)) {
            best = Best{index, s, radius, at};
        }
    };
    const auto considerSlot = [&](size_t k) {
        consider(indexes[k], squaredDistance(xs[k], ys[k], px, py), radii[k], static_cast<int>(k));
    };
#if defined(__SSE2__)
    // Every row is read kSpan places from its first circle, whatever the row holds: past its
    // end lie circles of other cells, beyond the reach or searched anyway, and the places at the
    // end of the list. First the smallest distance in single precision; then only the circles
    // whose single-precision distance comes near it are measured exactly. The bound covers the
    // rounding of the single-precision distances (a few units in the last place, or an underflow);
    // rounding only ever makes one overflow when the smallest one does too.
    const float* const x = xs.data();
    const float* const y = ys.data();
    const __m128 px4 = _mm_set1_ps(px);
    const __m128 py4 = _mm_set1_ps(py);
    const auto distances = [&](int k) {
        const __m128 dx = _mm_sub_ps(_mm_loadu_ps(x + k), px4);
        const __m128 dy = _mm_sub_ps(_mm_loadu_ps(y + k), py4);
        return _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy));
    };
    static_assert(kSpan % 4 == 0 && kSpan <= kLongestRowSpan, "rows are read four places at a time");
    constexpr int kPerRow = kSpan / 4;
    constexpr int kGroups = kNeighbourRows * kPerRow;
    __m128 d[kGroups];
    for (int g = 0; g < kNeighbourRows; ++g) {
        for (int q = 0; q < kPerRow; ++q) {
            d[g * kPerRow + q] = distances(begin[g] + 4 * q);
        }
    }
    __m128 smallest = d[0];
    for (int q = 1; q < kGroups; ++q) {
        smallest = _mm_min_ps(smallest, d[q]);
    }
    smallest = _mm_min_ps(smallest, _mm_shuffle_ps(smallest, smallest, _MM_SHUFFLE(1, 0, 3, 2)));
    smallest = _mm_min_ps(smallest, _mm_shuffle_ps(smallest, smallest, _MM_SHUFFLE(2, 3, 0, 1)));
    if (std::isinf(_mm_cvtss_f32(smallest))) {
        // Nothing came within single precision's range (no circle nearby at all, mostly): every
        // place read would pass the bound, so only the rows' own circles are measured.
        for (int g = 0; g < kNeighbourRows; ++g) {
            for (int k = begin[g]; k < end[g]; ++k) {
                considerSlot(static_cast<size_t>(k));
            }
        }
    } else {
        const __m128 bound =
            _mm_add_ps(_mm_mul_ps(smallest, _mm_set1_ps(kSingleTolerance)), _mm_set1_ps(kSingleFloor));
        unsigned long long near = 0;
        for (int q = 0; q < kGroups; ++q) {
            near |= static_cast<unsigned long long>(_mm_movemask_ps(_mm_cmple_ps(d[q], bound))) << (4 * q);
        }
        for (; near != 0; near &= near - 1) {
            const int lane = __builtin_ctzll(near);
            considerSlot(static_cast<size_t>(begin[lane / kSpan] + lane % kSpan));
        }
        // Rows of more circles than the span: the rest of them, one by one.
        for (int g = 0; g < kNeighbourRows; ++g) {
            for (int k = begin[g] + kSpan; k < end[g]; ++k) {
                considerSlot(static_cast<size_t>(k));
            }
        }
    }
#else
    for (int g = 0; g < kNeighbourRows; ++g) {
        for (int k = begin[g]; k < end[g]; ++k) {
            considerSlot(static_cast<size_t>(k));
        }
    }
#endif
    if (!added.empty()) {
        for (const size_t at : rowAt) {
            // The flags of the cells past c1 only ever make the row be looked at for nothing.
            const unsigned char* const flags = chained.data() + at + c0;
            if ((flags[0] | flags[1] | flags[2]) == 0) {
                continue;
            }
            for (size_t c = c0; c <= c1; ++c) {
                for (int k = addedHead[at + c]; k >= 0; k = added[static_cast<size_t>(k)].next) {
                    const Entry& e = added[static_cast<size_t>(k)].entry;
                    consider(e.index, squaredDistance(e.x, e.y, px, py), e.radius, kFirstAddedPlace - k);
                }
            }
        }
    }
}

void CircleCentreGrid::scanNeighbourhoodOf(float px, float py, Best& best) const {
    if (spare > 0) {
        scanNeighbourhood<kSpareRowSpan>(px, py, best);
    } else {
        scanNeighbourhood<kRowSpan>(px, py, best);
    }
}

CircleCentreGrid::Hit CircleCentreGrid::search(const std::vector<BhCircularMask>& circles, float px, float py,
                                               bool containingOnly) const {
    const Hit none{-1, infinity(), 0, kNotInCells};
    if (circles.empty()) {
        return none;
    }
    const auto settled = [&](const Best& b) {
        if (b.index == kNoCircle || (containingOnly && !holds(b.radius, b.squared))) {
            return none;
        }
        return Hit{b.index, b.squared, b.radius, b.place};
    };
    // Cells cannot place a point that is not finite; such a point is compared with every circle.
    if (!std::isfinite(px) || !std::isfinite(py)) {
        return settled(scanAll(circles, px, py));
    }
    Best best{kNoCircle, infinity(), 0};
    for (int i : loose) {
        const BhCircularMask& circle = circles[static_cast<size_t>(i)];
        const double s = squaredDistance(circle.x, circle.y, px, py);
        if (std::isnan(s)) {
            if (i == 0) {
                return settled(Best{0, s, circle.radius});
            }
            continue;
        }
        if (s < best.squared || (s == best.squared && i < best.index)) {
            best = Best{i, s, circle.radius};
        }
    }
    if (cellCircles == 0 && added.empty()) {
        return settled(best);
    }
    scanNeighbourhoodOf(px, py, best);
    // Every circle in a cell that was not looked at lies further than the reach.
    if (best.squared <= reach * reach) {
        return settled(best);
    }
    // A circle beyond the reach whose radius is within it cannot hold the point.
    if (containingOnly && (best.index == kNoCircle || !holds(best.radius, best.squared))) {
        return none;
    }
    const double distance = best.index == kNoCircle ? infinity() : std::sqrt(best.squared);
    scanCells(distance + (std::fabs(px) + std::fabs(py) + distance) * kRangeSlack, px, py, best);
    return settled(best);
}

CircleCentreGrid::Hit CircleCentreGrid::nearest(const std::vector<BhCircularMask>& circles, float x, float y) const {
    return search(circles, x, y, false);
}

CircleCentreGrid::Hit CircleCentreGrid::nearestContaining(const std::vector<BhCircularMask>& circles, float x,
                                                          float y) const {
    // Without loose circles the cells next to a finite point settle the answer.
    if (loose.empty() && columns > 0 && std::isfinite(x) && std::isfinite(y)) {
        Best best{kNoCircle, infinity(), 0};
        scanNeighbourhoodOf(x, y, best);
        if (best.index != kNoCircle && best.squared <= reach * reach && holds(best.radius, best.squared)) {
            return Hit{best.index, best.squared, best.radius, best.place};
        }
        return Hit{-1, infinity(), 0, kNotInCells};
    }
    return search(circles, x, y, true);
}
