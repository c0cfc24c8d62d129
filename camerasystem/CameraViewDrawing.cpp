// CameraViewDrawing: paints the GL view from the camera display data: the current camera's
// picture, segments, masks and globs, or the grid of all cameras.
#include "camerasystem/CameraViewDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <memory>
#include <vector>

#include "camerasystem/CameraDisplaySettings.h"
#include "graphics/BgColor.h"
#include "graphics/BgGLState.h"
#include "graphics/BgGamma.h"
#include "graphics/BgMatrix.h"
#include "graphics/BgPrimitives.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr unsigned int kOpaque = 0xFFu;

// Maps the points of one camera's layers to window coordinates.
class FrameMapping {
public:
    FrameMapping(const BgImageView& view, const ImageSize& size, const GlobImageConversion& conversion)
        : view(view), height(static_cast<float>(size.height)), conversion(conversion) {}

    // An image point, its row counted from the top.
    void imageVertex(float x, float y) const {
        const BgImageView::Point p = view.imageToWindow(x + 0.5f, height - (y + 0.5f));
        BgVertex(p.x - 0.5f, p.y - 0.5f);
    }
    void globVertex(float x, float y) const {
        const ImagePoint p = globToImage(BtGlobCoords{x, y}, conversion);
        imageVertex(p.x, p.y);
    }
    // The outline of a glob rectangle as four lines, inside a lines bracket.
    void rectangle(const BhRectangularMask& mask) const {
        const ImagePoint p1 = globToImage(BtGlobCoords{mask.x1, mask.y1}, conversion);
        const ImagePoint p2 = globToImage(BtGlobCoords{mask.x2, mask.y2}, conversion);
        const ImagePoint corners[4] = {p1, {p1.x, p2.y}, p2, {p2.x, p1.y}};
        for (int k = 0; k < 4; ++k) {
            imageVertex(corners[k].x, corners[k].y);
            imageVertex(corners[(k + 1) % 4].x, corners[(k + 1) % 4].y);
        }
    }

private:
    const BgImageView& view;
    float height;
    const GlobImageConversion& conversion;
};

void drawDisabledCross(const BgImageView& view) {
    const float right = static_cast<float>(view.windowWidth) - 0.5f;
    const float top = static_cast<float>(view.windowHeight) - 0.5f;
    BgSetColor(kDisabledFrameColour);
    BgBeginLineStrip();
    BgVertex(-0.5f, -0.5f);
    BgVertex(right, top);
    BgEndLineStrip();
    BgBeginLineStrip();
    BgVertex(-0.5f, top);
    BgVertex(right, -0.5f);
    BgEndLineStrip();
}

// The grey image as a gamma-brightened picture, its rows from the bottom up. The gamma is applied
// to the 256 words a grey value can become, so that each pixel costs one look-up.
void drawPicture(const BgImageView& view, const unsigned char* pixels, int width, int height) {
    if (width <= 0 || height <= 0)
        return;
    unsigned int words[256];
    for (unsigned int v = 0; v < 256; ++v)
        words[v] = v << 24 | v << 16 | v << 8 | kOpaque;
    BgApplyGamma(words, 256, 1, kLivePictureGamma);
    const size_t w = static_cast<size_t>(width);
    std::unique_ptr<unsigned int[]> picture(new unsigned int[w * static_cast<size_t>(height)]);
    for (int row = 0; row < height; ++row) {
        const unsigned char* source = pixels + static_cast<size_t>(height - 1 - row) * w;
        unsigned int* target = picture.get() + static_cast<size_t>(row) * w;
        for (size_t x = 0; x < w; ++x)
            target[x] = words[source[x]];
    }
    view.drawPixels(picture.get(), width, height);
}

// The window pixels of segments: columns x0 to x1 - 1 and rows y0 to y1 - 1.
struct WindowRun {
    int x0;
    int y0;
    int x1;
    int y1;
};

