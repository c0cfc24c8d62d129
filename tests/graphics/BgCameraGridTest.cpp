// Tests of the camera grid: the layout of N cells, finding a cell by point, and drawing cells,
// separators and labels.
#include "graphics/BgCameraGrid.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "graphics/BgColor.h"
#include "graphics/BgPrimitives.h"
#include "graphics/BgText.h"
#include "graphics/BgWindowFont.h"
#include "tests/support/GLXTest.h"

#include "graphics/BgGLHeaders.h"

namespace {

// Checks how a camera grid picks its rows and columns, which cell a point falls in and which
// pixels its drawing touches. gridOf builds grids of like cameras; the layout and point tests need
// no window, while the drawing tests paint into the 64 x 48 GLXTest window and read it back. There
// grid.draw calls FillCells for the cells, which records the viewport it finds and paints each
// cell in its own green, so that separators, outlines and labels stand out as other colours. The
// label tests install text hooks before grid.draw and set them back to null right after it.
BgCameraGrid gridOf(int count, int imageWidth = 640, int imageHeight = 480) {
    BgCameraGrid grid;
    for (int i = 0; i < count; ++i) {
        BgCameraGrid::Camera camera;
        camera.imageWidth = imageWidth;
        camera.imageHeight = imageHeight;
        grid.cameras.append(camera);
    }
    return grid;
}

// Fills each cell's viewport with a colour of its own and records what it was given.
class FillCells : public BgCameraGrid::DrawCameraFunction {
public:
    struct Call {
        int index;
        BgCameraGrid::CellRect cell;
        int viewport[4];
    };

    void draw(const BgCameraGrid::Camera&, int index, const BgCameraGrid::CellRect& cell) override {
        Call call = {index, cell, {0, 0, 0, 0}};
        // Read from GL rather than worked out from cell, so that the tests see the viewport the
        // grid set before the call: x, y, width, height.
        glGetIntegerv(GL_VIEWPORT, call.viewport);
        calls.push_back(call);
        BgSetColor(colourOf(index));
        BgBeginPolygon();
        BgVertex(-0.5f, -0.5f);
        BgVertex(cell.width + 10.0f, -0.5f);
        BgVertex(cell.width + 10.0f, cell.height + 10.0f);
        BgVertex(-0.5f, cell.height + 10.0f);
        BgEndPolygon();
    }

    // Indices 0 to 5 give green 40 to 240, distinct and neither black nor white; index 6 would
    // give 280, past a byte.
    static unsigned int colourOf(int index) { return Rgb(0, 40 + 40 * static_cast<unsigned>(index), 0); }

    std::vector<Call> calls;
};

}  // namespace

