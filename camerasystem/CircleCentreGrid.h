// CircleCentreGrid: finds the circle whose centre lies nearest to a point, without looking at
// every circle.
#pragma once

#include <cstdint>
#include <vector>

#include "hostclient/BhCircularMask.h"

/// An index over a list of circles that it does not own. The nearest circle is the one whose centre
/// has the smallest Euclidean distance from the point (computed in double precision); of equal
/// distances the earliest circle wins. When the first circle's distance is not a number it is the
/// nearest, and other circles whose distance is not a number never are: exactly what a scan that
/// starts with the first circle and moves on only to a strictly nearer one finds.
///
/// Circles with finite centres whose radius is at most the reach go into square cells of at least
/// the reach; the others are looked at for every query. A query then looks at the few cells within
/// the reach of the point, and further only when what it found there does not settle the answer.
/// The reach must hold for every circle in the cells: a radius may change only while it stays
/// within the reach.
class CircleCentreGrid {
public:
    /// A nearest circle: its index (-1 for none) and its distance from the point.
    struct Hit {
        int index;
        double distance;
    };

    /// An empty index: every query answers none until build.
    CircleCentreGrid() = default;

    /// Indexes circles for the given reach. A reach that is not a positive finite number puts every
    /// circle in the list that each query scans.
    void build(const std::vector<BhCircularMask>& circles, float reach);
    /// Indexes the last circle of circles, which has just been appended to the list built on.
    void addLast(const std::vector<BhCircularMask>& circles);

    /// The nearest circle of circles (index -1 when there is none).
    Hit nearest(const std::vector<BhCircularMask>& circles, float x, float y) const;
    /// The nearest circle when the point lies inside it (distance at most its radius); otherwise
    /// index -1, without the search that finding the nearest outside circle may take.
    Hit nearestContaining(const std::vector<BhCircularMask>& circles, float x, float y) const;

    /// The distance of (x, y) from the circle's centre, in double precision.
    static double distance(const BhCircularMask& circle, float x, float y);

private:
    struct Entry {
        float x;
        float y;
        int index;
    };

    Hit search(const std::vector<BhCircularMask>& circles, float x, float y, bool containingOnly) const;
    // Every circle in order, moving on only to a strictly nearer one.
    static Hit scanAll(const std::vector<BhCircularMask>& circles, float x, float y);
    void scanCells(double x, double y, double halfWidth, float px, float py, Hit& best) const;
    void scanAllCells(float px, float py, Hit& best) const;
    void place(const BhCircularMask& circle, int index);
    int column(double x) const;
    int row(double y) const;
    bool inCells(const BhCircularMask& circle) const;

    double reach = 0;
    double cellSize = 0;
    double originX = 0;
    double originY = 0;
    int columns = 0;
    int rows = 0;
    std::vector<std::vector<Entry>> cells;
    // Circles in no cell, in index order.
    std::vector<int> loose;
    int cellCircles = 0;
    // Circles placed since build, and those of them that fell outside the cells' area.
    int builtCount = 0;
    int placedOutside = 0;
};