// The segments' window rectangles, joined where the union covers exactly the same pixels: runs
// of one window band that touch or overlap become one rectangle, and a rectangle with the columns
// of one in the band just above extends that one downwards. Below zoom 1 several image rows share
// a window row and neighbouring rows of a spot often cover the same columns, and the rasteriser
// sets up every rectangle drawn. Runs that cover no pixel are left out. Segments come sorted by
// row and column; in any other order fewer rectangles are joined, none wrongly.
class SegmentRectangles {
public:
    explicit SegmentRectangles(int segments) { rectangles.reserve(static_cast<size_t>(segments)); }

    void add(const WindowRun& run) {
        if (run.x1 <= run.x0 || run.y1 <= run.y0)
            return;
        if (havePending && run.y0 == pending.y0 && run.y1 == pending.y1 && run.x0 <= pending.x1 &&
            run.x1 >= pending.x0) {
            pending.x0 = std::min(pending.x0, run.x0);
            pending.x1 = std::max(pending.x1, run.x1);
            return;
        }
        flush();
        pending = run;
        havePending = true;
    }

    const std::vector<WindowRun>& finish() {
        flush();
        return rectangles;
    }

private:
    // Ends the pending run: it extends a rectangle of the band above or becomes a new one.
    void flush() {
        if (!havePending)
            return;
        havePending = false;
        if (pending.y0 != bandY0 || pending.y1 != bandY1) {
            above.swap(band);
            if (pending.y1 != bandY0)
                above.clear();
            band.clear();
            next = 0;
            bandY0 = pending.y0;
            bandY1 = pending.y1;
        }
        while (next < above.size() && rectangles[above[next]].x0 < pending.x0)
            ++next;
        if (next < above.size()) {
            WindowRun& r = rectangles[above[next]];
            if (r.x0 == pending.x0 && r.x1 == pending.x1 && r.y0 == pending.y1) {
                r.y0 = pending.y0;
                band.push_back(above[next]);
                ++next;
                return;
            }
        }
        band.push_back(rectangles.size());
        rectangles.push_back(pending);
    }

    std::vector<WindowRun> rectangles;
    // The rectangles that end at the top of the current band, and those of the current band,
    // in the order of their columns.
    std::vector<size_t> above;
    std::vector<size_t> band;
    size_t next = 0;
    int bandY0 = 0;
    int bandY1 = 0;
    WindowRun pending = {0, 0, 0, 0};
    bool havePending = false;
};

// A layer with nothing to draw opens no bracket: after an empty bracket Mesa's batching of the
// brackets that follow now and then draws a later one not at all (a grid cell without its globs).

// All segments in one bracket: a frame holds thousands.
void drawSegments(const BgImageView& view, int height, const BtArray<BhDovraProtocol::Segment>& segments) {
    SegmentRectangles joined(segments.size);
    for (int i = 0; i < segments.size; ++i) {
        const BhDovraProtocol::Segment& s = segments[i];
        if (static_cast<int16_t>(s.column) < 0)
            break;
        const BgImageView::PixelPoint p1 = view.imageToWindowPixel(s.column, height - 1 - s.row);
        const BgImageView::PixelPoint p2 = view.imageToWindowPixel(s.column + s.length, height - s.row);
        joined.add(WindowRun{p1.x, p1.y, p2.x, p2.y});
    }
    const std::vector<WindowRun>& rectangles = joined.finish();
    if (rectangles.empty())
        return;
    BgSetColor(kSegmentColour);
    BgBeginQuads();
    for (const WindowRun& r : rectangles) {
        BgVertex(r.x0 - 0.5f, r.y0 - 0.5f);
        BgVertex(r.x1 - 0.5f, r.y0 - 0.5f);
        BgVertex(r.x1 - 0.5f, r.y1 - 0.5f);
        BgVertex(r.x0 - 0.5f, r.y1 - 0.5f);
    }
    BgEndQuads();
}

