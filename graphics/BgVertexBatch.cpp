// BgVertexBatch: two-dimensional vertices gathered in a client-side array and drawn with one call.
#include "graphics/BgVertexBatch.h"

#include "graphics/BgGLHeaders.h"

void BgVertexBatch::draw() const {
    // An empty draw is left out: Mesa's batching now and then drops a later primitive after one.
    if (coordinates.empty())
        return;
    const GLenum mode = kind == Kind::points ? GL_POINTS : kind == Kind::lines ? GL_LINES : GL_QUADS;
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, coordinates.data());
    glDrawArrays(mode, 0, vertexCount());
    glDisableClientState(GL_VERTEX_ARRAY);
}
