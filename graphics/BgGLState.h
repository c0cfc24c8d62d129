// BgGLState: switches, viewport, lines, polygons, lights and buffers of the GL layer.
#pragma once

/// On: back faces culled; off: culling disabled.
void BgSetCulling(bool on);
void BgSetDepthTest(bool on);
/// glEnable or glDisable of the scissor test.
void BgSetScissorTest(bool on);
void BgEnableDepthTest();
void BgDisableDepthTest();
/// glDepthFunc of the index: 0 never, 1 less, 2 equal, 3 less or equal, 4 greater, 5 not equal,
/// 6 greater or equal, 7 always; another index changes nothing.
void BgDepthFunc(int index);
void BgDepthMask(bool on);
/// 0 smooth shading, any other value flat.
void BgSetShadeModel(int index);
/// glLightModeli (GL_LIGHT_MODEL_TWO_SIDE).
void BgSetTwoSidedLighting(bool on);
// Light i is GL_LIGHT0 + i for i 0 to 7; another index changes nothing (and is not enabled).
void BgEnableLight(int index);
void BgDisableLight(int index);
bool BgIsLightEnabled(int index);

/// glViewport over the inclusive corners: (x1, y1, x2 - x1 + 1, y2 - y1 + 1).
void BgViewport(int x1, int x2, int y1, int y2);
/// The viewport as inclusive corners.
void BgGetViewport(int* x1, int* x2, int* y1, int* y2);
/// Width and height of the viewport.
void BgViewportSize(int* width, int* height);

void BgClearDepth();
void BgClearColorBuffer();

void BgSetLineWidth(int width);
/// The line width, truncated.
int BgLineWidth();
void BgLineStipple(int factor, unsigned short pattern);
void BgEnableLineStipple();
void BgDisableLineStipple();

// Polygon modes: 0 points, 1 lines, 2 fill.

/// The back-face polygon mode as an index; 2 for a mode outside the table.
int BgGetPolygonMode();
/// The polygon mode of front and back faces; another index changes nothing.
void BgPolygonMode(int index);
void BgEnablePolygonOffsetFill();
void BgDisablePolygonOffsetFill();
void BgEnablePolygonOffsetLine();
void BgDisablePolygonOffsetLine();
void BgPolygonOffset(float factor, float units);

void BgPixelZoom(float x, float y);
/// The depth values over the inclusive rectangle, row by row from the bottom, as floats.
void BgReadDepth(float* buffer, int x1, int x2, int y1, int y2);
/// Bits of the stencil buffer.
int BgStencilBits();

// The selection-name stack.
void BgInitNames();
void BgPushName(unsigned int name);
void BgPopName();
void BgLoadName(unsigned int name);
