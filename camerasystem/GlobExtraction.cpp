// GlobExtraction: the globs of a live frame: its segments joined into 8-connected components and
// each component's shape from its pixel moments.
#include "camerasystem/GlobExtraction.h"

#include <cmath>
#include <iostream>

namespace {

// A component larger than this is not shaped from its moments.
constexpr int64_t kMaxShapedPixels = 49;
constexpr float kHalfPi = 1.57079632679f;

// One run of a row: its first and last column and the label of its component.
struct Run {
    int first;
    int last;
    int label;
};

// The sum of c^2 for c from 0 to n.
int64_t sumOfSquares(int64_t n) {
    return n * (n + 1) * (2 * n + 1) / 6;
}

}  // namespace

// Every run of a frame gets a label; labels of joined components point to one another (a union of
// sets), so that a merge changes no run lists. The root label of a component names its
// accumulator.
struct GlobPool::Storage {
    GlobAccumulator accumulators[kMaxGlobs];
    // Free accumulator indices; the next one handed out is freeIds[freeCount - 1].
    int freeIds[kMaxGlobs];
    int freeCount;
    bool inUse[kMaxGlobs];
    int newest;
    int labelParent[kMaxSegments];
    int labelAccumulator[kMaxSegments];
    int labelCount;
    Run runs[2][kMaxRunsPerRow];

    void reset() {
        for (int i = 0; i < kMaxGlobs; ++i) {
            freeIds[i] = kMaxGlobs - 1 - i;
            inUse[i] = false;
        }
        freeCount = kMaxGlobs;
        newest = -1;
        labelCount = 0;
    }

    int root(int label) {
        while (labelParent[label] != label) {
            labelParent[label] = labelParent[labelParent[label]];
            label = labelParent[label];
        }
        return label;
    }

    // A new component of the run [first, last] of row, at the head of the list; its label.
    int newComponent(int row, int first, int length) {
        const int id = freeIds[--freeCount];
        inUse[id] = true;
        GlobAccumulator& a = accumulators[id];
        const int last = first + length - 1;
        a.id = id;
        a.count = length;
        a.sumX = static_cast<int64_t>(length) * (first + last) / 2;
        a.sumY = static_cast<int64_t>(row) * length;
        a.sumXX = sumOfSquares(last) - sumOfSquares(first - 1);
        a.sumYY = static_cast<int64_t>(row) * row * length;
        a.sumXY = static_cast<int64_t>(row) * a.sumX;
        a.newer = -1;
        a.older = newest;
        if (newest >= 0)
            accumulators[newest].newer = id;
        newest = id;
        const int label = labelCount++;
        labelParent[label] = label;
        labelAccumulator[label] = id;
        return label;
    }

    // Joins the component of label from into that of label into; false when either names no
    // accumulator in use, which the labelling never leaves behind.
    bool merge(int from, int into) {
        const int fromRoot = root(from);
        const int intoRoot = root(into);
        if (fromRoot == intoRoot)
            return true;
        const int fromId = labelAccumulator[fromRoot];
        const int intoId = labelAccumulator[intoRoot];
        if (!inUse[fromId] || !inUse[intoId])
            return false;
        GlobAccumulator& source = accumulators[fromId];
        GlobAccumulator& target = accumulators[intoId];
        target.count += source.count;
        target.sumX += source.sumX;
        target.sumY += source.sumY;
        target.sumXX += source.sumXX;
        target.sumYY += source.sumYY;
        target.sumXY += source.sumXY;
        if (source.newer >= 0)
            accumulators[source.newer].older = source.older;
        else
            newest = source.older;
        if (source.older >= 0)
            accumulators[source.older].newer = source.newer;
        inUse[fromId] = false;
        freeIds[freeCount++] = fromId;
        labelParent[fromRoot] = intoRoot;
        return true;
    }
};

GlobPool::GlobPool() : storage(new Storage) {
    storage->reset();
}

GlobPool::~GlobPool() = default;

int GlobPool::newest() const {
    return storage->newest;
}

const GlobAccumulator& GlobPool::operator[](int id) const {
    return storage->accumulators[id];
}

