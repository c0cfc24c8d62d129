// BgVertexBatch: two-dimensional vertices gathered in a client-side array and drawn with one call.
#pragma once

#include <cstddef>
#include <vector>

/// The vertices of many primitives of one kind, drawn with one glDrawArrays from a client-side
/// vertex array in the current colour and transform: the rasteriser draws them as it draws the
/// same vertices given one by one between a begin and an end of that kind.
class BgVertexBatch {
public:
    enum class Kind { points, lines, quads };

    explicit BgVertexBatch(Kind kind) : kind(kind) {}

    void clear() { coordinates.clear(); }
    void add(float x, float y) {
        coordinates.push_back(x);
        coordinates.push_back(y);
    }
    /// Keeps the first vertices (new ones are at the origin).
    void resize(int vertices) { coordinates.resize(static_cast<size_t>(vertices) * 2); }
    /// Moves the vertex of index vertex (below vertexCount) to (x, y).
    void set(int vertex, float x, float y) {
        coordinates[static_cast<size_t>(vertex) * 2] = x;
        coordinates[static_cast<size_t>(vertex) * 2 + 1] = y;
    }
    int vertexCount() const { return static_cast<int>(coordinates.size() / 2); }
    /// Draws every vertex with one call, the vertex array enabled only for it; nothing when empty.
    void draw() const;

private:
    Kind kind;
    std::vector<float> coordinates;
};
