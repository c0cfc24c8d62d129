// BgImageView: maps between a camera image and the letterboxed, panned and zoomed rectangle of
// the GL view that shows it.
#include "graphics/BgImageView.h"

#include <algorithm>
#include <cmath>

#include "graphics/BgDrawPixels.h"
#include "graphics/BgGLState.h"
#include "graphics/BgPrimitives.h"

namespace {

// Converts points between window, image, glob and fitted-rectangle coordinates, and draws into the
// rectangle that the image takes up in the window. setView comes first: it stores the sizes, lens,
// region and rotation and derives the displayed rectangle, which the mappings then read. The
// longer mappings are chains of the short ones, with the lens applied on the glob side. Pan and
// zoom calls alter only the CamDrawInfo they are given, so their effect shows in the mappings
// after the next setView with that state.
constexpr float kZoomStep = 1.02f;
// Both limits are exclusive, and the lower one keeps any zoom accepted by zoom() above zero.
constexpr float kSmallestZoom = 0.01f;
constexpr float kLargestZoom = 100.0f;

}  // namespace

BgImageView::BgImageView()
    : lens(),
      imageWidth(0),
      imageHeight(0),
      pixelAspect(1.0f),
      rotation(),
      displayX(0.0f),
      displayY(0.0f),
      displayWidth(0.0f),
      displayHeight(0.0f),
      region(),
      windowWidth(0),
      windowHeight(0) {}

void BgImageView::setView(const CamDrawInfo& state, int windowW, int windowH, int imageW, int imageH,
                          float aspect, const BtLensModel& lensModel) {
    setViewWithRegion(state, windowW, windowH, imageW, imageH, aspect, lensModel,
                      BtDefaultGlobImageRegion(imageW, imageH));
}

void BgImageView::setViewWithRegion(const CamDrawInfo& state, int windowW, int windowH, int imageW,
                                    int imageH, float aspect, const BtLensModel& lensModel,
                                    const BtGlobImageRegion& globRegion) {
    // The assignment makes the nullable non-null, which turns on the rotation step in
    // globToWindow.
    rotation = state.rotation;
    windowWidth = windowW;
    windowHeight = windowH;
    imageWidth = imageW;
    imageHeight = imageH;
    pixelAspect = aspect;
    lens = lensModel;
    region = globRegion;
    // fitImage reads the sizes and the aspect from the members, so they must be stored before this
    // call.
    const Fit fit = fitImage();
    // Pan counts in fitted sizes, not zoomed ones. With a fitted width of 800, x0 of 100, pan 0.25
    // and zoom 2, the image starts at 0.25 x 800 + 100 = 300 and is 1600 wide.
    displayX = state.panX * fit.width + fit.x0;
    displayY = state.panY * fit.height + fit.y0;
    displayWidth = fit.width * state.zoom;
    displayHeight = fit.height * state.zoom;
}

void BgImageView::drawFrame() const {
    BgBeginPolygon();
    BgVertex(displayX - 0.5f, displayY - 0.5f);
    BgVertex(displayX + displayWidth - 0.5f, displayY - 0.5f);
    BgVertex(displayX + displayWidth - 0.5f, displayY + displayHeight - 0.5f);
    BgVertex(displayX - 0.5f, displayY + displayHeight - 0.5f);
    BgEndPolygon();
}

void BgImageView::drawPixels(const unsigned int* pixels, int width, int height) const {
    // width and height belong to the pixel array and may differ from the image size: 400 pixels
    // across a displayed width of 800 give a factor of 2.
    BgPixelZoom(displayWidth / width, displayHeight / height);
    BgClearDepth();
    // Rounded to the nearest pixel on both sides of the window's edge: truncation would move an
    // image that starts left of or below the window by one pixel.
    BgDrawPixels(pixels, static_cast<int>(std::floor(displayX + 0.5f)),
                 static_cast<int>(std::floor(displayY + 0.5f)), width, height, kBgNoDepth, 1.0f);
}

// With displayX 300, displayWidth 1600 and imageWidth 400, image x 100 lands at 300 + 100 x 1600 /
// 400 = 700.
BgImageView::Point BgImageView::imageToWindow(float x, float y) const {
    return {displayX + x * displayWidth / imageWidth, displayY + y * displayHeight / imageHeight};
}

BgImageView::PixelPoint BgImageView::imageToWindowPixel(float x, float y) const {
    const Point p = imageToWindow(x, y);
    return truncatePoint(p.x, p.y);
}

BgImageView::Point BgImageView::windowToImage(float x, float y) const {
    return {(x - displayX) / displayWidth * imageWidth, (y - displayY) / displayHeight * imageHeight};
}

