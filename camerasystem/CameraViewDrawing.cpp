// CameraViewDrawing: paints the GL view from the camera display data: the current camera's
// picture, segments, masks and globs, or the grid of all cameras.
#include "camerasystem/CameraViewDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <memory>
#include <utility>
#include <vector>

#include "camerasystem/CameraDisplaySettings.h"
#include "graphics/BgColor.h"
#include "graphics/BgGLState.h"
#include "graphics/BgGamma.h"
#include "graphics/BgMatrix.h"
#include "graphics/BgPrimitives.h"
#include "graphics/BgVertexBatch.h"
#include "graphics/BgViewCopy.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr unsigned int kOpaque = 0xFFu;

// Maps the points of one camera's layers to window coordinates.
class FrameMapping {
public:
    FrameMapping(const BgImageView& view, const ImageSize& size, const GlobImageConversion& conversion)
        : view(view), height(static_cast<float>(size.height)), conversion(conversion) {}

    // An image point, its row counted from the top.
    BgImageView::Point imagePoint(float x, float y) const {
        const BgImageView::Point p = view.imageToWindow(x + 0.5f, height - (y + 0.5f));
        return {p.x - 0.5f, p.y - 0.5f};
    }
    void imageVertex(BgVertexBatch& batch, float x, float y) const {
        const BgImageView::Point p = imagePoint(x, y);
        batch.add(p.x, p.y);
    }
    ImagePoint globToImagePoint(float x, float y) const { return globToImage(BtGlobCoords{x, y}, conversion); }
    // The outline of a glob rectangle as four lines.
    void rectangle(BgVertexBatch& lines, const BhRectangularMask& mask) const {
        const ImagePoint p1 = globToImage(BtGlobCoords{mask.x1, mask.y1}, conversion);
        const ImagePoint p2 = globToImage(BtGlobCoords{mask.x2, mask.y2}, conversion);
        const ImagePoint corners[4] = {p1, {p1.x, p2.y}, p2, {p2.x, p1.y}};
        for (int k = 0; k < 4; ++k) {
            imageVertex(lines, corners[k].x, corners[k].y);
            imageVertex(lines, corners[(k + 1) % 4].x, corners[(k + 1) % 4].y);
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

// All segments in one batch: a frame holds thousands.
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
    BgVertexBatch quads(BgVertexBatch::Kind::quads);
    for (const WindowRun& r : rectangles) {
        quads.add(r.x0 - 0.5f, r.y0 - 0.5f);
        quads.add(r.x1 - 0.5f, r.y0 - 0.5f);
        quads.add(r.x1 - 0.5f, r.y1 - 0.5f);
        quads.add(r.x0 - 0.5f, r.y1 - 0.5f);
    }
    BgSetColor(kSegmentColour);
    quads.draw();
}

// The unit directions of a circle's outline vertices.
struct CircleDirections {
    CircleDirections() {
        for (int k = 0; k < kCircleVertices; ++k) {
            const double angle = k * kTwoPi / kCircleVertices;
            cosines[k] = static_cast<float>(std::cos(angle));
            sines[k] = static_cast<float>(std::sin(angle));
        }
    }
    float cosines[kCircleVertices];
    float sines[kCircleVertices];
};

const CircleDirections& circleDirections() {
    static const CircleDirections directions;
    return directions;
}

// The vertices of a circle's outline as separate lines: its kCircleVertices points in window
// coordinates, each line from one point to the next.
constexpr int kCircleLineVertices = 2 * kCircleVertices;

void circlePoints(const FrameMapping& map, const BhCircularMask& c, BgImageView::Point (&points)[kCircleVertices]) {
    const CircleDirections& d = circleDirections();
    for (int k = 0; k < kCircleVertices; ++k) {
        const ImagePoint p = map.globToImagePoint(c.x + c.radius * d.cosines[k], c.y + c.radius * d.sines[k]);
        points[k] = map.imagePoint(p.x, p.y);
    }
}

// The outlines as separate lines, which the rasteriser draws as it draws the closed loops through
// the same points; a camera may have hundreds of circles.
void addCircleLines(const FrameMapping& map, const BtDArray<BhCircularMask>& circles, BgVertexBatch& lines) {
    BgImageView::Point points[kCircleVertices];
    for (int i = 0; i < circles.size; ++i) {
        circlePoints(map, circles[i], points);
        for (int k = 0; k < kCircleVertices; ++k) {
            const BgImageView::Point& to = points[(k + 1) % kCircleVertices];
            lines.add(points[k].x, points[k].y);
            lines.add(to.x, to.y);
        }
    }
}

// Lays out anew the lines of the circles that are not those kept at their place: while an
// auto-mask run grows a few circles and adds some, the others keep theirs.
void updateCircleLines(const FrameMapping& map, const CameraCellCirclesKey& key,
                       const BtDArray<BhCircularMask>& circles, CameraCellCircles& kept) {
    if (!kept.valid || !(kept.key == key)) {
        kept.lines.clear();
        addCircleLines(map, circles, kept.lines);
    } else {
        kept.lines.resize(circles.size * kCircleLineVertices);
        BgImageView::Point points[kCircleVertices];
        for (int i = 0; i < circles.size; ++i) {
            if (i < kept.circles.size && sameCircle(kept.circles[i], circles[i]))
                continue;
            circlePoints(map, circles[i], points);
            const int first = i * kCircleLineVertices;
            for (int k = 0; k < kCircleVertices; ++k) {
                const BgImageView::Point& to = points[(k + 1) % kCircleVertices];
                kept.lines.set(first + 2 * k, points[k].x, points[k].y);
                kept.lines.set(first + 2 * k + 1, to.x, to.y);
            }
        }
    }
    kept.circles = circles;
    kept.key = key;
    kept.valid = true;
}

// A glob's box and half axes as separate lines.
void addGlobLines(const FrameMapping& map, const GlobStats& g, BgVertexBatch& lines) {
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
        map.imageVertex(lines, corners[k][0], corners[k][1]);
        map.imageVertex(lines, corners[(k + 1) % 4][0], corners[(k + 1) % 4][1]);
    }
    map.imageVertex(lines, g.x - vx / 2, g.y - vy / 2);
    map.imageVertex(lines, g.x + vx / 2, g.y + vy / 2);
    map.imageVertex(lines, g.x - ux / 2, g.y - uy / 2);
    map.imageVertex(lines, g.x + ux / 2, g.y + uy / 2);
}

void drawGlobs(const FrameMapping& map, const BtDArray<GlobStats>& globs) {
    BgVertexBatch lines(BgVertexBatch::Kind::lines);
    for (int i = 0; i < globs.size; ++i)
        addGlobLines(map, globs[i], lines);
    BgSetColor(kGlobColour);
    lines.draw();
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
    if (layers.circleLines != nullptr || layers.circularMasks != nullptr) {
        BgVertexBatch laidOut(BgVertexBatch::Kind::lines);
        if (layers.circleLines == nullptr)
            addCircleLines(map, *layers.circularMasks, laidOut);
        BgSetColor(layers.circleColourFlag == 1 ? kBrightCircleColour : kDimCircleColour);
        (layers.circleLines != nullptr ? *layers.circleLines : laidOut).draw();
    }
    BgVertexBatch lines(BgVertexBatch::Kind::lines);
    if (!layers.draggedRect.isNull)
        map.rectangle(lines, layers.draggedRect.value);
    if (layers.rectangularMasks != nullptr) {
        for (int i = 0; i < layers.rectangularMasks->size; ++i)
            map.rectangle(lines, (*layers.rectangularMasks)[i]);
    }
    BgSetColor(kRectangleColour);
    lines.draw();
    if (!layers.selectedMask.isNull) {
        if (layers.rectangularMasks == nullptr) {
            std::cerr << "Rectangular masks not set.\n";
        } else if (layers.selectedMask.value >= 0 && layers.selectedMask.value < layers.rectangularMasks->size) {
            lines.clear();
            map.rectangle(lines, (*layers.rectangularMasks)[layers.selectedMask.value]);
            BgSetColor(kSelectedRectangleColour);
            lines.draw();
        }
    }
    if (layers.displayGlobs != 0 && layers.globs != nullptr)
        drawGlobs(map, *layers.globs);
}

namespace {

// One overview cell: its rectangle and the local view the cell's layers are drawn through.
struct OverviewCell {
    int index;
    BgCameraGrid::CellRect rect;
    BgImageView view;
    ImageSize size;
};

OverviewCell overviewCell(const BgCameraGrid& grid, const BgCameraGrid::Layout& layout, BgCameraGrid::Size area,
                          int index) {
    OverviewCell cell;
    cell.index = index;
    cell.rect = BgCameraGrid::cellOf(area, layout, index);
    const BgCameraGrid::Camera& camera = grid.cameras[index];
    cell.size = ImageSize{camera.imageWidth, camera.imageHeight};
    cell.view.setView(BgImageView::CamDrawInfo(), cell.rect.width, cell.rect.height, camera.imageWidth,
                      camera.imageHeight, 1.0f);
    return cell;
}

// Draws the cell's backdrop: everything of its camera under the globs, in the cell's box.
void drawBackdrop(const OverviewCell& cell, const BgCameraGrid::Camera& camera, const CameraDrawParams& params,
                  int circleColourFlag, CameraCellCircles& circles) {
    BgCameraGrid::enterCell(cell.rect);
    const GlobImageConversion conversion{&cell.size, &camera.region};
    CameraFrameLayers layers;
    layers.disabled = params.disabled;
    layers.circleColourFlag = circleColourFlag;
    layers.circularMasks = params.circularMasks;
    if (!params.disabled && params.circularMasks != nullptr) {
        const CameraCellCirclesKey key = {cell.rect.width, cell.rect.height, camera.region, cell.size.width,
                                          cell.size.height};
        updateCircleLines(FrameMapping(cell.view, cell.size, conversion), key, *params.circularMasks, circles);
        layers.circleLines = &circles.lines;
    }
    layers.rectangularMasks = params.rectangularMasks;
    drawCameraFrame(cell.view, cell.size, conversion, layers);
}

// Draws every cell's backdrop: the kept ones from the view copy with one call, those whose camera
// changed (or that were never kept) cell by cell, then kept for the next frame. A cell
// that changed in this frame and the one before is not kept: while an auto-mask run changes most
// cells every frame, copying them would cost more than it saves. It is kept once it holds still.
void drawBackdrops(CameraDisplayData& display, const BgCameraGrid& grid, const BtDArray<CameraDrawParams>& params,
                   const std::vector<OverviewCell>& cells, BgCameraGrid::Size area) {
    CameraViewCache& cache = display.viewCache;
    // A kept backdrop holds the cell's separators and letterbox bands in the colour cleared to.
    const unsigned int clear = BgGetClearColor();
    const bool stillKept = cache.backdrops.prepare(area.width, area.height) && clear == cache.backdropClearColour;
    cache.backdropClearColour = clear;
    if (!stillKept)
        cache.backdropKept.assign(cache.backdropKept.size(), false);
    cache.backdropKeys.resize(static_cast<size_t>(grid.cameras.size));
    cache.backdropKept.resize(static_cast<size_t>(grid.cameras.size), false);
    cache.backdropChanged.resize(static_cast<size_t>(grid.cameras.size), false);
    cache.cellCircles.resize(static_cast<size_t>(grid.cameras.size));
    std::vector<BgViewCopy::Rect> kept;
    std::vector<std::pair<size_t, BgViewCopy::Rect> > drawn;
    BgSetScissorTest(true);
    for (const OverviewCell& cell : cells) {
        const BgCameraGrid::Camera& camera = grid.cameras[cell.index];
        const CameraDrawParams& p = params[cell.index];
        const CameraBackdropKey key = {cell.rect,        camera.region,
                                       cell.size.width,  cell.size.height,
                                       p.disabled,       display.circleColourFlag,
                                       display.maskRevision(cell.index)};
        const BgViewCopy::Rect rect = {cell.rect.x, cell.rect.y, cell.rect.width, cell.rect.height};
        const size_t i = static_cast<size_t>(cell.index);
        const bool same = cache.backdropKeys[i] == key;
        if (cache.backdropKept[i] && same) {
            kept.push_back(rect);
            continue;
        }
        drawBackdrop(cell, camera, p, display.circleColourFlag, cache.cellCircles[i]);
        cache.backdropKeys[i] = key;
        const bool changing = !same && cache.backdropChanged[i];
        cache.backdropChanged[i] = !same;
        if (changing)
            cache.backdropKept[i] = false;
        else
            drawn.emplace_back(i, rect);
    }
    BgSetScissorTest(false);
    // Copied only once every new backdrop is drawn: a copy waits for the drawing before it, and
    // one wait a frame is far cheaper than one a cell.
    for (const auto& cell : drawn) {
        cache.backdrops.keep(cell.second);
        cache.backdropKept[cell.first] = cache.backdrops.ready();
    }
    cache.backdrops.show(kept);
}

// A glob's shape whose box lies within one pixel of its cell is drawn as the pixel under its
// centre: its lines would light none, one or two pixels about there. Others are drawn as lines.
struct CellGlobs {
    // The centres' pixels, as window pixel centres.
    BgVertexBatch points{BgVertexBatch::Kind::points};
    // The cells (positions in the cell list) with globs drawn as lines, and those lines in the
    // cell's coordinates.
    std::vector<std::pair<size_t, BgVertexBatch> > lines;
};

void gatherGlobs(const OverviewCell& cell, const BtGlobImageRegion& region, const BtDArray<GlobStats>& globs,
                 size_t position, CellGlobs& out) {
    const GlobImageConversion conversion{&cell.size, &region};
    const FrameMapping map(cell.view, cell.size, conversion);
    const BgCameraGrid::CellRect& r = cell.rect;
    // Cell coordinates u (pixel centres on whole numbers over the cell less its separators) lie at
    // window x + 1 + (u + 0.5) (width - 1) / width.
    const float scaleX = (r.width - 1.0f) / r.width;
    const float scaleY = (r.height - 1.0f) / r.height;
    const BgImageView& view = cell.view;
    for (int g = 0; g < globs.size; ++g) {
        // The box's extents, image pixels scaled as the view scales them.
        const GlobStats& glob = globs[g];
        const float c = std::fabs(std::cos(glob.angle));
        const float s = std::fabs(std::sin(glob.angle));
        const float across = 2.0f * (glob.major * c + glob.minor * s) * view.displayWidth / view.imageWidth;
        const float upright = 2.0f * (glob.major * s + glob.minor * c) * view.displayHeight / view.imageHeight;
        if (!(across < 1.0f && upright < 1.0f)) {
            if (out.lines.empty() || out.lines.back().first != position)
                out.lines.emplace_back(position, BgVertexBatch(BgVertexBatch::Kind::lines));
            addGlobLines(map, glob, out.lines.back().second);
            continue;
        }
        const BgImageView::Point centre = map.imagePoint(glob.x, glob.y);
        const float column = std::floor(r.x + 1 + (centre.x + 0.5f) * scaleX);
        const float row = std::floor(r.y + 1 + (centre.y + 0.5f) * scaleY);
        // What the cell's scissor box would clip.
        if (column < r.x + 1 || column > r.x + r.width - 1 || row < r.y + 1 || row > r.y + r.height - 1)
            continue;
        out.points.add(column + 0.5f, row + 0.5f);
    }
}

void drawOverviewGlobs(const BgCameraGrid& grid, const BtDArray<CameraDrawParams>& params,
                       const std::vector<OverviewCell>& cells, BgCameraGrid::Size area) {
    CellGlobs globs;
    for (size_t c = 0; c < cells.size(); ++c) {
        // A disabled frame shows its cross alone.
        const CameraDrawParams& p = params[cells[c].index];
        if (!p.disabled)
            gatherGlobs(cells[c], grid.cameras[cells[c].index].region, *p.globs, c, globs);
    }
    BgViewport(0, area.width - 1, 0, area.height - 1);
    BgOrtho2D(0.0, area.width, 0.0, area.height);
    BgSetColor(kGlobColour);
    globs.points.draw();
    if (globs.lines.empty())
        return;
    BgSetScissorTest(true);
    for (const auto& cellLines : globs.lines) {
        BgCameraGrid::enterCell(cells[cellLines.first].rect);
        cellLines.second.draw();
    }
    BgSetScissorTest(false);
}

// The overview: every cell's backdrop, then every cell's globs, then the outlines and labels.
// Cells do not overlap (each draws inside its own box), so drawing them layer by layer gives the
// pixels of drawing them cell by cell.
void drawOverview(CameraDisplayData& display, const ImageSize& size, BgCameraGrid::Size area) {
    BgCameraGrid grid;
    BtDArray<CameraDrawParams> params;
    buildGridCells(display, size, grid, params);
    if (grid.cameras.size == 0)
        return;
    const BgCameraGrid::Layout layout = grid.layout(area);
    std::vector<OverviewCell> cells;
    cells.reserve(static_cast<size_t>(grid.cameras.size));
    for (int i = 0; i < grid.cameras.size; ++i) {
        if (BgCameraGrid::drawsCell(BgCameraGrid::cellOf(area, layout, i)))
            cells.push_back(overviewCell(grid, layout, area, i));
    }
    drawBackdrops(display, grid, params, cells, area);
    if (display.displayGlobs != 0)
        drawOverviewGlobs(grid, params, cells, area);
    BgSetScissorTest(true);
    for (const OverviewCell& cell : cells) {
        if (grid.cameras[cell.index].highlighted)
            BgCameraGrid::drawOutline(cell.rect);
    }
    // Last, as a label may lie over the neighbouring cells.
    for (const OverviewCell& cell : cells)
        BgCameraGrid::drawLabel(grid.cameras[cell.index].label, cell.rect, area);
    BgSetScissorTest(false);
}

// The current camera's circles as lines through the view, laid out anew only when the circles,
// the view or the conversion changed.
const BgVertexBatch& currentCircleLines(CameraDisplayData& display, const ImageSize& size) {
    CameraViewCache& cache = display.viewCache;
    const BgImageView& view = display.imageView;
    const CameraCircleLinesKey key = {view.displayX,  view.displayY, view.displayWidth, view.displayHeight,
                                      display.currentRegion, size.width,  size.height,
                                      display.circularMasksRevision};
    if (!cache.circleLinesKept || !(cache.circleLinesKey == key)) {
        cache.circleLines.clear();
        addCircleLines(FrameMapping(view, size, GlobImageConversion{&size, &display.currentRegion}),
                       display.circularMasks, cache.circleLines);
        cache.circleLinesKey = key;
        cache.circleLinesKept = true;
    }
    return cache.circleLines;
}

}  // namespace

void drawCameraView(CameraDisplayData& display, const BgImageView::CamDrawInfo& viewState, const ImageSize& liveImageSize,
                    const unsigned char* pixels, const BtArray<BhDovraProtocol::Segment>& liveFrame) {
    const ImageSize size = display.imageSizeFor(display.currentRegion);
    const CameraGridViewExtent extent = cameraGridViewExtent();
    const int width = extent.x1 - extent.x0 + 1;
    const int height = extent.y1 - extent.y0 + 1;
    if (display.showAllCameras) {
        drawOverview(display, size, BgCameraGrid::Size{width, height});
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
    layers.circleLines = &currentCircleLines(display, size);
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
