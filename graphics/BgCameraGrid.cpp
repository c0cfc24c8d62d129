// BgCameraGrid: the overview's grid of equal camera cells: layout, drawing, labels and hit test.
#include "graphics/BgCameraGrid.h"

#include <algorithm>
#include <string>

#include "graphics/BgColor.h"
#include "graphics/BgMatrix.h"
#include "graphics/BgPrimitives.h"
#include "graphics/BgText.h"
#include "graphics/BgTextCut.h"

#include "graphics/BgGLHeaders.h"

namespace {

// Chooses the rows and columns that waste least of the view, turns them into integer pixel cells,
// and draws cameras and labels there. draw and cameraAt both start from layout, so the cells shown
// and the cells hit agree when given the same area. Labels follow in a second loop because one too
// big for its cell covers its neighbours. Helpers set viewport, scissor box and projection anew
// for each item and restore nothing; the boxes clip only while draw keeps the scissor test on.
constexpr unsigned int kWhite = 0xFFFFFF;
constexpr unsigned int kBlack = 0x000000;
// Costs closer than this are equal: layouts that waste the same share, computed by different
// routes, differ by rounding only.
constexpr float kEqualCost = 1e-6f;

// In OpenGL the viewport alone does not clip bitmaps, so the scissor box gets the same rectangle.
void setCellBox(int x, int y, int width, int height) {
    glViewport(x, y, width, height);
    glScissor(x, y, width, height);
}

// The lines in white, each centred across the widest, whose left edge is at left; the last
// line's baseline at bottom, each one lineHeight above the next.
void drawLines(const BgCameraGrid::LabelPlace& place, float left, float bottom) {
    BgSetColor(kWhite);
    float baseline = bottom;
    const int lineHeight = BgTextLineHeight();
    // From the last line up, so that the first line is on top.
    for (int j = place.lines.size - 1; j >= 0; --j) {
        BgRasterPos2(left + (place.widest - BgTextWidth(place.lines[j].cStr())) * 0.5f, baseline);
        BgDrawString(place.lines[j].cStr());
        baseline += lineHeight;
    }
}

}  // namespace

BgCameraGrid::DrawCameraFunction::~DrawCameraFunction() = default;

// With 4 cameras of 4:3 in a 4:3 area, 1 x 4 costs 0.75, 2 x 2 costs 0, 3 x 2 about 0.56 and 4 x 1
// 0.75, so 2 x 2 wins. A count of 0 or less skips the loop and gives 1 x 1.
BgCameraGrid::Layout BgCameraGridLayout(int count, float cameraAspect, float areaAspect) {
    BgCameraGrid::Layout best = {1, count > 0 ? count : 1};
    float bestCost = 0.0f;
    for (int rows = 1; rows <= count; ++rows) {
        // rowsNeeded is a rounded-up division, used here with the roles swapped: 5 cameras in 2
        // rows need (5 + 2 - 1) / 2 = 3 columns.
        const int columns = BgCameraGrid::rowsNeeded(rows, count);
        const float cost = BgCameraGrid::layoutCost(rows, columns, count, cameraAspect, areaAspect);
        // The first candidate is taken whatever it costs, since the starting bestCost of 0 is no
        // real cost and could not be beaten.
        if (rows == 1 || cost < bestCost - kEqualCost) {
            best = {rows, columns};
            bestCost = cost;
        }
    }
    return best;
}

BgCameraGrid::Layout BgCameraGrid::layout(Size area) const {
    if (cameras.size <= 1)
        return {1, 1};
    return BgCameraGridLayout(cameras.size, cameraAspect(),
                              static_cast<float>(area.width) / static_cast<float>(area.height));
}

float BgCameraGrid::cameraAspect() const {
    if (cameras.size == 0)
        return 1.0f;
    // Only the first camera's shape enters the choice of layout; the others are taken to match it.
    const Camera& first = cameras[0];
    const BtGlobImageRegion region = first.region.isZero()
                                         ? BtDefaultGlobImageRegion(first.imageWidth, first.imageHeight)
                                         : first.region;
    return (region.xMax - region.xMin) / (region.yMax - region.yMin);
}

