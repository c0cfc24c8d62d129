// The overview's grid of cameras compared pixel for pixel with a plain drawing of the same cells:
// every cell its own viewport, scissor box and projection, every glob, circle and mask its own
// shape in its own colour.
#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "camerasystem/CameraDisplaySettings.h"
#include "camerasystem/CameraViewDrawing.h"
#include "graphics/BgColor.h"
#include "graphics/BgMatrix.h"
#include "graphics/BgPrimitives.h"
#include "graphics/BgText.h"
#include "graphics/BgWindowFont.h"
#include "tests/cameraview/SameWindow.h"
#include "tests/support/GLXTestWindow.h"

#include "graphics/BgGLHeaders.h"

namespace {

// The main window's view; the images of the simulated hosts.
constexpr int kWindowWidth = 1024;
constexpr int kWindowHeight = 726;
constexpr int kImageWidth = 512;
constexpr int kImageHeight = 440;
constexpr unsigned int kBackground = 0x7F7F7F;
constexpr unsigned int kWhite = 0xFFFFFF;

// Glob coordinates of the whole image, a little beyond it on every side.
float globCoordinate(std::mt19937& random, float extent) {
    return std::uniform_real_distribution<float>(-8.0f, extent + 8.0f)(random);
}

/// The cells of the overview as the realtime frames of a studio leave them: globs everywhere,
/// some of them beyond the image and so across the cell's edges, circles and rectangles on some
/// cameras, unknown rectangles on others, some cameras disabled, and one camera current and
/// another labelled.
struct Studio {
    Studio(int cameras, bool globsShown, int seed) {
        std::mt19937 random(static_cast<unsigned>(seed));
        const BtGlobImageRegion whole = BtDefaultGlobImageRegion(kImageWidth, kImageHeight);
        const float width = whole.xMax - whole.xMin;
        const float height = whole.yMax - whole.yMin;
        display.setShowAllCameras(true);
        display.setImageRegion(whole);
        display.setImageSize(kImageWidth, kImageHeight);
        display.displayGlobs = globsShown ? 1 : 0;
        BtDArray<BtGlobImageRegion> regions;
        BtDArray<bool> disabled;
        BtDArray<BtDArray<BhCircularMask> > circles;
        display.allGlobs.resize(cameras);
        display.allRectangularMasks.resize(cameras);
        for (int i = 0; i < cameras; ++i) {
            // Cameras of a narrower image whose regions the hosts reported, and cameras without one.
            regions.append(i % 5 == 3 ? BtGlobImageRegion(0.0f, 400.0f, 0.0f, 440.0f) : BtGlobImageRegion());
            disabled.append(i % 11 == 6);
            BtDArray<GlobStats>& globs = display.allGlobs[i];
            const int globCount = static_cast<int>(random() % 12);
            for (int g = 0; g < globCount; ++g) {
                const float x = globCoordinate(random, kImageWidth);
                const float y = globCoordinate(random, kImageHeight);
                const float extent = 1.0f + 2.5f * (random() % 4);
                const float angle = g % 3 == 0 ? 0.0f : 0.4f * g;
                globs.append(GlobStats{x, y, angle, extent, 0.6f * extent, extent * extent});
            }
            BtDArray<BhCircularMask> cameraCircles;
            if (i % 3 == 1) {
                for (int c = 0; c < 4; ++c)
                    cameraCircles.append(BhCircularMask{globCoordinate(random, width), globCoordinate(random, height),
                                                        3.0f + 9.0f * c});
            }
            circles.append(cameraCircles);
            if (i % 4 != 2) {
                BtDArray<BhRectangularMask> rectangles;
                for (int r = 0; r < i % 3; ++r) {
                    const float x = globCoordinate(random, width);
                    const float y = globCoordinate(random, height);
                    rectangles.append(BhRectangularMask{x, y, x + 20.0f + 30.0f * r, y + 35.0f});
                }
                display.allRectangularMasks[i] = rectangles;
            }
        }
        display.setImageRegions(regions);
        display.setFrameDisabledStates(disabled);
        display.setAllCircularMasks(circles, seed % 2 == 0);
        display.setCurrentCamera(cameras / 2 + 1);
        display.setDisplayedCamera(CameraDisplayData::DisplayedCamera{std::max(1, cameras / 3), "cam_7"});
    }

    CameraDisplayData display;
};

// The cells of the grid drawn plainly, in the order of the overview.
class PlainGrid {
public:
    explicit PlainGrid(CameraDisplayData& display) : display(display) {}

