// CircleCentreGrid: finds the circle whose centre lies nearest to a point, without looking at
// every circle.
#pragma once

#include <vector>

#include "hostclient/BhCircularMask.h"

/// An index over a list of circles that it does not own. Distances are compared as squared
/// Euclidean distances in double precision; of equal distances the earliest circle wins. When the
/// first circle's distance is not a number it is the nearest, and other circles whose distance is
/// not a number never are: exactly what a scan finds that starts with the first circle and moves
/// on only to a strictly nearer one. A point lies inside a circle when its squared distance is at
/// most the squared radius and the radius is not negative.
///
/// Circles with finite centres whose radius is at most the reach are kept in square cells a little
/// wider than the reach; the others are looked at by every query. A query looks at the point's
/// cell and the eight around it, which hold every circle within the reach, and further only when
/// what it found there does not settle the answer. It sifts those circles in single precision and
/// measures only the nearest few exactly. The reach must hold for every circle in the cells: a
/// radius may change (setRadius) only while it stays within the reach.
class CircleCentreGrid {
public:
    /// The place of a circle that the index keeps in no cell.
    static constexpr int kNoPlace = -1;
    /// A nearest circle: its index (-1 for none), its squared distance from the point, its radius
    /// and where the index keeps it (for setRadius): a place of the cells (0 and up), a chained
    /// circle (-2 and down) or neither (kNoPlace).
    struct Hit {
        int index;
        double squaredDistance;
        float radius;
        int place;
    };

    /// Indexes circles for the given reach, leaving spareSlots free places in every cell for circles
    /// added later. A reach that is not a positive finite number puts every circle in the list that
    /// each query scans.
    void build(const std::vector<BhCircularMask>& circles, float reach, int spareSlots = 0);
    /// Indexes the last circle of circles, which has just been appended to the list built on: in a
    /// free place of its cell, or else in a chain of its cell that queries follow one by one. False
    /// once the chains have grown long: the index still finds every circle, but should be built
    /// anew (rebuild) before the next query.
    bool addLast(const std::vector<BhCircularMask>& circles);
    /// Builds the index anew from circles for the reach and free places it was built for.
    void rebuild(const std::vector<BhCircularMask>& circles);
    /// Takes the new radius of the circle of a hit of the index as it stands, which is at most the
    /// reach (nothing for a hit in no cell: the index reads those circles from the list).
    void setRadius(const Hit& hit, float radius);

    /// Reads the index through once, so that its parts are in the processor's caches, when the
    /// given number of queries would otherwise fetch about as much of it from memory: they look at
    /// it in no order, and fetching its parts one by one costs more than reading it through.
    void prefetch(int queries) const;

    /// The nearest circle of circles (index -1 when there is none).
    Hit nearest(const std::vector<BhCircularMask>& circles, float x, float y) const;
    /// The nearest circle when the point lies inside it; otherwise index -1, without the search
    /// that finding a nearest circle that does not hold the point may take.
    Hit nearestContaining(const std::vector<BhCircularMask>& circles, float x, float y) const;

    /// The squared distance of (x, y) from (centreX, centreY), in double precision.
    static double squaredDistance(float centreX, float centreY, float x, float y);
    /// True when a point at squaredDistance from the centre lies inside a circle of radius.
    static bool holds(float radius, double squaredDistance);

private:
    // A circle with its radius and index.
    struct Entry {
        float x;
        float y;
        float radius;
        int index;
    };
    // A circle placed after the build: chained per cell.
    struct Added {
        Entry entry;
        int next;
    };
    // The best circle of a search so far.
    struct Best {
        int index;
        double squared;
        float radius;
        // As in Hit.
        int place = kNoPlace;
    };

    Hit search(const std::vector<BhCircularMask>& circles, float x, float y, bool containingOnly) const;
    // Every circle in order, moving on only to a strictly nearer one.
    static Best scanAll(const std::vector<BhCircularMask>& circles, float x, float y);
    // The point's cell and the cells next to it, which hold every circle within the reach; the
    // rows read kSpan places at once.
    template <int kSpan>
    void scanNeighbourhood(float px, float py, Best& best) const;
    // The same with the span that suits the index's free places.
    void scanNeighbourhoodOf(float px, float py, Best& best) const;
    // The cells within halfWidth of the point in both axes.
    void scanCells(double halfWidth, float px, float py, Best& best) const;
    int cellOf(const BhCircularMask& circle) const;
    // Empty chains for every cell.
    void makeChains();
    int column(double x) const;
    int row(double y) const;
    bool inCells(const BhCircularMask& circle) const;

    double reach = 0;
    double cellSize = 0;
    double cellsPerUnit = 0;
    double originX = 0;
    double originY = 0;
    int columns = 0;
    int rows = 0;
    // The circles of the build, cell by cell: those of cell k are in the places cellStart[k] up to
    // cellStart[k + 1] of the centres, radii and indexes. Free places, and a few places past the
    // last cell, hold a circle at an infinite distance without an index.
    std::vector<int> cellStart;
    std::vector<float> xs;
    std::vector<float> ys;
    std::vector<float> radii;
    std::vector<int> indexes;
    // Circles in the places of the cells.
    int cellCircles = 0;
    // Per cell the first chained circle, -1 for none; empty until chains are made.
    std::vector<int> addedHead;
    // Per cell whether it has a chain (1) or not (0), and two more cells' worth of zeros; empty
    // until chains are made.
    std::vector<unsigned char> chained;
    std::vector<Added> added;
    // Circles in no cell, in index order.
    std::vector<int> loose;
    int builtCount = 0;
    // Free places per cell at the build.
    int spare = 0;
    // Circles added since the build that fell outside the cells' area (into the border cells).
    int addedOutside = 0;
};
