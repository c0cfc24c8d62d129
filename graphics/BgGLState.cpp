// BgGLState: switches, viewport, lines, polygons, lights and buffers of the GL layer.
#include "graphics/BgGLState.h"

#include "graphics/BgGLHeaders.h"

namespace {

// Thin wrappers that change or query the GL context current at the call, so one has to be current
// first. Small integers stand in for GL enums; the tables here translate them by position, so
// reordering an entry changes what callers get. Rectangles arrive as inclusive corners in the
// order x1, x2, y1, y2 and are turned into GL's origin and size. No state is cached: getters ask
// GL each time.
const GLenum kDepthFunctions[] = {GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                  GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
const GLenum kPolygonModes[] = {GL_POINT, GL_LINE, GL_FILL};
constexpr int kLights = 8;

void setEnabled(GLenum capability, bool on) {
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

}  // namespace

void BgSetCulling(bool on) {
    setEnabled(GL_CULL_FACE, on);
    // Switching culling off leaves the face selection alone, since it has no effect until culling
    // is enabled again.
    if (on)
        glCullFace(GL_BACK);
}

void BgSetDepthTest(bool on) {
    setEnabled(GL_DEPTH_TEST, on);
}

void BgSetScissorTest(bool on) {
    setEnabled(GL_SCISSOR_TEST, on);
}

void BgEnableDepthTest() {
    glEnable(GL_DEPTH_TEST);
}

void BgDisableDepthTest() {
    glDisable(GL_DEPTH_TEST);
}

void BgDepthFunc(int index) {
    // The bound 8 is the length of kDepthFunctions and has to change with it.
    if (index >= 0 && index < 8)
        glDepthFunc(kDepthFunctions[index]);
}

void BgDepthMask(bool on) {
    glDepthMask(on ? GL_TRUE : GL_FALSE);
}

void BgSetShadeModel(int index) {
    glShadeModel(index == 0 ? GL_SMOOTH : GL_FLAT);
}

void BgSetTwoSidedLighting(bool on) {
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, on ? 1 : 0);
}

void BgEnableLight(int index) {
    if (index >= 0 && index < kLights)
        glEnable(GL_LIGHT0 + index);
}

void BgDisableLight(int index) {
    if (index >= 0 && index < kLights)
        glDisable(GL_LIGHT0 + index);
}

bool BgIsLightEnabled(int index) {
    return index >= 0 && index < kLights && glIsEnabled(GL_LIGHT0 + index) == GL_TRUE;
}

void BgViewport(int x1, int x2, int y1, int y2) {
    // Both corners belong to the viewport, hence the + 1: x1 = 0 and x2 = 639 give a width of 640.
    glViewport(x1, y1, x2 - x1 + 1, y2 - y1 + 1);
}

void BgGetViewport(int* x1, int* x2, int* y1, int* y2) {
    GLint viewport[4] = {0, 0, 0, 0};
    // GL returns x, y, width and height. A width of 0 comes out as x2 = x1 - 1, which
    // BgViewportSize turns back into 0.
    glGetIntegerv(GL_VIEWPORT, viewport);
    *x1 = viewport[0];
    *y1 = viewport[1];
    *x2 = viewport[0] + viewport[2] - 1;
    *y2 = viewport[1] + viewport[3] - 1;
}

void BgViewportSize(int* width, int* height) {
    int x1, x2, y1, y2;
    BgGetViewport(&x1, &x2, &y1, &y2);
    *width = x2 - x1 + 1;
    *height = y2 - y1 + 1;
}

void BgClearDepth() {
    glClear(GL_DEPTH_BUFFER_BIT);
}

void BgClearColorBuffer() {
    glClear(GL_COLOR_BUFFER_BIT);
}

void BgSetLineWidth(int width) {
    glLineWidth(static_cast<GLfloat>(width));
}

int BgLineWidth() {
    GLfloat width = 0.0f;
    glGetFloatv(GL_LINE_WIDTH, &width);
    return static_cast<int>(width);
}

void BgLineStipple(int factor, unsigned short pattern) {
    glLineStipple(factor, pattern);
}

void BgEnableLineStipple() {
    glEnable(GL_LINE_STIPPLE);
}

void BgDisableLineStipple() {
    glDisable(GL_LINE_STIPPLE);
}

int BgGetPolygonMode() {
    GLint modes[2] = {0, 0};
    // GL writes two values, front then back, so the array needs both places although only the back
    // one is read.
    glGetIntegerv(GL_POLYGON_MODE, modes);
    for (int i = 0; i < 3; ++i) {
        if (static_cast<GLenum>(modes[1]) == kPolygonModes[i])
            return i;
    }
    return 2;
}

void BgPolygonMode(int index) {
    if (index >= 0 && index < 3)
        glPolygonMode(GL_FRONT_AND_BACK, kPolygonModes[index]);
}

void BgEnablePolygonOffsetFill() {
    glEnable(GL_POLYGON_OFFSET_FILL);
}

void BgDisablePolygonOffsetFill() {
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void BgEnablePolygonOffsetLine() {
    glEnable(GL_POLYGON_OFFSET_LINE);
}

void BgDisablePolygonOffsetLine() {
    glDisable(GL_POLYGON_OFFSET_LINE);
}

void BgPolygonOffset(float factor, float units) {
    glPolygonOffset(factor, units);
}

void BgPixelZoom(float x, float y) {
    glPixelZoom(x, y);
}

void BgReadDepth(float* buffer, int x1, int x2, int y1, int y2) {
    // The buffer needs one float per pixel of the inclusive rectangle: corners 0, 9, 0, 4 need 10
    // x 5 = 50.
    glReadPixels(x1, y1, x2 - x1 + 1, y2 - y1 + 1, GL_DEPTH_COMPONENT, GL_FLOAT, buffer);
}

int BgStencilBits() {
    GLint bits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &bits);
    return bits;
}

// Names matter only in GL's selection mode. This empties the stack, so a push has to come before
// BgLoadName, which replaces the top entry and is a GL error on an empty stack.
void BgInitNames() {
    glInitNames();
}

void BgPushName(unsigned int name) {
    glPushName(name);
}

void BgPopName() {
    glPopName();
}

void BgLoadName(unsigned int name) {
    glLoadName(name);
}
