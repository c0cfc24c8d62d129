// BgImageView: maps between a camera image and the letterboxed, panned and zoomed rectangle of
// the GL view that shows it.
#pragma once

#include "toolkit/BtGlobImageRegion.h"
#include "toolkit/BtLensModel.h"
#include "toolkit/BtNullable.h"

/// Window coordinates follow GL: x to the right, y upwards, (0, 0) the lower left corner.
/// Image coordinates run from (0, 0) at the image's lower left corner to (imageWidth,
/// imageHeight). Glob coordinates are those of the region, their y growing downwards. The
/// mappings divide by the image and fitted sizes unguarded: before the first setView they give
/// infinities or NaN. The view keeps no view state: each call that changes one is given it, so
/// the states may live in an array that is reallocated between calls.
class BgImageView {
public:
    /// The view state of one camera: pan in units of the fitted image size, zoom, and rotation in
    /// radians about the window centre (used by the glob-to-window mappings only).
    struct CamDrawInfo {
        float panX = 0.0f;
        float panY = 0.0f;
        float zoom = 1.0f;
        float rotation = 0.0f;
    };

    struct Point {
        float x;
        float y;
    };
    struct PixelPoint {
        int x;
        int y;
    };
    /// Lower left (x0, y0) and upper right (x1, y1) corners.
    struct Rect {
        float x0;
        float y0;
        float x1;
        float y1;
    };
    /// The letterboxed rectangle of the image at pan 0 and zoom 1.
    struct Fit {
        float x0;
        float y0;
        float width;
        float height;
    };

    /// No view set, sizes 0, pixel aspect 1, the lens {0, 0, 0, 0, 0, 256, 256, 1, 1}.
    BgImageView();

    /// Keeps everything given (of the view state only its rotation), takes the default glob region
    /// of the image size and computes the displayed rectangle: displayX = panX x fitWidth + x0,
    /// displayY likewise, the displayed size the fitted size times the zoom.
    void setView(const CamDrawInfo& viewState, int windowWidth, int windowHeight, int imageWidth,
                 int imageHeight, float pixelAspect, const BtLensModel& lens = BtLensModel());
    /// setView with the given glob region.
    void setViewWithRegion(const CamDrawInfo& viewState, int windowWidth, int windowHeight,
                           int imageWidth, int imageHeight, float pixelAspect,
                           const BtLensModel& lens, const BtGlobImageRegion& region);

    /// Fills the displayed rectangle with the current colour, its corners offset by -0.5.
    void drawFrame() const;
    /// Draws width x height pixels (the format of BgDrawPixels) stretched over the displayed
    /// rectangle: the pixel zoom is set (and stays set), the depth buffer cleared, and the
    /// pixels drawn at displayX and displayY rounded to the nearest pixel, without depth.
    void drawPixels(const unsigned int* pixels, int width, int height) const;

    /// x' = displayX + x x displayWidth / imageWidth, y' likewise.
    Point imageToWindow(float x, float y) const;
    /// imageToWindow truncated towards zero.
    PixelPoint imageToWindowPixel(float x, float y) const;
    /// The inverse of imageToWindow.
    Point windowToImage(float x, float y) const;
    /// windowToImage of the centre of the pixel at column, row counted from the top.
    Point windowPixelToImage(int column, int rowFromTop) const;

    /// Zooms state by a mouse motion of dx pixels right and dy down: by 1.02^dx when |dy| < |dx|,
    /// else by 1.02^-dy, about the centre of the fitted rectangle. A zoom that would not stay
    /// strictly between 0.01 and 100 is refused. Nothing for a null state.
    static void zoom(CamDrawInfo* state, float dx, float dy);
    /// Moves the image of state with a mouse motion of dx pixels right and dy down, in the fitted
    /// size of the last setView. Nothing for a null state.
    void pan(CamDrawInfo* state, float dx, float dy) const;
    /// Pan 0, zoom 1, rotation kept; nothing for a null state.
    static void resetView(CamDrawInfo* state);

    /// The image fitted into the window with its aspect kept (pixels pixelAspect wide), centred.
    Fit fitImage() const;

    /// Image x from [0, imageWidth] to [xMin, xMax], y from [0, imageHeight] to [yMax, yMin].
    Point imageToGlob(float x, float y) const;
    /// The inverse of imageToGlob.
    Point globToImage(float x, float y) const;
    /// windowToImage, imageToGlob, then the lens's undistortion.
    Point windowToGlob(float x, float y) const;
    /// windowToGlob of the centre of the pixel at column, row counted from the top.
    Point windowPixelToGlob(int column, int rowFromTop) const;
    /// The lens's distortion, globToImage, imageToWindow, then, once a view is set, its rotation
    /// about the window centre.
    Point globToWindow(float x, float y) const;
    /// globToWindow truncated towards zero.
    PixelPoint globToWindowPixel(float x, float y) const;
    /// globToWindowPixel with the row counted from the top: (x, windowHeight - 1 - y).
    PixelPoint globToWindowPixelFromTop(float x, float y) const;
    /// globToWindow truncated, then offset by -0.5: the lower left corner of its pixel.
    Point globToPixelCorner(float x, float y) const;
    /// Fills the glob rectangle as one polygon through its pixel corners.
    void fillGlobRect(const BtGlobImageRegion& rect) const;

    /// The window point as fractions of the fitted rectangle.
    Point windowToFit(float x, float y) const;
    /// globToWindow, as fractions of the fitted rectangle.
    Point globToFit(float x, float y) const;
    /// Changes the pan of state so that the glob point lands at the fractions (u, v) of the fitted
    /// rectangle (after the next setView with it). Nothing for a null state.
    void moveGlobPointTo(CamDrawInfo* state, float x, float y, float u, float v) const;
    /// moveGlobPointTo the centre of the fitted rectangle.
    void centreOnGlobPoint(CamDrawInfo* state, float x, float y) const;
    /// Adds the difference of the two points to the pan of state. Nothing for a null state.
    static void panBy(CamDrawInfo* state, float fromX, float fromY, float toX, float toY);
    /// The window [0, windowWidth] x [0, windowHeight] in target coordinates, when source (in
    /// window coordinates) maps onto target with y reversed: a window point (X, Y) goes to
    /// (t.x0 + (X - s.x0) sx, t.y1 - (Y - s.y0) sy), sx and sy the ratios of the sizes; the
    /// result's corners are the images of (0, 0) and (windowWidth, windowHeight).
    Rect windowRectIn(const Rect& source, const Rect& target) const;

    /// Fills the quadrilateral, each corner offset by -0.5.
    static void fillQuad(const Point corners[4]);
    /// fillQuad of rectCorners.
    static void fillRect(float x0, float y0, float x1, float y1);
    /// (x0, y0), (x1, y0), (x1, y1), (x0, y1).
    static void rectCorners(float x0, float y0, float x1, float y1, Point corners[4]);
    /// (x + 0.5, y + 0.5).
    static Point pixelCentre(int x, int y);
    /// Both truncated towards zero.
    static PixelPoint truncatePoint(float x, float y);
    /// (x, windowHeight - 1 - y).
    PixelPoint flipRow(int x, int y) const;

    BtLensModel lens;
    int imageWidth;
    int imageHeight;
    float pixelAspect;
    /// The rotation of the view state of the last setView; null before the first.
    BtNullable<float> rotation;
    float displayX;
    float displayY;
    float displayWidth;
    float displayHeight;
    BtGlobImageRegion region;
    int windowWidth;
    int windowHeight;
};