    void draw() const {
        BgCameraGrid grid;
        BtDArray<CameraDrawParams> params;
        buildGridCells(display, display.imageSizeFor(display.currentRegion), grid, params);
        const BgCameraGrid::Size area = {kWindowWidth, kWindowHeight};
        const BgCameraGrid::Layout layout = grid.layout(area);
        glEnable(GL_SCISSOR_TEST);
        for (int i = 0; i < grid.cameras.size; ++i) {
            const BgCameraGrid::CellRect cell =
                BgCameraGrid::cellRect(area, layout.rows, layout.columns, i / layout.columns, i % layout.columns);
            if (cell.width <= 1 || cell.height <= 1)
                continue;
            cellBox(cell.x + 1, cell.y + 1, cell.width - 1, cell.height - 1);
            BgOrtho2D(-0.5, cell.width - 0.5, -0.5, cell.height - 0.5);
            const BgCameraGrid::Camera& camera = grid.cameras[i];
            this->camera(camera, params[i], cell);
            if (!camera.label.isNull())
                label(camera.label, cell);
            if (camera.highlighted)
                outline(cell);
        }
        glDisable(GL_SCISSOR_TEST);
    }

private:
    static void cellBox(int x, int y, int width, int height) {
        glViewport(x, y, width, height);
        glScissor(x, y, width, height);
    }

    void camera(const BgCameraGrid::Camera& camera, const CameraDrawParams& p, const BgCameraGrid::CellRect& cell) const {
        BgImageView view;
        view.setView(BgImageView::CamDrawInfo(), cell.width, cell.height, camera.imageWidth, camera.imageHeight, 1.0f);
        const ImageSize size = {camera.imageWidth, camera.imageHeight};
        if (p.disabled) {
            BgSetColor(kDisabledFrameColour);
            BgBeginLineStrip();
            BgVertex(-0.5f, -0.5f);
            BgVertex(cell.width - 0.5f, cell.height - 0.5f);
            BgEndLineStrip();
            BgBeginLineStrip();
            BgVertex(-0.5f, cell.height - 0.5f);
            BgVertex(cell.width - 0.5f, -0.5f);
            BgEndLineStrip();
            return;
        }
        BgSetColor(kFrameOutlineColour);
        BgBeginPolygon();
        BgVertex(view.displayX - 0.5f, view.displayY - 0.5f);
        BgVertex(view.displayX + view.displayWidth - 0.5f, view.displayY - 0.5f);
        BgVertex(view.displayX + view.displayWidth - 0.5f, view.displayY + view.displayHeight - 0.5f);
        BgVertex(view.displayX - 0.5f, view.displayY + view.displayHeight - 0.5f);
        BgEndPolygon();
        const Mapping map{view, size, camera.region};
        for (int c = 0; c < p.circularMasks->size; ++c) {
            const BhCircularMask& circle = (*p.circularMasks)[c];
            BgSetColor(display.circleColourFlag == 1 ? kBrightCircleColour : kDimCircleColour);
            BgBeginLineLoop();
            for (int k = 0; k < kCircleVertices; ++k) {
                const double angle = k * 6.283185307179586 / kCircleVertices;
                map.globVertex(circle.x + circle.radius * static_cast<float>(std::cos(angle)),
                               circle.y + circle.radius * static_cast<float>(std::sin(angle)));
            }
            BgEndLineLoop();
        }
        for (int r = 0; p.rectangularMasks != nullptr && r < p.rectangularMasks->size; ++r) {
            const BhRectangularMask& mask = (*p.rectangularMasks)[r];
            const ImagePoint p1 = globToImage(BtGlobCoords{mask.x1, mask.y1}, size, camera.region);
            const ImagePoint p2 = globToImage(BtGlobCoords{mask.x2, mask.y2}, size, camera.region);
            BgSetColor(kRectangleColour);
            BgBeginLineLoop();
            map.imageVertex(p1.x, p1.y);
            map.imageVertex(p1.x, p2.y);
            map.imageVertex(p2.x, p2.y);
            map.imageVertex(p2.x, p1.y);
            BgEndLineLoop();
        }
        if (display.displayGlobs == 0)
            return;
        for (int g = 0; g < p.globs->size; ++g) {
            const GlobStats& glob = (*p.globs)[g];
            const float ux = glob.major * std::cos(glob.angle);
            const float uy = glob.major * std::sin(glob.angle);
            const float vx = -glob.minor * std::sin(glob.angle);
            const float vy = glob.minor * std::cos(glob.angle);
            const float corners[5][2] = {{glob.x - ux - vx, glob.y - uy - vy},
                                         {glob.x + ux - vx, glob.y + uy - vy},
                                         {glob.x + ux + vx, glob.y + uy + vy},
                                         {glob.x - ux + vx, glob.y - uy + vy},
                                         {glob.x - ux - vx, glob.y - uy - vy}};
            BgSetColor(kGlobColour);
            BgBeginLines();
            for (int k = 0; k < 4; ++k) {
                map.imageVertex(corners[k][0], corners[k][1]);
                map.imageVertex(corners[k + 1][0], corners[k + 1][1]);
            }
            map.imageVertex(glob.x - vx / 2, glob.y - vy / 2);
            map.imageVertex(glob.x + vx / 2, glob.y + vy / 2);
            map.imageVertex(glob.x - ux / 2, glob.y - uy / 2);
            map.imageVertex(glob.x + ux / 2, glob.y + uy / 2);
            BgEndLines();
        }
    }

