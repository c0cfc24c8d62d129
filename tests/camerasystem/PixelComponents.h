// PixelComponents: a pixel grid's runs and its 8-connected components found pixel by pixel, to check the glob extraction against.
#pragma once

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <vector>

#include "hostclient/BhDovraSegment.h"
#include "toolkit/BtDArray.h"

namespace camerasystemtest {

/// The pixel sums of one component, as the extraction keeps them.
struct PixelSums {
    // 64 bits wide, since sums of squared coordinates over large components exceed 32 bits.
    int64_t count = 0;
    int64_t sumX = 0;
    int64_t sumY = 0;
    int64_t sumXX = 0;
    int64_t sumYY = 0;
    int64_t sumXY = 0;

    // Orders by the same six sums that operator== compares, so two sorted lists are equal exactly
    // when they hold the same components.
    bool operator<(const PixelSums& o) const {
        return std::tie(count, sumX, sumY, sumXX, sumYY, sumXY) <
               std::tie(o.count, o.sumX, o.sumY, o.sumXX, o.sumYY, o.sumXY);
    }
    bool operator==(const PixelSums& o) const {
        return std::tie(count, sumX, sumY, sumXX, sumYY, sumXY) ==
               std::tie(o.count, o.sumX, o.sumY, o.sumXX, o.sumYY, o.sumXY);
    }
};

/// A w x h grid of set and clear pixels, row 0 first.
struct PixelGrid {
    int width;
    int height;
    std::vector<bool> set;

    PixelGrid(int w, int h) : width(w), height(h), set(size_t(w) * h, false) {}
    // Row by row without a range check: x equal to width would give the first pixel of the next
    // row, so callers test the bounds first.
    bool at(int x, int y) const { return set[size_t(y) * width + x]; }
    void put(int x, int y) { set[size_t(y) * width + x] = true; }

    /// The maximal runs of set pixels in raster order, followed by the end entry (column 0xFFFF).
    BtDArray<BhDovraProtocol::Segment> segments() const {
        BtDArray<BhDovraProtocol::Segment> runs;
        for (int y = 0; y < height; ++y) {
            // The header has no increment because both paths in the body advance x, by one clear
            // pixel or by a whole run.
            for (int x = 0; x < width;) {
                if (!at(x, y)) {
                    ++x;
                    continue;
                }
                const int start = x;
                // The bound comes first, or a run at the right edge would continue into the next
                // row. Pixels 3 to 5 set give start 3, x 6 and length 3.
                while (x < width && at(x, y))
                    ++x;
                BhDovraProtocol::Segment run;
                run.row = static_cast<uint16_t>(y);
                run.column = static_cast<uint16_t>(start);
                run.length = static_cast<uint16_t>(x - start);
                runs.append(run);
            }
        }
        BhDovraProtocol::Segment end;
        end.column = 0xFFFF;
        runs.append(end);
        return runs;
    }

    /// The 8-connected components of the set pixels, sorted.
    std::vector<PixelSums> components() const {
        std::vector<bool> seen(set.size(), false);
        std::vector<PixelSums> found;
        std::vector<std::pair<int, int> > stack;
        for (int y0 = 0; y0 < height; ++y0) {
            for (int x0 = 0; x0 < width; ++x0) {
                if (!at(x0, y0) || seen[size_t(y0) * width + x0])
                    continue;
                PixelSums sums;
                // Pixels are marked when they are pushed, not when popped; otherwise several
                // neighbours could push the same pixel and it would be summed more than once.
                seen[size_t(y0) * width + x0] = true;
                stack.assign(1, {x0, y0});
                while (!stack.empty()) {
                    // Copies the pair, since pop_back destroys the element on the stack.
                    const auto [x, y] = stack.back();
                    stack.pop_back();
                    ++sums.count;
                    sums.sumX += x;
                    sums.sumY += y;
                    sums.sumXX += int64_t(x) * x;
                    sums.sumYY += int64_t(y) * y;
                    sums.sumXY += int64_t(x) * y;
                    for (int dy = -1; dy <= 1; ++dy) {
                        for (int dx = -1; dx <= 1; ++dx) {
                            const int nx = x + dx;
                            const int ny = y + dy;
                            // The range tests must precede at(). The centre, dx and dy both 0,
                            // needs no case of its own because it is already seen.
                            if (nx < 0 || ny < 0 || nx >= width || ny >= height || !at(nx, ny) ||
                                seen[size_t(ny) * width + nx])
                                continue;
                            seen[size_t(ny) * width + nx] = true;
                            stack.push_back({nx, ny});
                        }
                    }
                }
                found.push_back(sums);
            }
        }
        // The search finds components in raster order of their first pixel, so sorting is what
        // makes the result comparable with another method's.
        std::sort(found.begin(), found.end());
        return found;
    }
};

}  // namespace camerasystemtest