// All outlines in one bracket of separate lines, which the rasteriser draws as it draws the
// closed loops through the same points; a user may have hundreds of circles.
void drawCircles(const FrameMapping& map, const BtDArray<BhCircularMask>& circles) {
    if (circles.size == 0)
        return;
    float cosines[kCircleVertices];
    float sines[kCircleVertices];
    for (int k = 0; k < kCircleVertices; ++k) {
        const double angle = k * kTwoPi / kCircleVertices;
        cosines[k] = static_cast<float>(std::cos(angle));
        sines[k] = static_cast<float>(std::sin(angle));
    }
    BgBeginLines();
    for (int i = 0; i < circles.size; ++i) {
        const BhCircularMask& c = circles[i];
        for (int k = 0; k < kCircleVertices; ++k) {
            const int n = (k + 1) % kCircleVertices;
            map.globVertex(c.x + c.radius * cosines[k], c.y + c.radius * sines[k]);
            map.globVertex(c.x + c.radius * cosines[n], c.y + c.radius * sines[n]);
        }
    }
    BgEndLines();
}

// Every glob's box and half axes as separate lines in one bracket.
void drawGlobs(const FrameMapping& map, const BtDArray<GlobStats>& globs) {
    if (globs.size == 0)
        return;
    BgBeginLines();
    for (int i = 0; i < globs.size; ++i) {
        const GlobStats& g = globs[i];
        const float c = std::cos(g.angle);
        const float s = std::sin(g.angle);
        const float ux = g.major * c;
        const float uy = g.major * s;
        const float vx = -g.minor * s;
        const float vy = g.minor * c;
        const float corners[4][2] = {{g.x - ux - vx, g.y - uy - vy},
                                     {g.x + ux - vx, g.y + uy - vy},
                                     {g.x + ux + vx, g.y + uy + vy},
                                     {g.x - ux + vx, g.y - uy + vy}};
        for (int k = 0; k < 4; ++k) {
            map.imageVertex(corners[k][0], corners[k][1]);
            map.imageVertex(corners[(k + 1) % 4][0], corners[(k + 1) % 4][1]);
        }
        map.imageVertex(g.x - vx / 2, g.y - vy / 2);
        map.imageVertex(g.x + vx / 2, g.y + vy / 2);
        map.imageVertex(g.x - ux / 2, g.y - uy / 2);
        map.imageVertex(g.x + ux / 2, g.y + uy / 2);
    }
    BgEndLines();
}

}  // namespace

void drawCameraFrame(const BgImageView& view, const ImageSize& size, const GlobImageConversion& conversion,
                     const CameraFrameLayers& layers) {
    if (layers.disabled) {
        drawDisabledCross(view);
        return;
    }
    if (layers.pixels != nullptr) {
        drawPicture(view, layers.pixels, size.width, size.height);
    } else {
        BgSetColor(kFrameOutlineColour);
        view.drawFrame();
    }
    if (layers.segments != nullptr)
        drawSegments(view, size.height, *layers.segments);
    const FrameMapping map(view, size, conversion);
    if (layers.circularMasks != nullptr) {
        BgSetColor(layers.circleColourFlag == 1 ? kBrightCircleColour : kDimCircleColour);
        drawCircles(map, *layers.circularMasks);
    }
    BgSetColor(kRectangleColour);
    if (!layers.draggedRect.isNull || (layers.rectangularMasks != nullptr && layers.rectangularMasks->size > 0)) {
        BgBeginLines();
        if (!layers.draggedRect.isNull)
            map.rectangle(layers.draggedRect.value);
        if (layers.rectangularMasks != nullptr) {
            for (int i = 0; i < layers.rectangularMasks->size; ++i)
                map.rectangle((*layers.rectangularMasks)[i]);
        }
        BgEndLines();
    }
    if (!layers.selectedMask.isNull) {
        if (layers.rectangularMasks == nullptr) {
            std::cerr << "Rectangular masks not set.\n";
        } else if (layers.selectedMask.value >= 0 && layers.selectedMask.value < layers.rectangularMasks->size) {
            BgSetColor(kSelectedRectangleColour);
            BgBeginLines();
            map.rectangle((*layers.rectangularMasks)[layers.selectedMask.value]);
            BgEndLines();
        }
    }
    if (layers.displayGlobs != 0 && layers.globs != nullptr) {
        BgSetColor(kGlobColour);
        drawGlobs(map, *layers.globs);
    }
}