// The row is flipped because window y grows upwards, and 0.5 moves to the middle of the pixel. In
// a window 600 high, row 0 becomes y 599.5 and row 599 becomes 0.5.
BgImageView::Point BgImageView::windowPixelToImage(int column, int rowFromTop) const {
    return windowToImage(column + 0.5f, windowHeight - 1 - rowFromTop + 0.5f);
}

void BgImageView::zoom(CamDrawInfo* state, float dx, float dy) {
    if (state == nullptr)
        return;
    // The larger motion decides, and dy wins a tie. Since dy counts downwards its sign is
    // reversed, so moving up enlarges.
    const float d = std::fabs(dy) < std::fabs(dx) ? dx : -dy;
    const float factor = std::pow(kZoomStep, d);
    const float newZoom = state->zoom * factor;
    // Written as a negated condition so that a NaN zoom is refused too. The return comes before
    // any assignment, so pan and zoom stay in step.
    if (!(newZoom > kSmallestZoom && newZoom < kLargestZoom))
        return;
    state->zoom = newZoom;
    // The image point at the fitted rectangle's centre lies at (0.5 - pan) / zoom of the image.
    // Scaling the distance of pan from 0.5 by the same factor as the zoom leaves that quotient
    // unchanged: pan 0 with factor 2 becomes -0.5.
    state->panX = (state->panX - 0.5f) * factor + 0.5f;
    state->panY = (state->panY - 0.5f) * factor + 0.5f;
}

void BgImageView::pan(CamDrawInfo* state, float dx, float dy) const {
    if (state == nullptr)
        return;
    const Fit fit = fitImage();
    // Dividing by the fitted size, which setView multiplies by again, makes the image follow the
    // mouse pixel for pixel at any zoom.
    state->panX += dx / fit.width;
    state->panY += -dy / fit.height;
}

void BgImageView::resetView(CamDrawInfo* state) {
    if (state == nullptr)
        return;
    state->panX = 0.0f;
    state->panY = 0.0f;
    state->zoom = 1.0f;
}

BgImageView::Fit BgImageView::fitImage() const {
    // A 400 by 200 image with pixel aspect 1 gives 2. In a 600 by 600 window the width is then
    // min(1200, 600) = 600 and the height min(300, 600) = 300, which leaves x0 at 0 and y0 at 150.
    const float imageAspect = imageWidth / (imageHeight * pixelAspect);
    Fit fit;
    fit.width = std::min(windowHeight * imageAspect, static_cast<float>(windowWidth));
    fit.height = std::min(windowWidth / imageAspect, static_cast<float>(windowHeight));
    fit.x0 = (windowWidth - fit.width) * 0.5f;
    fit.y0 = (windowHeight - fit.height) * 0.5f;
    return fit;
}

// yMax goes with image y 0 because glob y grows downwards. For a region with y from 0 to 1 and an
// image 200 high, y 50 gives 1 + 50 / 200 x (0 - 1) = 0.75.
BgImageView::Point BgImageView::imageToGlob(float x, float y) const {
    return {region.xMin + x / imageWidth * (region.xMax - region.xMin),
            region.yMax + y / imageHeight * (region.yMin - region.yMax)};
}

// The region's extents are divisors here, so its minimum and maximum must differ on both axes.
BgImageView::Point BgImageView::globToImage(float x, float y) const {
    return {imageWidth * (x - region.xMin) / (region.xMax - region.xMin),
            imageHeight * (y - region.yMax) / (region.yMin - region.yMax)};
}

BgImageView::Point BgImageView::windowToGlob(float x, float y) const {
    const Point image = windowToImage(x, y);
    Point glob = imageToGlob(image.x, image.y);
    // The lens works in glob coordinates, so undistortion comes last here, just as distortion
    // comes first in globToWindow.
    BtLensUndistortFloat(&glob.x, &glob.y, lens);
    return glob;
}

BgImageView::Point BgImageView::windowPixelToGlob(int column, int rowFromTop) const {
    return windowToGlob(column + 0.5f, windowHeight - 1 - rowFromTop + 0.5f);
}

BgImageView::Point BgImageView::globToWindow(float x, float y) const {
    // Copies, because the distortion changes its arguments in place.
    float gx = x;
    float gy = y;
    BtLensDistortFloat(&gx, &gy, lens);
    const Point image = globToImage(gx, gy);
    Point window = imageToWindow(image.x, image.y);
    if (!rotation.isNull) {
        const float cx = windowWidth / 2.0f;
        const float cy = windowHeight / 2.0f;
        const float c = std::cos(rotation.value);
        const float s = std::sin(rotation.value);
        const float rx = window.x - cx;
        const float ry = window.y - cy;
        // A positive angle turns clockwise with y upwards: at a quarter turn, a point 10 to the
        // right of the centre moves to 10 below it.
        window.x = cx + rx * c + ry * s;
        window.y = cy + ry * c - rx * s;
    }
    return window;
}