BgCameraGrid::CellRect BgCameraGrid::cellRect(Size area, int rows, int columns, int row, int column) {
    CellRect cell;
    // A cell's far edge is rounded by the same formula as the next cell's near edge, so there are
    // no gaps or overlaps. An area 100 wide in 3 columns gives x 0, 33, 66 and widths 33, 33, 34.
    cell.x = area.width * column / columns;
    cell.width = (area.width * column + area.width) / columns - cell.x;
    // Row 0 is on top while y grows upwards, so this counts the rows below: row 0 of 3 has two.
    cell.y = area.height * (rows - row - 1) / rows;
    cell.height = (area.height * (rows - row - 1) + area.height) / rows - cell.y;
    return cell;
}

int BgCameraGrid::rowsNeeded(int columns, int count, int* remainder) {
    if (remainder != nullptr)
        *remainder = count % columns;
    return (count + columns - 1) / columns;
}

// The share of a cell left free by an image fitted into it with its shape kept, in either argument
// order: 4:3 in 16:9 gives 1 - 1.333 / 1.778 = 0.25.
float BgCameraGrid::aspectMismatch(float a, float b) {
    return 1.0f - std::min(a, b) / std::max(a, b);
}

float BgCameraGrid::layoutCost(int rows, int columns, int count, float cameraAspect,
                               float areaAspect) {
    const float cellAspect = rows * areaAspect / columns;
    const float mismatch = aspectMismatch(cameraAspect, cellAspect);
    const float cells = static_cast<float>(rows * columns);
    // Empty cells count whole, used ones by their mismatch: 5 cameras in 2 x 3 cells with mismatch
    // 0.25 cost (6 - 5 + 5 * 0.25) / 6 = 0.375.
    return (cells - count + count * mismatch) / cells;
}

BgCameraGrid::CellRect BgCameraGrid::cellOf(Size area, const Layout& grid, int index) {
    return cellRect(area, grid.rows, grid.columns, index / grid.columns, index % grid.columns);
}

bool BgCameraGrid::drawsCell(const CellRect& cell) {
    return cell.width > 1 && cell.height > 1;
}

void BgCameraGrid::enterCell(const CellRect& cell) {
    setCellBox(cell.x + 1, cell.y + 1, cell.width - 1, cell.height - 1);
    BgOrtho2D(-0.5, cell.width - 0.5, -0.5, cell.height - 0.5);
}

// Uses the whole cell, so the lines cover the separator pixels too; the quarter-pixel inset keeps
// them inside the edge pixels instead of on the border of the box.
void BgCameraGrid::drawOutline(const CellRect& cell) {
    setCellBox(cell.x, cell.y, cell.width, cell.height);
    BgOrtho2D(0.0, cell.width, 0.0, cell.height);
    BgSetColor(kWhite);
    BgBeginLineLoop();
    BgVertex(0.25f, 0.25f);
    BgVertex(cell.width - 0.25f, 0.25f);
    BgVertex(cell.width - 0.25f, cell.height - 0.25f);
    BgVertex(0.25f, cell.height - 0.25f);
    BgEndLineLoop();
}

