// BgPrimitives: begin/end brackets, vertices, circles and the raster position of the GL layer.
#include "graphics/BgPrimitives.h"

#include <cmath>

#include "graphics/BgGLHeaders.h"

namespace {

// Wraps GL's immediate-mode calls. The begin and end pairs go through two private helpers that
// keep a flag beside glBegin and glEnd, since glGet may not be called inside a bracket; vertices,
// normals and texture coordinates pass straight through. The raster position is also mirrored in
// three variables as the caller gave it, before GL transforms it. This state belongs to the
// process, not to a GL context.
constexpr int kCircleVertices = 32;

int insideBeginEnd = 0;
float rasterX = 0.0f;
float rasterY = 0.0f;
float rasterZ = 0.0f;

void begin(GLenum mode) {
    insideBeginEnd = 1;
    glBegin(mode);
}

void end() {
    insideBeginEnd = 0;
    glEnd();
}

}  // namespace

void BgBeginPolygon() {
    begin(GL_POLYGON);
}

void BgEndPolygon() {
    end();
}

void BgBeginLineStrip() {
    begin(GL_LINE_STRIP);
}

void BgEndLineStrip() {
    end();
}

void BgBeginLineLoop() {
    begin(GL_LINE_LOOP);
}

void BgEndLineLoop() {
    end();
}

void BgBeginPoints() {
    begin(GL_POINTS);
}

void BgEndPoints() {
    end();
}

void BgBeginQuads() {
    begin(GL_QUADS);
}

void BgEndQuads() {
    end();
}

void BgBeginLines() {
    begin(GL_LINES);
}

void BgEndLines() {
    end();
}

int BgInsideBeginEnd() {
    return insideBeginEnd;
}

void BgVertex(float x, float y) {
    glVertex2f(x, y);
}

void BgVertex2fv(const float v[2]) {
    glVertex2fv(v);
}

void BgVertex2iv(const int v[2]) {
    glVertex2iv(v);
}

void BgVertex3f(float x, float y, float z) {
    glVertex3f(x, y, z);
}

void BgVertex3fv(const float v[3]) {
    glVertex3fv(v);
}

void BgNormal3f(float x, float y, float z) {
    glNormal3f(x, y, z);
}

void BgNormal3fv(const float v[3]) {
    glNormal3fv(v);
}

void BgTexCoord2f(float s, float t) {
    glTexCoord2f(s, t);
}

void BgTexCoord2fv(const float v[2]) {
    glTexCoord2fv(v);
}

void BgCircle(float centreX, float centreY, float radius) {
    glBegin(GL_LINE_LOOP);
    for (int i = 0; i < kCircleVertices; ++i) {
        // The factor 0.0625 is 2 / kCircleVertices, so 32 steps of pi/16 make one turn: i = 8
        // gives pi/2, the point at centreY + radius, and i = 31 ends one step short of the start,
        // where the line loop closes. Changing the vertex count means changing this factor too.
        const double angle = i * M_PI * 0.0625;
        glVertex2f(static_cast<float>(centreX + radius * std::cos(angle)),
                   static_cast<float>(centreY + radius * std::sin(angle)));
    }
    glEnd();
}

void BgRasterPos3(float x, float y, float z) {
    glRasterPos3f(x, y, z);
    rasterX = x;
    rasterY = y;
    rasterZ = z;
}

void BgRasterPos2(float x, float y) {
    glRasterPos2f(x, y);
    rasterX = x;
    rasterY = y;
    rasterZ = 0.0f;
}

void BgGetRasterPos(float* x, float* y, float* z) {
    *x = rasterX;
    *y = rasterY;
    *z = rasterZ;
}
