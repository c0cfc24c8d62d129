// BgPrimitives: begin/end brackets, vertices, circles and the raster position of the GL layer.
#pragma once

// Each begin sets the layer's inside-begin-end flag to 1 and each end clears it.
void BgBeginPolygon();
void BgEndPolygon();
void BgBeginLineStrip();
void BgEndLineStrip();
void BgBeginLineLoop();
void BgEndLineLoop();
void BgBeginPoints();
void BgEndPoints();
/// Separate quadrilaterals, four vertices each: many filled rectangles in one bracket.
void BgBeginQuads();
void BgEndQuads();
/// Separate line segments, two vertices each: many outlines in one bracket.
void BgBeginLines();
void BgEndLines();
/// 1 between a begin and its end, else 0.
int BgInsideBeginEnd();

// One GL call each, arguments passed through.
void BgVertex(float x, float y);
void BgVertex2fv(const float v[2]);
void BgVertex2iv(const int v[2]);
void BgVertex3f(float x, float y, float z);
void BgVertex3fv(const float v[3]);
void BgNormal3f(float x, float y, float z);
void BgNormal3fv(const float v[3]);
void BgTexCoord2f(float s, float t);
void BgTexCoord2fv(const float v[2]);

/// A line loop of 32 vertices on the circle, the first at angle 0.
void BgCircle(float centreX, float centreY, float radius);

/// glRasterPos3f, remembering the position.
void BgRasterPos3(float x, float y, float z);
/// glRasterPos2f, remembering the position with z 0.
void BgRasterPos2(float x, float y);
/// The position last given to BgRasterPos3 or BgRasterPos2; (0, 0, 0) before.
void BgGetRasterPos(float* x, float* y, float* z);
