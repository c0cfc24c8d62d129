// GLXTestWindow: a plain X window with a GLX context on the test display, for drawing and
// reading the pixels back.
#pragma once

#include <vector>

#include "graphics/BgGLXTypes.h"

/// A mapped window of the given size with an RGBA visual on the display named by DISPLAY (one
/// connection per process, opened on first use and kept). Unless told otherwise it is
/// double-buffered with a depth buffer and has a direct GLX context of its own, made current;
/// the context is made and destroyed as the product makes and destroys its contexts (BgGLX), so
/// the font caches never outlive it. Drawing goes to the back buffer, which the pixel reads read.
class GLXTestWindow {
public:
    struct Options {
        bool doubleBuffer = true;
        bool depthBuffer = true;
        /// False: no context is made; the caller creates one for visualInfo().
        bool createContext = true;
    };

    GLXTestWindow(int width, int height);
    GLXTestWindow(int width, int height, const Options& options);
    /// Destroys the context (deleting its font lists when it is current), then the window.
    ~GLXTestWindow();
    GLXTestWindow(const GLXTestWindow&) = delete;
    GLXTestWindow& operator=(const GLXTestWindow&) = delete;

    /// The shared connection; null when no display can be opened. Mesa's shader cache is off for
    /// the process (MESA_SHADER_CACHE_DISABLE, unless already set).
    static _XDisplay* sharedDisplay();

    /// True when the window (and the context when asked for) exists.
    bool valid() const { return xWindow != 0 && (!wantContext || glxContext != nullptr); }
    _XDisplay* display() const { return sharedDisplay(); }
    unsigned long window() const { return xWindow; }
    GLXContext context() const { return glxContext; }
    /// The chosen XVisualInfo, for code that creates its own context.
    void* visualInfo() const { return visual; }
    int width() const { return windowWidth; }
    int height() const { return windowHeight; }

    /// Makes the own context current on the window.
    void makeCurrent() const;

    /// The pixel at (x, y), counted from the lower left corner, of the current context's read
    /// buffer as 0x00BBGGRR; glFinish first.
    unsigned int rgbAt(int x, int y) const;
    /// The alpha byte at (x, y).
    unsigned int alphaAt(int x, int y) const;
    /// Every pixel of the window as 0x00BBGGRR, rows from the bottom.
    std::vector<unsigned int> readRgb() const;
    /// Number of pixels of exactly that colour inside [x1, x2] x [y1, y2] (inclusive).
    int countRgb(unsigned int rgb, int x1, int y1, int x2, int y2) const;

private:
    int windowWidth;
    int windowHeight;
    bool wantContext;
    unsigned long xWindow = 0;
    unsigned long colormap = 0;
    void* visual = nullptr;
    GLXContext glxContext = nullptr;
};

/// Builds a 0x00BBGGRR colour from its bytes.
constexpr unsigned int Rgb(unsigned int red, unsigned int green, unsigned int blue) {
    return red | green << 8 | blue << 16;
}
