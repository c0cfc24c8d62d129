// BgMatrix*: the matrix modes, the matrix stack that goes deeper than GL's, and the transforms.
#include "graphics/BgMatrix.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "graphics/BgDrawingArea.h"
#include "toolkit/BtMatrix4.h"

#include "graphics/BgGLHeaders.h"

namespace {

// GL guarantees 32 model-view stack entries; the one at the bottom holds the matrix itself.
constexpr unsigned short kGLModelviewPushes = 31;

// Indexed by the mode numbers used throughout: 0 model-view, 1 projection, 2 texture. matrixDepth
// and kDepths follow the same order.
const GLenum kMatrixModes[] = {GL_MODELVIEW, GL_PROJECTION, GL_TEXTURE};

// One saved model-view matrix that did not fit on GL's stack; the list runs from the newest to the
// oldest.
struct OverflowNode {
    float matrix[16];
    OverflowNode* next;
};

// A copy of GL's matrix mode, which the push and pop functions rely on. Calling glMatrixMode
// directly leaves it out of date, so mode changes have to go through BgMatrixMode.
int matrixMode = 0;
unsigned short matrixDepth[3] = {0, 0, 0};
OverflowNode* matrixOverflow = nullptr;

}  // namespace

void BgMatrixMode(int index) {
    if (index < 0 || index > 2)
        return;
    glMatrixMode(kMatrixModes[index]);
    matrixMode = index;
}

int BgCurrentMatrixMode() {
    return matrixMode;
}

// Counts first and then chooses the place: model-view pushes 1 to 31 go to GL, and from the 32nd
// on the matrix is copied to the overflow list. The current matrix stays unchanged either way, as
// with glPushMatrix.
unsigned short BgPushMatrix() {
    const int m = matrixMode;
    ++matrixDepth[m];
    if (m != 0 || matrixDepth[0] <= kGLModelviewPushes) {
        glPushMatrix();
    } else {
        OverflowNode* node = new OverflowNode;
        BgGetCurrentMatrix(node->matrix);
        node->next = matrixOverflow;
        matrixOverflow = node;
    }
    return matrixDepth[m];
}

// Tests the depth before lowering it, so it sees the same number as the matching push: at depth 32
// the matrix comes from the list, at 31 from GL. Push and pop must run in the same mode.
void BgPopMatrix(unsigned short) {
    const int m = matrixMode;
    if (m != 0 || matrixDepth[0] <= kGLModelviewPushes) {
        glPopMatrix();
    } else if (matrixOverflow != nullptr) {
        OverflowNode* node = matrixOverflow;
        glLoadMatrixf(node->matrix);
        matrixOverflow = node->next;
        delete node;
    }
    if (matrixDepth[m] > 0)
        --matrixDepth[m];
}

void BgGetCurrentMatrix(float matrix[16]) {
    glGetFloatv(matrixMode != 0 ? GL_PROJECTION_MATRIX : GL_MODELVIEW_MATRIX, matrix);
}

// Asks GL, whose count starts at 1 for the matrix itself; matrices on the overflow list are not
// included.
int BgMatrixStackDepth(int mode) {
    static const GLenum kDepths[] = {GL_MODELVIEW_STACK_DEPTH, GL_PROJECTION_STACK_DEPTH,
                                     GL_TEXTURE_STACK_DEPTH};
    if (mode < 0 || mode > 2) {
        std::fputs("Invalid mode.\n", stderr);
        std::abort();
    }
    GLint depth = 0;
    glGetIntegerv(kDepths[mode], &depth);
    return depth;
}

// Replaces the projection and leaves the model-view mode current, whichever mode was set before.
void BgOrtho2D(double left, double right, double bottom, double top) {
    BgMatrixMode(1);
    glLoadIdentity();
    gluOrtho2D(left, right, bottom, top);
    BgMatrixMode(0);
}

void BgGetProjectionModelviewMatrix(float out[16]) {
    float projection[16];
    float modelview[16];
    float product[16];
    BgMatrixMode(1);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    BgMatrixMode(0);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    // The model-view matrix serves as scratch space for GL to multiply projection by model-view;
    // the pop puts it back. The mode is model-view afterwards, whatever it was on entry.
    BgPushMatrix();
    glLoadMatrixf(projection);
    glMultMatrixf(modelview);
    glGetFloatv(GL_MODELVIEW_MATRIX, product);
    BgPopMatrix();
    std::memcpy(out, product, sizeof product);
}

void getModelviewMatrix(float matrix[16]) {
    glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
}

void getProjectionMatrix(float matrix[16]) {
    glGetFloatv(GL_PROJECTION_MATRIX, matrix);
}

