// GlobExtraction: the globs of a live frame: its segments joined into 8-connected components and
// each component's shape from its pixel moments.
#pragma once

#include <cstdint>
#include <memory>

#include "hostclient/BhAbstractDovraLiveFeatClient.h"
#include "hostclient/BhDovraSegment.h"

/// One glob as drawn, in image pixels (x the column, y the row from the top).
struct GlobStats {
    float x;
    float y;
    /// Direction of the major axis, radians.
    float angle;
    /// Extents along and across the major axis.
    float major;
    float minor;
    float area;
};

/// The pixel sums of one component: over its pixels of 1, x, y, x^2, y^2 and x y, x the column and
/// y the row. Sums are 64-bit, so the largest segment list cannot overflow them.
struct GlobAccumulator {
    /// Its index in the pool.
    int id;
    int64_t count;
    int64_t sumX;
    int64_t sumY;
    int64_t sumXX;
    int64_t sumYY;
    int64_t sumXY;
    /// The neighbours in the list of live components (newer and older); -1 at the ends.
    int newer;
    int older;
};

/// The working storage of the extraction, allocated once: the accumulators, their free list, the
/// run lists of two rows and the component labels of the runs. One frame's components stay in it
/// until the next extraction.
class GlobPool {
public:
    /// The most components of one frame.
    static constexpr int kMaxGlobs = 2000;
    /// The most runs of one row that take part.
    static constexpr int kMaxRunsPerRow = 2000;
    /// The most segments of one frame that are read: the live-feature client's segment buffer.
    static constexpr int kMaxSegments = BhAbstractDovraLiveFeatClient::kMaxSegments;

    GlobPool();
    ~GlobPool();
    GlobPool(const GlobPool&) = delete;
    GlobPool& operator=(const GlobPool&) = delete;

    /// The newest component of the last extraction; -1 when it found none.
    int newest() const;
    /// The accumulator with index id (0 to kMaxGlobs - 1).
    const GlobAccumulator& operator[](int id) const;

    struct Storage;

private:
    friend int extractGlobs(const BhDovraProtocol::Segment* segments, int capacity, GlobPool& pool);
    std::unique_ptr<Storage> storage;
};

/// Joins the segments of a frame into 8-connected components in pool and returns the newest of
/// them (the others follow through GlobAccumulator::older); -1 for none. The segments are runs of
/// length pixels from column in row, in raster order; the list ends at the first entry whose column
/// is negative as a 16-bit number, after capacity entries, or after GlobPool::kMaxSegments. A
/// segment of length 0 is passed over. Runs of consecutive rows touch when they overlap or meet at a
/// corner. With kMaxGlobs components in use a further segment ends the extraction with "2000 glob
/// limit reached.\n" on the error stream; a row's runs beyond kMaxRunsPerRow are passed over with
/// "2000 glob-per-row limit reached.\n".
int extractGlobs(const BhDovraProtocol::Segment* segments, int capacity, GlobPool& pool);

/// The shape of a component with its columns scaled by a and its rows by b: the centre, and from
/// the second moments (each pixel counted as a uniformly lit square) the angle and the extents of
/// the axes. A component of more than 49 pixels gets the fixed shape angle pi / 4, major 8^(1/4),
/// minor 0. Single precision, but for the pixel-square terms.
GlobStats globShape(const GlobAccumulator& component, float a, float b);

/// The number of components of the last extraction from first on through their older links.
int countGlobComponents(const GlobPool& pool, int first);