int extractGlobs(const BhDovraProtocol::Segment* segments, int capacity, GlobPool& pool) {
    GlobPool::Storage& s = *pool.storage;
    s.reset();
    const int end = capacity < GlobPool::kMaxSegments ? capacity : GlobPool::kMaxSegments;
    Run* previous = s.runs[0];
    Run* current = s.runs[1];
    int previousCount = 0;
    int currentCount = 0;
    // The rows of the two run lists; -1 while a list belongs to no row.
    int previousRow = -1;
    int currentRow = -1;
    bool skippingRow = false;
    for (int i = 0; i < end; ++i) {
        const BhDovraProtocol::Segment& segment = segments[i];
        if (static_cast<int16_t>(segment.column) < 0)
            break;
        if (segment.length < 1)
            continue;
        const int row = segment.row;
        if (row != currentRow) {
            Run* swap = previous;
            previous = current;
            current = swap;
            previousCount = currentRow < 0 ? 0 : currentCount;
            previousRow = currentRow;
            currentRow = row;
            currentCount = 0;
            skippingRow = false;
        }
        if (skippingRow)
            continue;
        if (s.freeCount == 0) {
            std::cerr << GlobPool::kMaxGlobs << " glob limit reached.\n";
            return s.newest;
        }
        if (currentCount == GlobPool::kMaxRunsPerRow) {
            std::cerr << GlobPool::kMaxRunsPerRow << " glob-per-row limit reached.\n";
            skippingRow = true;
            continue;
        }
        const int first = segment.column;
        const int last = first + segment.length - 1;
        const int label = s.newComponent(row, first, segment.length);
        current[currentCount++] = Run{first, last, label};
        if (previousRow < 0 || row - previousRow > 1)
            continue;
        for (int k = 0; k < previousCount; ++k) {
            const Run& above = previous[k];
            if (above.last < first - 1)
                continue;
            if (above.first > last + 1)
                break;
            if (!s.merge(label, above.label)) {
                std::cerr << "globaccesspointer<1\n";
                s.reset();
                return -1;
            }
        }
    }
    return s.newest;
}

GlobStats globShape(const GlobAccumulator& component, float a, float b) {
    const int64_t n = component.count;
    const float nf = static_cast<float>(n);
    GlobStats shape;
    shape.x = a * static_cast<float>(component.sumX) / nf;
    shape.y = b * static_cast<float>(component.sumY) / nf;
    shape.area = a * b * nf;
    if (n > kMaxShapedPixels) {
        shape.angle = std::atan2(2.0f, 2.0f);
        shape.major = std::pow(8.0f, 0.25f);
        shape.minor = 0.0f;
        return shape;
    }
    const float mx = shape.x;
    const float my = shape.y;
    const float mxx = a * b *
                      static_cast<float>(a * a * static_cast<float>(component.sumXX) - nf * mx * mx +
                                         static_cast<double>(n) * (a * a) / 12.0);
    const float myy = a * b *
                      static_cast<float>(b * b * static_cast<float>(component.sumYY) - nf * my * my +
                                         static_cast<double>(n) * (b * b) / 12.0);
    const float mxy = a * b * (a * b * static_cast<float>(component.sumXY) - nf * mx * my);
    if (mxy == 0.0f) {
        if (myy > mxx) {
            shape.angle = -kHalfPi;
            shape.major = std::sqrt(2.0f * std::sqrt(myy));
            shape.minor = std::sqrt(2.0f * std::sqrt(mxx));
        } else {
            shape.angle = 0.0f;
            shape.major = std::sqrt(2.0f * std::sqrt(mxx));
            shape.minor = std::sqrt(2.0f * std::sqrt(myy));
        }
        return shape;
    }
    const float root = std::sqrt(4.0f * mxy * mxy + (myy - mxx) * (myy - mxx));
    shape.angle = mxx <= myy ? std::atan2(myy - mxx + root, 2.0f * mxy) : std::atan2(2.0f * mxy, mxx - myy + root);
    shape.major = std::pow(2.0f * (myy + mxx + root), 0.25f);
    const float rest = myy + mxx - root;
    shape.minor = rest > 0.0f ? std::pow(2.0f * rest, 0.25f) : 0.0f;
    return shape;
}

int countGlobComponents(const GlobPool& pool, int first) {
    int count = 0;
    for (int id = first; id >= 0; id = pool[id].older)
        ++count;
    return count;
}