void BgApplyDepthOffset(float matrix[16], float units) {
    const BgDrawingArea* area = BgDrawingArea::currentArea();
    // The drawing area's own depth size is preferred; without an area, or with a negative size, GL
    // is asked.
    GLint bits = area != nullptr ? area->depthBits : -1;
    if (bits < 0)
        glGetIntegerv(GL_DEPTH_BITS, &bits);
    if (bits > 16)
        bits = 16;
    float translation[16];
    BtMatrix4Copy(translation, BtMatrix4Identity);
    // Element 14 is the z translation. With 24 depth bits, capped to 16, one unit gives -64 /
    // 65536, about -0.00098.
    translation[14] = -64.0f * units / std::ldexp(1.0f, bits);
    float product[16];
    BtMatrixMultiply(product, matrix, translation);
    BtMatrix4Copy(matrix, product);
}

void BgLookAt(float eyeX, float eyeY, float eyeZ, float centreX, float centreY, float centreZ,
              float rollDegrees) {
    // The roll is issued before the view, so it turns the finished picture about the viewing axis.
    glRotatef(-rollDegrees, 0.0f, 0.0f, 1.0f);
    gluLookAt(eyeX, eyeY, eyeZ, centreX, centreY, centreZ, 0.0, 1.0, 0.0);
}

namespace {

// A zero vector is left as it is, which avoids a division by zero.
void normalise(float v[3]) {
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length > 0.0f) {
        v[0] /= length;
        v[1] /= length;
        v[2] /= length;
    }
}

void cross(float out[3], const float a[3], const float b[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

float dot(const float a[3], const float b[3]) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Puts axis into column `column` of a matrix laid out as GL holds it, with the translation
// -(axis . eye) in the bottom row.
void setViewColumn(float* view, int column, const float axis[3], const float eye[3]) {
    view[column] = axis[0];
    view[4 + column] = axis[1];
    view[8 + column] = axis[2];
    view[12 + column] = -dot(axis, eye);
}

}  // namespace

// Computes without GL the matrix that BgLookAt multiplies onto the current one. With the eye at
// (0, 0, 5) looking at the origin and no roll, s, u and minusF are the x, y and z axes, and the
// translation is (0, 0, -5).
void BgLookAtMatrix(float out[16], const float eye[3], const float centre[3], float rollDegrees) {
    static const float kUp[3] = {0.0f, 1.0f, 0.0f};
    float f[3] = {centre[0] - eye[0], centre[1] - eye[1], centre[2] - eye[2]};
    normalise(f);
    float s[3];
    cross(s, f, kUp);
    normalise(s);
    float u[3];
    // Needs no normalising: s and f are perpendicular, and both have length 1.
    cross(u, s, f);
    const float minusF[3] = {-f[0], -f[1], -f[2]};
    // GL's matrices read as row-major arrays are the transposes of the column-vector ones, so the
    // view's rows are the columns here and the roll, applied before the view, multiplies from the
    // right.
    float view[16];
    setViewColumn(view, 0, s, eye);
    setViewColumn(view, 1, u, eye);
    setViewColumn(view, 2, minusF, eye);
    view[3] = 0.0f;
    view[7] = 0.0f;
    view[11] = 0.0f;
    view[15] = 1.0f;
    float roll[16];
    // The same negated roll as in BgLookAt, here in radians.
    BtMatrixRotationZ(roll, -rollDegrees * static_cast<float>(M_PI) / 180.0f);
    BtMatrixMultiply(out, view, roll);
}

// Takes radians, while glRotatef wants degrees: 57.295776 is 180 / pi, so pi / 2 turns by 90
// degrees.
void BgRotateX(float angle) {
    glRotatef(angle * 57.295776f, 1.0f, 0.0f, 0.0f);
}

void BgRotateY(float angle) {
    glRotatef(angle * 57.295776f, 0.0f, 1.0f, 0.0f);
}

void BgRotateZ(float angle) {
    glRotatef(angle * 57.295776f, 0.0f, 0.0f, 1.0f);
}

void BgTranslate(float x, float y, float z) {
    glTranslatef(x, y, z);
}

void BgScale(float x, float y, float z) {
    glScalef(x, y, z);
}

void BgMultMatrix(const float matrix[16]) {
    glMultMatrixf(matrix);
}

// Overwrites the current matrix; a caller that needs the old one has to push it first.
void BgLoadMatrix(const float matrix[16]) {
    glLoadMatrixf(matrix);
}

void BgLoadIdentity() {
    glLoadIdentity();
}

void BgFrustum(float left, float right, float bottom, float top, float zNear, float zFar) {
    glFrustum(left, right, bottom, top, zNear, zFar);
}

// Multiplies onto the current matrix, unlike BgOrtho2D, which selects the projection and resets it
// first.
void BgOrtho(float left, float right, float bottom, float top, float zNear, float zFar) {
    glOrtho(left, right, bottom, top, zNear, zFar);
}