BgImageView::PixelPoint BgImageView::globToWindowPixel(float x, float y) const {
    const Point p = globToWindow(x, y);
    return truncatePoint(p.x, p.y);
}

BgImageView::PixelPoint BgImageView::globToWindowPixelFromTop(float x, float y) const {
    const PixelPoint p = globToWindowPixel(x, y);
    // The flip follows the truncation: in a window 600 high, y 10.6 becomes 10 and then row 589.
    return flipRow(p.x, p.y);
}

BgImageView::Point BgImageView::globToPixelCorner(float x, float y) const {
    const PixelPoint p = globToWindowPixel(x, y);
    return {p.x - 0.5f, p.y - 0.5f};
}

void BgImageView::fillGlobRect(const BtGlobImageRegion& rect) const {
    // Only the corners are mapped, so the sides stay straight even where the lens would bend them.
    // Rectangles that share a glob corner get the same vertex there.
    const Point corners[4] = {
        globToPixelCorner(rect.xMin, rect.yMax),
        globToPixelCorner(rect.xMax, rect.yMax),
        globToPixelCorner(rect.xMax, rect.yMin),
        globToPixelCorner(rect.xMin, rect.yMin),
    };
    BgBeginPolygon();
    for (const Point& corner : corners)
        BgVertex(corner.x, corner.y);
    BgEndPolygon();
}

// Undoes the fitting without pan or zoom: x0 gives 0 and x0 + width gives 1, and points outside
// the rectangle fall beyond that range.
BgImageView::Point BgImageView::windowToFit(float x, float y) const {
    const Fit fit = fitImage();
    return {(x - fit.x0) / fit.width, (y - fit.y0) / fit.height};
}

BgImageView::Point BgImageView::globToFit(float x, float y) const {
    const Point window = globToWindow(x, y);
    return windowToFit(window.x, window.y);
}

void BgImageView::moveGlobPointTo(CamDrawInfo* state, float x, float y, float u, float v) const {
    if (state == nullptr)
        return;
    // The position comes from the last setView, so state should be the one given to it. A second
    // call without a setView in between would add the same difference again.
    const Point now = globToFit(x, y);
    state->panX += u - now.x;
    state->panY += v - now.y;
}

void BgImageView::centreOnGlobPoint(CamDrawInfo* state, float x, float y) const {
    moveGlobPointTo(state, x, y, 0.5f, 0.5f);
}

// The points are fractions of the fitted rectangle, as windowToFit gives them, because that is the
// unit of pan.
void BgImageView::panBy(CamDrawInfo* state, float fromX, float fromY, float toX, float toY) {
    if (state == nullptr)
        return;
    state->panX += toX - fromX;
    state->panY += toY - fromY;
}

BgImageView::Rect BgImageView::windowRectIn(const Rect& source, const Rect& target) const {
    const float xScale = (target.x1 - target.x0) / (source.x1 - source.x0);
    const float yScale = (target.y1 - target.y0) / (source.y1 - source.y0);
    Rect result;
    result.x0 = target.x0 + (0.0f - source.x0) * xScale;
    result.x1 = target.x0 + (windowWidth - source.x0) * xScale;
    result.y0 = target.y1 - (0.0f - source.y0) * yScale;
    result.y1 = target.y1 - (windowHeight - source.y0) * yScale;
    return result;
}

void BgImageView::fillQuad(const Point corners[4]) {
    BgBeginPolygon();
    for (int i = 0; i < 4; ++i)
        BgVertex(corners[i].x - 0.5f, corners[i].y - 0.5f);
    BgEndPolygon();
}

void BgImageView::fillRect(float x0, float y0, float x1, float y1) {
    Point corners[4];
    rectCorners(x0, y0, x1, y1, corners);
    fillQuad(corners);
}

// The corners go round the edge in order, so the polygon that fillRect makes of them does not
// cross itself.
void BgImageView::rectCorners(float x0, float y0, float x1, float y1, Point corners[4]) {
    corners[0] = {x0, y0};
    corners[1] = {x1, y0};
    corners[2] = {x1, y1};
    corners[3] = {x0, y1};
}

BgImageView::Point BgImageView::pixelCentre(int x, int y) {
    return {x + 0.5f, y + 0.5f};
}

// The cast drops the fraction, so -0.7 and 0.7 both give 0. NaN or a value beyond the range of int
// must not get here, as the cast is then undefined.
BgImageView::PixelPoint BgImageView::truncatePoint(float x, float y) {
    return {static_cast<int>(x), static_cast<int>(y)};
}

// Its own inverse: flipping a row twice gives it back.
BgImageView::PixelPoint BgImageView::flipRow(int x, int y) const {
    return {x, windowHeight - 1 - y};
}
