// Tests of joining segments into glob components and of the glob shapes.
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "camerasystem/GlobExtraction.h"
#include "tests/camerasystem/PixelComponents.h"

using camerasystemtest::PixelGrid;
using camerasystemtest::PixelSums;
using BhDovraProtocol::Segment;

namespace {

// Feeds hand-made and random segment lists to extractGlobs and compares the components it leaves
// in a GlobPool with expected counts, sums and shapes. An extraction returns the id of its newest
// component, or -1 for none, and the rest are reached through the older links in the pool. The
// helpers copy that chain into PixelSums values, which stay valid when the pool is used again.
// Several tests run many extractions on one pool, so nothing of an earlier frame may show up in a
// later one.
Segment run(int row, int column, int length) {
    Segment s;
    s.row = static_cast<uint16_t>(row);
    s.column = static_cast<uint16_t>(column);
    s.length = static_cast<uint16_t>(length);
    return s;
}

// 0xFFFF is -1 as a signed 16-bit number, and a negative column is what ends a list.
Segment endOfList() {
    return run(0, 0xFFFF, 0);
}

// Copies the six sums alone, so comparisons ignore the accumulator's links and its place in the
// pool.
PixelSums sumsOf(const GlobAccumulator& a) {
    PixelSums s;
    s.count = a.count;
    s.sumX = a.sumX;
    s.sumY = a.sumY;
    s.sumXX = a.sumXX;
    s.sumYY = a.sumYY;
    s.sumXY = a.sumXY;
    return s;
}

/// The components of the last extraction, newest first.
std::vector<PixelSums> componentsOf(const GlobPool& pool, int newest) {
    std::vector<PixelSums> found;
    // A negative id ends the chain, so an extraction without components gives an empty list.
    for (int id = newest; id >= 0; id = pool[id].older)
        found.push_back(sumsOf(pool[id]));
    return found;
}

std::vector<PixelSums> sorted(std::vector<PixelSums> list) {
    std::sort(list.begin(), list.end());
    return list;
}

// componentsOf holds the pool by reference, so it reads the accumulators after extractGlobs has
// filled them, in whatever order the two arguments are evaluated.
std::vector<PixelSums> extract(const std::vector<Segment>& segments, GlobPool& pool) {
    return componentsOf(pool, extractGlobs(segments.data(), static_cast<int>(segments.size()), pool));
}

}  // namespace

TEST(GlobExtractionTest, RunsOfConsecutiveRowsJoinWhenTheyOverlapOrMeetAtACorner) {
    struct Case {
        const char* label;
        std::vector<Segment> segments;
        int components;
    };
    // A run covers column to column + length - 1. The run at 5 of length 5 ends at 9: one below it
    // starting at 10 touches its corner and joins, one starting at 11 leaves column 10 free and
    // stays apart.
    const Case cases[] = {
        {"no segments", {endOfList()}, 0},
        {"meet at a corner, to the right", {run(0, 5, 5), run(1, 10, 3), endOfList()}, 1},
        {"meet at a corner, to the left", {run(0, 10, 3), run(1, 5, 5), endOfList()}, 1},
        {"one column between", {run(0, 5, 5), run(1, 11, 3), endOfList()}, 2},
        {"overlapping", {run(0, 5, 5), run(1, 7, 1), endOfList()}, 1},
        {"a row between", {run(0, 5, 5), run(2, 5, 5), endOfList()}, 2},
        {"two runs of a row never join by themselves", {run(0, 0, 2), run(0, 3, 2), endOfList()}, 2},
        {"a later run joins two components", {run(0, 0, 2), run(0, 6, 2), run(1, 1, 6), endOfList()}, 1},
        {"a length of 0 is passed over", {run(0, 5, 1), run(1, 6, 0), run(2, 7, 1), endOfList()}, 2},
    };
    GlobPool pool;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const int newest = extractGlobs(c.segments.data(), static_cast<int>(c.segments.size()), pool);
        EXPECT_EQ(c.components, countGlobComponents(pool, newest));
    }
}