DrawCameraFrameFunction::DrawCameraFrameFunction(int circleColour, int globsShown,
                                                 const BtDArray<CameraDrawParams>& cellParams)
    : circleColourFlag(circleColour), displayGlobs(globsShown), params(&cellParams) {}

void DrawCameraFrameFunction::draw(const BgCameraGrid::Camera& camera, int index, const BgCameraGrid::CellRect& cell) {
    if (index < 0 || index >= params->size)
        return;
    const CameraDrawParams& p = (*params)[index];
    BgImageView view;
    view.setView(BgImageView::CamDrawInfo(), cell.width, cell.height, camera.imageWidth, camera.imageHeight, 1.0f);
    const ImageSize size = {camera.imageWidth, camera.imageHeight};
    CameraFrameLayers layers;
    layers.globs = p.globs;
    layers.disabled = p.disabled;
    layers.circleColourFlag = circleColourFlag;
    layers.circularMasks = p.circularMasks;
    layers.rectangularMasks = p.rectangularMasks;
    layers.displayGlobs = displayGlobs;
    drawCameraFrame(view, size, GlobImageConversion{&size, &camera.region}, layers);
}

void drawCameraView(CameraDisplayData& display, const BgImageView::CamDrawInfo& viewState, const ImageSize& liveImageSize,
                    const unsigned char* pixels, const BtArray<BhDovraProtocol::Segment>& liveFrame) {
    const ImageSize size = display.imageSizeFor(display.currentRegion);
    const CameraGridViewExtent extent = cameraGridViewExtent();
    const int width = extent.x1 - extent.x0 + 1;
    const int height = extent.y1 - extent.y0 + 1;
    if (display.showAllCameras) {
        BgCameraGrid grid;
        BtDArray<CameraDrawParams> params;
        buildGridCells(display, size, grid, params);
        if (grid.cameras.size == 0)
            return;
        DrawCameraFrameFunction function(display.circleColourFlag, display.displayGlobs != 0, params);
        grid.draw(BgCameraGrid::Size{width, height}, function);
        return;
    }
    BgViewport(0, extent.x1 - extent.x0, 0, extent.y1 - extent.y0);
    BgOrtho2D(-0.5, width - 0.5, -0.5, height - 0.5);
    layOutCameraView(display, viewState);
    CameraFrameLayers layers;
    const bool pictureFits = liveImageSize.width == size.width && liveImageSize.height == size.height;
    layers.pixels = pictureFits ? pixels : nullptr;
    layers.globs = &display.globs;
    layers.disabled = display.frameDisabled;
    layers.segments = &liveFrame;
    layers.circleColourFlag = display.circleColourFlag;
    layers.circularMasks = &display.circularMasks;
    layers.draggedRect = display.draggedRectangle;
    layers.rectangularMasks = &display.rectangularMasks;
    layers.selectedMask = display.selectedMaskIndex;
    layers.displayGlobs = display.displayGlobs;
    drawCameraFrame(display.imageView, size, GlobImageConversion{&size, &display.currentRegion}, layers);
}

void layOutCameraView(CameraDisplayData& display, const BgImageView::CamDrawInfo& viewState) {
    const ImageSize size = display.imageSizeFor(display.currentRegion);
    const CameraGridViewExtent extent = cameraGridViewExtent();
    display.imageView.setView(viewState, extent.x1 - extent.x0 + 1, extent.y1 - extent.y0 + 1, size.width, size.height,
                              1.0f);
}
