// BgDrawPixels: the one routine that puts 32-bit pixels into the frame buffer.
#include "graphics/BgDrawPixels.h"

#include <ostream>

#include "graphics/BgCrashInfo.h"
#include "graphics/BgGLState.h"
#include "graphics/BgMatrix.h"
#include "toolkit/BtMatrix4.h"

#include "graphics/BgGLHeaders.h"

namespace {

// Just in front of the far plane, in normalised device coordinates.
constexpr float kFarRasterDepth = 0.9999f;

// The arguments of one glDrawPixels call, kept for the crash report. The crash stack is given its
// address, so it must stay alive until the pop.
struct DrawPixelsCall {
    int width;
    int height;
    const void* pixels;
};

void printDrawPixelsCall(const DrawPixelsCall* call, std::ostream& out) {
    out << "glDrawPixels " << call->width << "," << call->height << "," << call->pixels;
}

// The result stays within the depth range because OpenGL marks a clipped raster position invalid
// and then draws no pixels at all. Points nearer than the near plane land on it, those at or past
// the far plane just in front of it.
float rasterDepth(float depth) {
    if (depth == kBgNoDepth)
        return kFarRasterDepth;
    float projection[16];
    getProjectionMatrix(projection);
    BtVector3 point = {0.0f, 0.0f, -depth};
    BtVector3 device;
    BtMatrixTransformPoint(device, point, projection);
    if (device.z < -1.0f)
        return -1.0f;
    if (device.z >= 1.0f)
        return kFarRasterDepth;
    return device.z;
}

}  // namespace

void BgDrawPixels(const unsigned int* pixels, int x, int y, int width, int height, float depth,
                  float opacity, bool) {
    BgMatrixMode(1);
    // Must be read before BgOrtho2D replaces the caller's projection.
    const float deviceDepth = rasterDepth(depth);
    BgPushMatrix();
    BgMatrixMode(0);
    BgPushMatrix();
    glLoadIdentity();
    int viewportWidth = 0;
    int viewportHeight = 0;
    BgViewportSize(&viewportWidth, &viewportHeight);
    BgOrtho2D(0.0, viewportWidth, 0.0, viewportHeight);
    // The orthographic projection turns z around: object z -d lands at device depth d.
    glRasterPos3f(0.0f, 0.0f, -deviceDepth);
    // An empty bitmap moves the raster position without clipping. Setting (x, y) directly would
    // make it invalid, and the image vanish, whenever that corner is left of or below the
    // viewport.
    glBitmap(0, 0, 0.0f, 0.0f, static_cast<GLfloat>(x), static_cast<GLfloat>(y), nullptr);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelTransferf(GL_ALPHA_SCALE, opacity);
    const DrawPixelsCall call = {width, height, pixels};
    BgCrashInfo().push(&printDrawPixelsCall, &call);
    glDrawPixels(width, height, GL_ABGR_EXT, GL_UNSIGNED_BYTE, pixels);
    BgCrashInfo().pop();
    // The alpha scale is global pixel-transfer state and would otherwise fade later transfers.
    glPixelTransferf(GL_ALPHA_SCALE, 1.0f);
    BgPopMatrix();
    BgMatrixMode(1);
    BgPopMatrix();
    BgMatrixMode(0);
}

bool hasTransparency(const unsigned int* pixels, int width, int height) {
    if (pixels == nullptr || width <= 0 || height <= 0)
        return false;
    // Widened before multiplying, so that the product is not computed in int.
    const long count = static_cast<long>(width) * height;
    for (long i = 0; i < count; ++i) {
        if ((pixels[i] & 0xFFu) != 0xFFu)
            return true;
    }
    return false;
}