BgCameraGrid::LabelPlace BgCameraGrid::placeLabel(const BtStr& label, const CellRect& cell, Size area) {
    LabelPlace place;
    const std::string roomText(kLabelRoomCharacters, 'M');
    // If 24 letters M measure 192 pixels, a cell 100 wide in an area 640 wide gives min(max(99,
    // 192), 636) = 192.
    const int room =
        std::min(std::max(cell.width - 1, BgTextWidth(roomText.c_str())), area.width - 2 * kLabelMargin);
    const BtDArray<BtStr> lines = label.splitLines();
    place.lines.resize(lines.size);
    place.widest = 0;
    for (int j = 0; j < lines.size; ++j) {
        place.lines[j] = BgCutTextToWidth(lines[j], room);
        place.widest = std::max(place.widest, BgTextWidth(place.lines[j].cStr()));
    }
    const int height = lines.size * BgTextLineHeight();
    place.inCell = place.widest <= cell.width - 1 && height <= cell.height - 1;
    if (place.inCell) {
        place.box = cell;
        return place;
    }
    place.box.width = place.widest + 2 * kLabelMargin;
    place.box.height = height + 2 * kLabelMargin;
    const int centredX = cell.x + (cell.width - place.box.width) / 2;
    const int centredY = cell.y + (cell.height - place.box.height) / 2;
    // A box 196 wide on a cell 100 wide at x 0 centres at -48 and is moved to 0.
    place.box.x = std::max(0, std::min(centredX, area.width - place.box.width));
    // The upper limit is applied last, so a box taller than the area loses its lower part: height
    // 120 in an area of 100 ends at y -20.
    place.box.y = std::min(std::max(centredY, 0), area.height - place.box.height);
    return place;
}

void BgCameraGrid::drawLabel(const BtStr& label, const CellRect& cell, Size area) {
    if (label.isNull())
        return;
    const LabelPlace place = placeLabel(label, cell, area);
    if (place.inCell) {
        enterCell(cell);
        drawLines(place, cell.width * 0.5f - place.widest * 0.5f,
                  cell.height * 0.5f - place.lines.size * BgTextLineHeight() * 0.5f);
        return;
    }
    const CellRect& box = place.box;
    setCellBox(box.x, box.y, box.width, box.height);
    BgOrtho2D(0.0, box.width, 0.0, box.height);
    BgSetColor(kBlack);
    BgBeginPolygon();
    BgVertex(0.0f, 0.0f);
    BgVertex(static_cast<float>(box.width), 0.0f);
    BgVertex(static_cast<float>(box.width), static_cast<float>(box.height));
    BgVertex(0.0f, static_cast<float>(box.height));
    BgEndPolygon();
    drawLines(place, static_cast<float>(kLabelMargin), static_cast<float>(kLabelMargin + BgTextDescent()));
}

void BgCameraGrid::draw(Size area, DrawCameraFunction& function) const {
    if (cameras.size == 0)
        return;
    const Layout grid = layout(area);
    glEnable(GL_SCISSOR_TEST);
    for (int i = 0; i < cameras.size; ++i) {
        const CellRect cell = cellOf(area, grid, i);
        if (!drawsCell(cell))
            continue;
        enterCell(cell);
        function.draw(cameras[i], i, cell);
        if (cameras[i].highlighted)
            drawOutline(cell);
    }
    for (int i = 0; i < cameras.size; ++i) {
        const CellRect cell = cellOf(area, grid, i);
        if (drawsCell(cell))
            drawLabel(cameras[i].label, cell, area);
    }
    glDisable(GL_SCISSOR_TEST);
}

int BgCameraGrid::cameraAt(int x, int y, Size area) const {
    if (cameras.size == 0)
        return -1;
    const Layout grid = layout(area);
    const int w = area.width;
    const int h = area.height;
    // The edges are those of cellRect, the near one included and the far one not, so a point on a
    // shared edge has one owner: with 3 columns over 100 pixels, x 33 is in column 1. Cells
    // without a camera are not tried and give -1.
    for (int i = 0; i < cameras.size; ++i) {
        const int row = i / grid.columns;
        const int column = i % grid.columns;
        const int bottom = h * (grid.rows - row - 1) / grid.rows;
        const int top = (h * (grid.rows - row - 1) + h) / grid.rows;
        if (w * column / grid.columns <= x && x < w * (column + 1) / grid.columns && bottom <= y &&
            y < top)
            return i + 1;
    }
    return -1;
}
