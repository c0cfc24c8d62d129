// BgViewCopy: rectangles of the drawn view kept in a texture and put back in one call.
#include "graphics/BgViewCopy.h"

#include <algorithm>

#include "graphics/BgGLX.h"
#include "graphics/BgMatrix.h"

#include "graphics/BgGLHeaders.h"

namespace {

// Keeps rectangles of the drawn view in a texture of the same size, so that they can be redrawn
// without repeating their drawing. A caller runs prepare first; when it returns false, the wanted
// rectangles must be drawn and passed to keep before show can bring them back. Each object records
// the context that owns its texture name and deletes the name only while that context is current.
// A shared list of live objects lets forgetContext reach them all when a context goes.
std::vector<BgViewCopy*>& liveCopies() {
    static std::vector<BgViewCopy*> copies;
    return copies;
}

}  // namespace

BgViewCopy::BgViewCopy() : context(nullptr), texture(0), width(0), height(0) {
    liveCopies().push_back(this);
}

BgViewCopy::~BgViewCopy() {
    if (texture != 0 && BgGLX::isCurrentContext(context))
        glDeleteTextures(1, &texture);
    // The list holds raw pointers, so an object has to leave it before its memory goes.
    std::vector<BgViewCopy*>& copies = liveCopies();
    copies.erase(std::remove(copies.begin(), copies.end(), this), copies.end());
}

void BgViewCopy::forgetContext(GLXContext gone) {
    const bool current = BgGLX::isCurrentContext(gone);
    for (BgViewCopy* copy : liveCopies()) {
        if (copy->context != gone)
            continue;
        if (current && copy->texture != 0)
            glDeleteTextures(1, &copy->texture);
        // Clearing the context as well keeps a later context that gets the same handle from
        // matching this copy in prepare.
        copy->context = nullptr;
        copy->texture = 0;
        copy->width = 0;
        copy->height = 0;
    }
}

bool BgViewCopy::prepare(int viewWidth, int viewHeight) {
    GLXContext current = glXGetCurrentContext();
    if (current != nullptr && current == context && texture != 0 && viewWidth == width && viewHeight == height)
        return true;
    // Must come before context is overwritten: the old name can be deleted only in the context it
    // was made in.
    if (texture != 0 && BgGLX::isCurrentContext(context))
        glDeleteTextures(1, &texture);
    texture = 0;
    context = current;
    width = viewWidth;
    height = viewHeight;
    // The new size is already stored, but with texture 0 the next prepare cannot take the early
    // return, so it tries again.
    if (current == nullptr || viewWidth <= 0 || viewHeight <= 0)
        return false;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Without mipmaps, GL's default minifying filter would leave the texture incomplete; nearest
    // sampling also keeps each pixel unblended.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The null pointer reserves storage with undefined contents, hence the false result below.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, viewWidth, viewHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    return false;
}

void BgViewCopy::keep(const Rect& rect) {
    if (texture == 0 || rect.width <= 0 || rect.height <= 0)
        return;
    glBindTexture(GL_TEXTURE_2D, texture);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, rect.x, rect.y, rect.x, rect.y, rect.width, rect.height);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void BgViewCopy::show(const std::vector<Rect>& rects) const {
    if (texture == 0 || rects.empty())
        return;
    std::vector<float> corners;
    // Four corners of four floats each: x, y, s, t. In an 800 x 600 view, the rectangle at (200,
    // 150) of size 400 x 300 runs from (200, 150) to (600, 450), with texture coordinates from
    // (0.25, 0.25) to (0.75, 0.75).
    corners.reserve(rects.size() * 16);
    const float sx = 1.0f / width;
    const float sy = 1.0f / height;
    for (const Rect& r : rects) {
        const float x0 = static_cast<float>(r.x);
        const float y0 = static_cast<float>(r.y);
        const float x1 = static_cast<float>(r.x + r.width);
        const float y1 = static_cast<float>(r.y + r.height);
        const float quad[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        for (const auto& p : quad)
            corners.insert(corners.end(), {p[0], p[1], p[0] * sx, p[1] * sy});
    }
    glViewport(0, 0, width, height);
    BgOrtho2D(0.0, width, 0.0, height);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Replace mode takes the texel as it is, so the current colour does not tint the result.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnable(GL_TEXTURE_2D);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, 4 * sizeof(float), corners.data());
    glTexCoordPointer(2, GL_FLOAT, 4 * sizeof(float), corners.data() + 2);
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(rects.size() * 4));
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
}