// The cost weighs the share of empty cells and the mismatch of shapes, which is 1 less the smaller
// aspect over the larger. Five cameras in 4:3 give cells of aspect 8/9 in 2 x 3 and of 2 in 3 x 2:
// both a third off 4/3 with one cell of six empty, so the fewer rows must win despite rounding.
TEST(BgCameraGridTest, TheLayoutOfLeastWasteWins) {
    struct Case {
        const char* label;
        int count;
        float cameraAspect, areaAspect;
        int rows, columns;
    };
    const Case cases[] = {
        {"two 4:3 cameras in 800 x 300", 2, 4.0f / 3.0f, 800.0f / 300.0f, 1, 2},
        {"three square cameras in a square", 3, 1.0f, 1.0f, 2, 2},
        {"four square cameras in a tall area", 4, 1.0f, 0.25f, 4, 1},
        {"five 4:3 cameras in 4:3, tied but for rounding", 5, 4.0f / 3.0f, 4.0f / 3.0f, 2, 3},
        {"equal costs take fewer rows", 2, 1.0f, 1.0f, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const BgCameraGrid::Layout layout = BgCameraGridLayout(c.count, c.cameraAspect, c.areaAspect);
        EXPECT_EQ(c.rows, layout.rows);
        EXPECT_EQ(c.columns, layout.columns);
    }
    // In an area of aspect 8/3 one row of two has cells of exactly 4/3, while two rows of one have
    // cells of 16/3, hence 1 - 1/4 = 0.75. The 0.25 that follows is one empty cell in four.
    EXPECT_FLOAT_EQ(0.0f, BgCameraGrid::layoutCost(1, 2, 2, 4.0f / 3.0f, 800.0f / 300.0f));
    EXPECT_FLOAT_EQ(0.75f, BgCameraGrid::layoutCost(2, 1, 2, 4.0f / 3.0f, 800.0f / 300.0f));
    EXPECT_FLOAT_EQ(0.25f, BgCameraGrid::layoutCost(2, 2, 3, 1.0f, 1.0f));
    EXPECT_NEAR(2.0f / 3.0f, BgCameraGrid::layoutCost(1, 3, 3, 1.0f, 1.0f), 1e-6f);
    EXPECT_NEAR(2.0f / 3.0f, BgCameraGrid::layoutCost(3, 1, 3, 1.0f, 1.0f), 1e-6f);
    EXPECT_FLOAT_EQ(0.5f, BgCameraGrid::aspectMismatch(2.0f, 1.0f));
    int remainder = -1;
    EXPECT_EQ(3, BgCameraGrid::rowsNeeded(2, 5, &remainder));
    EXPECT_EQ(1, remainder);
}

TEST(BgCameraGridTest, OneCameraTakesTheWholeAreaAndTheFirstCameraSetsTheAspect) {
    BgCameraGrid one = gridOf(1, 100, 1000);
    const BgCameraGrid::Layout layout = one.layout({1000, 10});
    EXPECT_EQ(1, layout.rows);
    EXPECT_EQ(1, layout.columns);

    // Only the first camera gets a region, so an aspect of 100 / 400 shows that the second has no
    // say. At 800 x 400 one row gives cells of aspect 1, mismatch 0.75, and two rows give 4,
    // mismatch 0.9375.
    BgCameraGrid two = gridOf(2);
    two.cameras[0].region = BtGlobImageRegion(0, 100, 0, 400);
    EXPECT_FLOAT_EQ(0.25f, two.cameraAspect());
    // Two cameras four times as high as wide in a wide area still sit side by side.
    EXPECT_EQ(1, two.layout({800, 400}).rows);
    const BgCameraGrid defaultRegion = gridOf(2, 640, 480);
    const BtGlobImageRegion r = BtDefaultGlobImageRegion(640, 480);
    EXPECT_FLOAT_EQ((r.xMax - r.xMin) / (r.yMax - r.yMin), defaultRegion.cameraAspect());
}

TEST(BgCameraGridTest, CellsFillRowByRowFromTheTop) {
    const BgCameraGrid::CellRect cell = BgCameraGrid::cellRect({10, 10}, 2, 2, 0, 0);
    EXPECT_EQ(0, cell.x);
    EXPECT_EQ(5, cell.y);
    EXPECT_EQ(5, cell.width);
    EXPECT_EQ(5, cell.height);
    // A size that does not divide evenly: the last column starts at 6 and reaches the edge at 10,
    // 4 wide, and the bottom row gets 3 of the 7 pixels.
    const BgCameraGrid::CellRect odd = BgCameraGrid::cellRect({10, 7}, 2, 3, 1, 2);
    EXPECT_EQ(6, odd.x);
    EXPECT_EQ(4, odd.width);
    EXPECT_EQ(0, odd.y);
    EXPECT_EQ(3, odd.height);
}

TEST(BgCameraGridTest, PointsFindTheirCellAndTheEmptyCellFindsNone) {
    // Five 4:3 cameras in a 600 x 400 area: two rows of three, the bottom right cell empty.
    const BgCameraGrid grid = gridOf(5);
    const BgCameraGrid::Size area = {600, 400};
    ASSERT_EQ(2, grid.layout(area).rows);
    ASSERT_EQ(3, grid.layout(area).columns);
    struct Case {
        // The camera counts from 1 here, unlike the index from 0 that draw passes on; -1 means no
        // camera. Cells are 200 x 200 with y upwards, so x 199 is still camera 1 and x 200 is
        // camera 2.
        int x, y, camera;
    };
    const Case cases[] = {
        {0, 399, 1},   {199, 200, 1}, {200, 200, 2}, {599, 399, 3}, {0, 199, 4},
        {399, 0, 5},   {400, 0, -1},  {599, 199, -1}, {600, 100, -1}, {10, 400, -1}, {-1, 10, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        EXPECT_EQ(c.camera, grid.cameraAt(c.x, c.y, area));
    }
    EXPECT_EQ(-1, BgCameraGrid().cameraAt(1, 1, area));
}

namespace {

// A suite name of its own, since googletest does not let TEST and TEST_F share one.
class BgCameraGridDrawTest : public GLXTest {};

}  // namespace

TEST_F(BgCameraGridDrawTest, CellsDrawInsideTheirSeparatorsAndHighlightsAreOutlined) {
    // The separators are pixels the grid leaves alone, so they show this clear colour.
    clearTo(Rgb(0, 0, 0));
    // Four square cameras in the 64 x 48 window: two rows of two, cells 32 x 24.
    BgCameraGrid grid = gridOf(4, 100, 100);
    grid.cameras[3].highlighted = true;
    FillCells fill;
    grid.draw({64, 48}, fill);
    ASSERT_EQ(4u, fill.calls.size());
    // Cameras run from the top row down while GL's y runs up, so cameras 0 and 1 have the larger
    // y.
    const int expectedX[4] = {0, 32, 0, 32};
    const int expectedY[4] = {24, 24, 0, 0};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const FillCells::Call& call = fill.calls[static_cast<size_t>(i)];
        EXPECT_EQ(i, call.index);
        EXPECT_EQ(expectedX[i], call.cell.x);
        EXPECT_EQ(expectedY[i], call.cell.y);
        EXPECT_EQ(expectedX[i] + 1, call.viewport[0]);
        EXPECT_EQ(expectedY[i] + 1, call.viewport[1]);
        EXPECT_EQ(31, call.viewport[2]);
        EXPECT_EQ(23, call.viewport[3]);
    }
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    // The fill reaches beyond its cell but the scissor box holds it: 31 x 23 pixels each, the
    // left column and bottom row of every cell black. Cell 3's outline covers its border.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(31 * 23, window.countRgb(FillCells::colourOf(i), 0, 0, 63, 47)) << i;
    EXPECT_EQ(Rgb(0, 0, 0), window.rgbAt(0, 30));
    EXPECT_EQ(Rgb(0, 0, 0), window.rgbAt(10, 24));
    EXPECT_EQ(Rgb(0, 0, 0), window.rgbAt(32, 40));
    EXPECT_EQ(FillCells::colourOf(1), window.rgbAt(33, 25));
    const unsigned int white = Rgb(255, 255, 255);
    EXPECT_EQ(white, window.rgbAt(32, 0));
    EXPECT_EQ(white, window.rgbAt(63, 0));
    EXPECT_EQ(white, window.rgbAt(63, 23));
    EXPECT_EQ(white, window.rgbAt(32, 23));
    EXPECT_EQ(white, window.rgbAt(45, 23));
    // The outline of a 32 x 24 cell is one pixel thick: 64 + 48 less the 4 corners counted twice,
    // 108 pixels. It leaves 30 x 22 of the fill.
    EXPECT_EQ(2 * 32 + 2 * 24 - 4, window.countRgb(white, 0, 0, 63, 47));
    EXPECT_EQ(30 * 22, window.countRgb(FillCells::colourOf(3), 0, 0, 63, 47));
}

TEST_F(BgCameraGridDrawTest, CellsOfOnePixelDrawNothing) {
    clearTo(Rgb(0, 0, 0));
    // Three cameras in a strip one pixel wide, and one camera in a strip one pixel high.
    BgCameraGrid grid = gridOf(3);
    // The highlight and the label are set so that the test also covers an outline or text drawn
    // without a cell. The separator takes the single pixel and leaves a width of 0.
    grid.cameras[1].highlighted = true;
    grid.cameras[1].label = "1";
    FillCells fill;
    grid.draw({1, 40}, fill);
    BgCameraGrid one = gridOf(1);
    one.cameras[0].highlighted = true;
    one.draw({64, 1}, fill);
    EXPECT_TRUE(fill.calls.empty());
    EXPECT_EQ(64 * 48, window.countRgb(Rgb(0, 0, 0), 0, 0, 63, 47));

    BgCameraGrid().draw({64, 48}, fill);
    EXPECT_TRUE(fill.calls.empty());
}

namespace {

struct DrawnLine {
    std::string text;
    float x, y;
};
// The text hook is handed nothing but the text, so the lines it records have to go to a variable
// outside the test. Each test clears it before drawing.
std::vector<DrawnLine> drawnLines;

void recordLine(const char* text) {
    float x, y, z;
    BgGetRasterPos(&x, &y, &z);
    drawnLines.push_back({text, x, y});
}

}  // namespace

TEST_F(BgCameraGridDrawTest, LabelLinesAreCentredAndTheFirstIsOnTop) {
    drawnLines.clear();
    BgSetTextHooks(&recordLine, [] { return 10; },
                   [](const char* text) { return 6 * static_cast<int>(std::strlen(text)); },
                   [] { return 8; }, [] { return 8; }, [] { return 2; });
    BgCameraGrid grid = gridOf(1);
    grid.cameras[0].label = "12\n(left)";
    FillCells fill;
    grid.draw({64, 48}, fill);
    // The hooks are removed before the first ASSERT, which returns from the test on failure and
    // would leave them installed.
    BgSetTextHooks(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    // Lines are drawn from the bottom up, so the label's last line is recorded first.
    ASSERT_EQ(2u, drawnLines.size());
    // Block: two lines of 10 centred in 48: baselines 14 and 24; widest line 36 centred in 64.
    EXPECT_EQ("(left)", drawnLines[0].text);
    EXPECT_FLOAT_EQ(14.0f, drawnLines[0].x);
    EXPECT_FLOAT_EQ(14.0f, drawnLines[0].y);
    EXPECT_EQ("12", drawnLines[1].text);
    EXPECT_FLOAT_EQ(14.0f + 12.0f, drawnLines[1].x);
    EXPECT_FLOAT_EQ(24.0f, drawnLines[1].y);
}

TEST_F(BgCameraGridDrawTest, LabelPixelsStayInsideTheirCell) {
    clearTo(Rgb(0, 0, 0));
    BgInstallWindowTextHooks();
    BgCameraGrid grid = gridOf(2, 100, 100);
    grid.cameras[1].label = "7";
    FillCells fill;
    grid.draw({64, 48}, fill);
    BgSetTextHooks(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    const unsigned int white = Rgb(255, 255, 255);
    const int inCell = window.countRgb(white, 33, 1, 63, 47);
    // Guards the comparisons after it, which would also hold if no text had been drawn at all.
    EXPECT_GT(inCell, 5);
    EXPECT_EQ(inCell, window.countRgb(white, 0, 0, 63, 47));
    // Centred: the label's pixels lie around the cell's middle (x 48, y 24).
    EXPECT_EQ(inCell, window.countRgb(white, 40, 14, 56, 34));
}

TEST_F(BgCameraGridDrawTest, ALabelThatDoesNotFitItsCellIsDrawnOnBlackOverItsNeighboursCut) {
    struct Case {
        const char* label;
        int camera;
        const char* text;
        // The lines as drawn, first line first, and the box over the neighbours; none for a label
        // kept in its cell.
        std::vector<std::string> lines;
        bool inCell;
        // The box is the text plus 2 pixels on each side, centred in the cell and then pushed into
        // the view. Six characters need 36 + 4 = 40: around x 16 that starts at -4 and moves to 0,
        // around x 48 it ends at 68 and moves back to start at 24. The margin does not count
        // towards fitting: 30 pixels stay in a cell of 31.
        BgCameraGrid::CellRect box;
    };
    // Lines of 10 pixels with a descent of 2, 6 pixels a character, in cells of 32 x 24: 31 x 23
    // inside the separators. Room for 60 pixels across the 64 pixels of the view.
    const Case cases[] = {
        {"five characters, two lines: in the cell", 2, "12345\n(ab)", {"12345", "(ab)"}, true, {}},
        {"six characters wide, 36 pixels: over the left edge, moved in", 2, "123456", {"123456"}, false,
         {0, 5, 40, 14}},
        {"six characters in the right column: over the right edge, moved in", 3, "123456", {"123456"}, false,
         {24, 5, 40, 14}},
        {"wider than the view: cut to its room", 2, "7\n(left_wall_camera)", {"7", "(left_w..."}, false,
         {0, 0, 64, 24}},
        {"three lines, 30 pixels high, at the top: moved down", 1, "1\n2\n3", {"1", "2", "3"}, false,
         {43, 14, 10, 34}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Grey, so that black pixels can come from the label's box alone.
        clearTo(Rgb(90, 90, 90));
        drawnLines.clear();
        BgSetTextHooks(&recordLine, [] { return 10; },
                       [](const char* text) { return 6 * static_cast<int>(std::strlen(text)); },
                       [] { return 8; }, [] { return 8; }, [] { return 2; });
        BgCameraGrid grid = gridOf(4, 100, 100);
        grid.cameras[c.camera].label = c.text;
        FillCells fill;
        grid.draw({64, 48}, fill);
        BgSetTextHooks(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(4u, fill.calls.size()) << "every cell is drawn";
        std::vector<std::string> lines;
        for (auto line = drawnLines.rbegin(); line != drawnLines.rend(); ++line)
            lines.push_back(line->text);
        EXPECT_EQ(c.lines, lines);
        const int black = window.countRgb(Rgb(0, 0, 0), 0, 0, 63, 47);
        if (c.inCell) {
            EXPECT_EQ(0, black) << "no box";
            continue;
        }
        // The box is black and holds the lines, from a margin of 2 pixels, each centred across.
        const BgCameraGrid::CellRect& b = c.box;
        EXPECT_EQ(b.width * b.height, black);
        // The total equals the box's area and all of it lies within the box, so the box is solid
        // and nothing else is black. recordLine paints no glyphs that would break it up.
        EXPECT_EQ(black, window.countRgb(Rgb(0, 0, 0), b.x, b.y, b.x + b.width - 1, b.y + b.height - 1));
        ASSERT_FALSE(drawnLines.empty());
        const DrawnLine& last = drawnLines.front();
        // The position is relative to the box, not the window: a box 40 wide with 36 pixels of
        // text gives 2 whether it starts at 0 or at 24.
        EXPECT_FLOAT_EQ(2.0f + (b.width - 4 - 6.0f * static_cast<float>(last.text.size())) * 0.5f, last.x);
        EXPECT_FLOAT_EQ(4.0f, last.y) << "the last baseline its descent above the margin";
    }
}