    static void label(const BtStr& text, const BgCameraGrid::CellRect& cell) {
        const BtDArray<BtStr> lines = text.splitLines();
        int widest = 0;
        for (int j = 0; j < lines.size; ++j)
            widest = std::max(widest, BgTextWidth(lines[j].cStr()));
        const int lineHeight = BgTextLineHeight();
        const float bottom = cell.height * 0.5f - lines.size * lineHeight * 0.5f;
        const float left = cell.width * 0.5f - widest * 0.5f;
        for (int j = 0; j < lines.size; ++j) {
            BgSetColor(kWhite);
            const int width = BgTextWidth(lines[j].cStr());
            BgRasterPos2(left + (widest - width) * 0.5f, bottom + (lines.size - 1 - j) * lineHeight);
            BgDrawString(lines[j].cStr());
        }
    }

    static void outline(const BgCameraGrid::CellRect& cell) {
        cellBox(cell.x, cell.y, cell.width, cell.height);
        BgOrtho2D(0.0, cell.width, 0.0, cell.height);
        BgSetColor(kWhite);
        BgBeginLineLoop();
        BgVertex(0.25f, 0.25f);
        BgVertex(cell.width - 0.25f, 0.25f);
        BgVertex(cell.width - 0.25f, cell.height - 0.25f);
        BgVertex(0.25f, cell.height - 0.25f);
        BgEndLineLoop();
    }

    struct Mapping {
        const BgImageView& view;
        ImageSize size;
        BtGlobImageRegion region;

        void imageVertex(float x, float y) const {
            const BgImageView::Point p = view.imageToWindow(x + 0.5f, size.height - (y + 0.5f));
            BgVertex(p.x - 0.5f, p.y - 0.5f);
        }
        void globVertex(float x, float y) const {
            const ImagePoint p = globToImage(BtGlobCoords{x, y}, size, region);
            imageVertex(p.x, p.y);
        }
    };

    CameraDisplayData& display;
};

class CameraGridPixelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(window.valid()) << "no GLX window could be made on the test display";
        BgInstallWindowTextHooks();
        setCameraGridViewExtent(0, kWindowWidth - 1, 0, kWindowHeight - 1);
    }
    void TearDown() override { BgSetTextHooks(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr); }

    static void clear() {
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, kWindowWidth, kWindowHeight);
        BgMatrixMode(0);
        glLoadIdentity();
        BgSetClearColor(kBackground);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    std::vector<unsigned int> overview(Studio& studio) {
        clear();
        BgImageView::CamDrawInfo state;
        drawCameraView(studio.display, state, ImageSize{0, 0}, nullptr, BtDArray<BhDovraProtocol::Segment>());
        return window.readRgb();
    }

    std::vector<unsigned int> plainGrid(Studio& studio) {
        clear();
        PlainGrid(studio.display).draw();
        return window.readRgb();
    }

    GLXTestWindow window{kWindowWidth, kWindowHeight};
};

TEST_F(CameraGridPixelsTest, TheOverviewCoversThePixelsOfThePlainDrawingOfEveryCell) {
    struct Case {
        const char* label;
        int cameras;
        bool globsShown;
    };
    const Case cases[] = {
        {"one camera", 1, true},
        {"two cameras", 2, true},
        {"seven cameras, cells of two widths", 7, true},
        {"twenty-four cameras", 24, true},
        {"eight hosts of sixteen cameras", 128, true},
        {"eight hosts of sixteen cameras, globs not shown", 128, false},
        {"two hundred cameras", 200, true},
        {"six hundred cameras, cells smaller than a label", 600, true},
    };
    int seed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Studio studio(c.cameras, c.globsShown, ++seed);
        const std::vector<unsigned int> drawn = overview(studio);
        std::vector<unsigned int> shown = {kFrameOutlineColour, kWhite};
        if (c.globsShown)
            shown.push_back(kGlobColour);
        if (c.cameras >= 7)
            shown.insert(shown.end(), {kRectangleColour, seed % 2 == 0 ? kBrightCircleColour : kDimCircleColour});
        expectSameWindow(drawn, plainGrid(studio), kWindowWidth, shown);
    }
}

}  // namespace
