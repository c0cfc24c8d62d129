// GLXTestWindow: a plain X window with a GLX context on the test display, for drawing and
// reading the pixels back.
#include "tests/support/GLXTestWindow.h"

#include <poll.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>

#include "graphics/BgGLX.h"

#include "graphics/BgGLHeaders.h"

#include <X11/Xutil.h>

namespace {

constexpr int kMapWaitMilliseconds = 10000;

// Waits until the server reports the window mapped, at most kMapWaitMilliseconds.
void waitForMap(Display* display, Window window) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kMapWaitMilliseconds);
    XEvent event;
    for (;;) {
        if (XCheckTypedWindowEvent(display, window, MapNotify, &event))
            return;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            std::fprintf(stderr, "GLXTestWindow: the window was not mapped in time\n");
            return;
        }
        pollfd fd = {ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(left.count()));
    }
}

}  // namespace

GLXTestWindow::GLXTestWindow(int width, int height) : GLXTestWindow(width, height, Options()) {}

GLXTestWindow::GLXTestWindow(int width, int height, const Options& options)
    : windowWidth(width), windowHeight(height), wantContext(options.createContext) {
    Display* display = sharedDisplay();
    if (display == nullptr)
        return;
    int attributes[8];
    int n = 0;
    attributes[n++] = GLX_RGBA;
    if (options.doubleBuffer)
        attributes[n++] = GLX_DOUBLEBUFFER;
    if (options.depthBuffer) {
        attributes[n++] = GLX_DEPTH_SIZE;
        attributes[n++] = 16;
    }
    attributes[n] = None;
    XVisualInfo* info = glXChooseVisual(display, DefaultScreen(display), attributes);
    if (info == nullptr)
        return;
    visual = info;
    Window root = RootWindow(display, info->screen);
    colormap = XCreateColormap(display, root, info->visual, AllocNone);
    XSetWindowAttributes attrs = {};
    attrs.colormap = colormap;
    attrs.border_pixel = 0;
    attrs.event_mask = StructureNotifyMask;
    xWindow = XCreateWindow(display, root, 0, 0, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), 0, info->depth, InputOutput,
                            info->visual, CWColormap | CWBorderPixel | CWEventMask, &attrs);
    XMapWindow(display, xWindow);
    waitForMap(display, xWindow);
    if (options.createContext) {
        BgGLXContextHolder holder;
        if (BgGLX::createContext(holder, display, info, true, nullptr)) {
            glxContext = holder.context;
            makeCurrent();
        }
    }
}

GLXTestWindow::~GLXTestWindow() {
    Display* display = sharedDisplay();
    if (display == nullptr)
        return;
    if (glxContext != nullptr) {
        // The product's destruction forgets the font lists the caches keep for the context, which
        // a later context made at the same address would otherwise take for its own. It destroys
        // on the process-wide GLX display, which other code may have moved to another connection.
        _XDisplay* processDisplay = BgGLX::glxDisplay();
        BgGLX::setGLXDisplay(display);
        const bool current = glXGetCurrentContext() == glxContext;
        BgGLXContextHolder holder{glxContext, true};
        BgGLX::destroyContext(holder);
        if (current)
            glXMakeCurrent(display, None, nullptr);
        BgGLX::setGLXDisplay(processDisplay);
    }
    if (xWindow != 0)
        XDestroyWindow(display, xWindow);
    if (colormap != 0)
        XFreeColormap(display, colormap);
    if (visual != nullptr)
        XFree(visual);
    XSync(display, False);
}

_XDisplay* GLXTestWindow::sharedDisplay() {
    static Display* display = [] {
        // Mesa's shader-cache thread is still being torn down when the leak checker stops the
        // process's threads at exit, which crashes the checker now and then; the tests gain
        // nothing from the cache.
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
        return XOpenDisplay(nullptr);
    }();
    return display;
}

void GLXTestWindow::makeCurrent() const {
    glXMakeCurrent(sharedDisplay(), xWindow, glxContext);
}

namespace {

// Reads RGBA bytes without leaving the pixel-store settings of the code under test changed.
void readRgba(int x, int y, int width, int height, GLubyte* bytes) {
    glFinish();
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bytes);
    glPopClientAttrib();
}

}  // namespace

unsigned int GLXTestWindow::rgbAt(int x, int y) const {
    GLubyte rgba[4] = {0, 0, 0, 0};
    readRgba(x, y, 1, 1, rgba);
    return Rgb(rgba[0], rgba[1], rgba[2]);
}

unsigned int GLXTestWindow::alphaAt(int x, int y) const {
    GLubyte rgba[4] = {0, 0, 0, 0};
    readRgba(x, y, 1, 1, rgba);
    return rgba[3];
}

std::vector<unsigned int> GLXTestWindow::readRgb() const {
    std::vector<GLubyte> bytes(static_cast<size_t>(windowWidth) * windowHeight * 4);
    readRgba(0, 0, windowWidth, windowHeight, bytes.data());
    std::vector<unsigned int> pixels(static_cast<size_t>(windowWidth) * windowHeight);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = Rgb(bytes[4 * i], bytes[4 * i + 1], bytes[4 * i + 2]);
    return pixels;
}

int GLXTestWindow::countRgb(unsigned int rgb, int x1, int y1, int x2, int y2) const {
    const std::vector<unsigned int> pixels = readRgb();
    int count = 0;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            if (x >= 0 && y >= 0 && x < windowWidth && y < windowHeight &&
                pixels[static_cast<size_t>(y) * windowWidth + x] == rgb)
                ++count;
        }
    }
    return count;
}