TEST(GlobExtractionTest, ComponentsAndTheirSumsMatchThoseFoundPixelByPixel) {
    // Random frames of every density, from scattered pixels to one tangle of bent shapes.
    std::mt19937 random(7);
    GlobPool pool;
    for (int frame = 0; frame < 60; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        PixelGrid grid(48, 40);
        // Sets about density tenths of the pixels: none in frames 0, 6, 12 and so on, about half
        // in frames 5, 11, 17.
        const int density = frame % 6;
        for (int y = 0; y < grid.height; ++y) {
            for (int x = 0; x < grid.width; ++x) {
                if (int(random() % 10) < density)
                    grid.put(x, y);
            }
        }
        const BtDArray<Segment> segments = grid.segments();
        const int newest = extractGlobs(segments.items, segments.size, pool);
        EXPECT_EQ(grid.components(), sorted(componentsOf(pool, newest)));
    }
}

TEST(GlobExtractionTest, ComponentsComeNewestFirst) {
    GlobPool pool;
    // Three spots, the middle one started last by its second row.
    const std::vector<PixelSums> found =
        extract({run(0, 0, 1), run(0, 10, 1), run(1, 20, 1), endOfList()}, pool);
    ASSERT_EQ(3u, found.size());
    // Each spot is one pixel, so its sumX is its column and tells which spot it is.
    EXPECT_EQ(20, found[0].sumX);
    EXPECT_EQ(10, found[1].sumX);
    EXPECT_EQ(0, found[2].sumX);
}

TEST(GlobExtractionTest, TheListEndsAtANegativeColumnOrAtItsCapacity) {
    GlobPool pool;
    // The middle entry has a length of 1, so only its column can end the list, and the spot at 10
    // behind it must not count.
    std::vector<Segment> segments = {run(0, 0, 1), run(0, 0x8000, 1), run(0, 10, 1)};
    EXPECT_EQ(1, countGlobComponents(pool, extractGlobs(segments.data(), 3, pool)));
    segments[1] = run(0, 5, 1);
    EXPECT_EQ(2, countGlobComponents(pool, extractGlobs(segments.data(), 2, pool)));
    EXPECT_EQ(-1, extractGlobs(segments.data(), 0, pool));
}

TEST(GlobExtractionTest, TheLargestRunsOfTheLongestListDoNotOverflowTheSums) {
    // The widest runs a segment can describe, each row joined to the one above.
    GlobPool pool;
    std::vector<Segment> segments;
    // The largest column that is not negative in signed 16 bits; with the largest length the last
    // column is 98301. The column sum of one row is already 65535 x 65534 = 4294770690, too large
    // for a signed 32-bit integer.
    const int first = 0x7FFF;
    const int length = 0xFFFF;
    // Every run has the same columns, so their sums are counted once, pixel by pixel.
    int64_t columns = 0;
    int64_t squares = 0;
    for (int64_t x = first; x < first + length; ++x) {
        columns += x;
        squares += x * x;
    }
    PixelSums expected;
    for (int row = 0; row < GlobPool::kMaxSegments; ++row) {
        segments.push_back(run(row, first, length));
        expected.count += length;
        expected.sumX += columns;
        // Widening row first makes the whole product 64-bit, here and for sumYY.
        expected.sumY += int64_t(row) * length;
        expected.sumXX += squares;
        expected.sumYY += int64_t(row) * row * length;
        expected.sumXY += columns * row;
    }
    segments.push_back(endOfList());
    const std::vector<PixelSums> found = extract(segments, pool);
    ASSERT_EQ(1u, found.size());
    EXPECT_EQ(expected, found[0]);
}

TEST(GlobExtractionTest, TheGlobLimitEndsTheFrameWithOneLine) {
    GlobPool pool;
    std::vector<Segment> segments;
    // A hundred spots to a row, two apart in both directions, so none touch: spot 101 lies at row
    // 2, column 2.
    for (int i = 0; i < GlobPool::kMaxGlobs + 5; ++i)
        segments.push_back(run(2 * (i / 100), 2 * (i % 100), 1));
    segments.push_back(endOfList());
    testing::internal::CaptureStderr();
    const int newest = extractGlobs(segments.data(), static_cast<int>(segments.size()), pool);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(GlobPool::kMaxGlobs, countGlobComponents(pool, newest));
    // Comparing the whole text also shows that the message comes once, not for each of the five
    // surplus spots.
    EXPECT_EQ("2000 glob limit reached.\n", errors);

    // Spots that join free their accumulators: far more runs than accumulators are fine.
    segments.clear();
    for (int row = 0; row < 3 * GlobPool::kMaxGlobs; ++row)
        segments.push_back(run(row, 0, 1));
    segments.push_back(endOfList());
    testing::internal::CaptureStderr();
    EXPECT_EQ(1u, extract(segments, pool).size());
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
}

TEST(GlobExtractionTest, RunsOfARowBeyondTheRowLimitArePassedOver) {
    // One long run, then a row of single pixels that all join it, then a row that joins again.
    GlobPool pool;
    std::vector<Segment> segments = {run(0, 0, 2 * GlobPool::kMaxRunsPerRow + 10)};
    // The last of these pixels is at column 2 * kMaxRunsPerRow + 4, still below the long run.
    for (int i = 0; i < GlobPool::kMaxRunsPerRow + 3; ++i)
        segments.push_back(run(1, 2 * i, 1));
    segments.push_back(run(2, 0, 1));
    segments.push_back(endOfList());
    testing::internal::CaptureStderr();
    const std::vector<PixelSums> found = extract(segments, pool);
    EXPECT_EQ("2000 glob-per-row limit reached.\n", testing::internal::GetCapturedStderr());
    ASSERT_EQ(1u, found.size());
    // The long run, kMaxRunsPerRow pixels of row 1 and the one of row 2: for a limit of 2000, 4010
    // + 2000 + 1 = 6011. The final 1 shows that extraction goes on with the next row, whereas the
    // glob limit ends the frame.
    EXPECT_EQ(2 * GlobPool::kMaxRunsPerRow + 10 + GlobPool::kMaxRunsPerRow + 1, found[0].count);
}

// The expected axes are the fourth root of four times the scaled second moment, summed over the
// pixels with 1/12 added for each. The row of 8 has 8 x (5.25 + 1/12) = 42.667 along it, so major
// is the fourth root of 170.67, which is 3.6144; across it, 8/12 gives 1.2779.
TEST(GlobExtractionTest, ShapesFollowTheMomentsOfTheComponent) {
    GlobPool pool;
    struct Case {
        const char* label;
        std::vector<Segment> segments;
        float a;
        float b;
        GlobStats shape;
    };
    // A vertical long axis is expected as -pi/2. Angles are compared as plain numbers, so pi/2
    // would fail although it describes the same line.
    const float pi = 3.14159265f;
    // major and minor of a single pixel: the fourth roots of 2 x 1/12 scaled by the aspect.
    const Case cases[] = {
        {"a single pixel, the default aspect", {run(7, 3, 1), endOfList()}, 0.5f, 2.0f,
         {1.5f, 14.0f, -pi / 2, 1.0746f, 0.5373f, 1.0f}},
        {"a single pixel, unscaled", {run(7, 3, 1), endOfList()}, 1.0f, 1.0f, {3.0f, 7.0f, 0.0f, 0.7598f, 0.7598f, 1.0f}},
        {"a row of 8 pixels", {run(2, 10, 8), endOfList()}, 1.0f, 1.0f, {13.5f, 2.0f, 0.0f, 3.6144f, 1.2779f, 8.0f}},
        {"a column of 8 pixels", {run(0, 4, 1), run(1, 4, 1), run(2, 4, 1), run(3, 4, 1), run(4, 4, 1), run(5, 4, 1),
                                  run(6, 4, 1), run(7, 4, 1), endOfList()},
         1.0f, 1.0f, {4.0f, 3.5f, -pi / 2, 3.6144f, 1.2779f, 8.0f}},
        {"a diagonal", {run(0, 0, 1), run(1, 1, 1), run(2, 2, 1), run(3, 3, 1), endOfList()}, 1.0f, 1.0f,
         {1.5f, 1.5f, pi / 4, 2.5356f, 1.0746f, 4.0f}},
        {"50 pixels take the fixed shape", {run(0, 0, 25), run(1, 0, 25), endOfList()}, 0.5f, 2.0f,
         {6.0f, 1.0f, pi / 4, 1.6818f, 0.0f, 50.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const int newest = extractGlobs(c.segments.data(), static_cast<int>(c.segments.size()), pool);
        // Must stop the test here on a mismatch: without a component newest is -1, which is no
        // index into the pool.
        ASSERT_EQ(1, countGlobComponents(pool, newest));
        const GlobStats s = globShape(pool[newest], c.a, c.b);
        EXPECT_NEAR(c.shape.x, s.x, 1e-4);
        EXPECT_NEAR(c.shape.y, s.y, 1e-4);
        EXPECT_NEAR(c.shape.angle, s.angle, 1e-4);
        EXPECT_NEAR(c.shape.major, s.major, 1e-3);
        EXPECT_NEAR(c.shape.minor, s.minor, 1e-3);
        EXPECT_NEAR(c.shape.area, s.area, 1e-4);
    }
}
