// The live view of one camera compared pixel for pixel with a plain drawing of the same frame:
// every segment its own rectangle, every circle and mask its own closed loop.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "camerasystem/CameraDisplaySettings.h"
#include "camerasystem/CameraViewDrawing.h"
#include "graphics/BgColor.h"
#include "graphics/BgGLState.h"
#include "graphics/BgGamma.h"
#include "graphics/BgMatrix.h"
#include "graphics/BgPrimitives.h"
#include "tests/camerasystem/PixelComponents.h"
#include "tests/cameraview/SameWindow.h"
#include "tests/support/GLXTestWindow.h"

#include "graphics/BgGLHeaders.h"

using BhDovraProtocol::Segment;

namespace {

// The proportions of the main window's view and of a camera image.
constexpr int kWindowWidth = 320;
constexpr int kWindowHeight = 227;
constexpr int kImageWidth = 400;
constexpr int kImageHeight = 320;
constexpr unsigned int kBackground = 0x7F7F7F;

// A noisy image with bright spots, some overlapping, and the runs of the spots row by row.
struct Frame {
    // One byte per pixel, top row first: (x, y) is at y * kImageWidth + x.
    std::vector<unsigned char> pixels;
    BtDArray<Segment> segments;

    // The fixed seed gives the same frame on every run, so a mismatch can be reproduced.
    Frame() : pixels(size_t(kImageWidth) * kImageHeight) {
        std::mt19937 random(11);
        for (unsigned char& p : pixels)
            p = static_cast<unsigned char>(random() % 40);
        // Collects the same pixels that are set to 240 below, so the runs and the picture describe
        // the same spots.
        camerasystemtest::PixelGrid bright(kImageWidth, kImageHeight);
        // The half axes run from 0 to 6, so a spot is between 1 and 13 pixels wide or high before
        // it is cut off at the image border.
        for (int s = 0; s < 120; ++s) {
            const int cx = static_cast<int>(random() % kImageWidth);
            const int cy = static_cast<int>(random() % kImageHeight);
            const int rx = static_cast<int>(random() % 7);
            const int ry = static_cast<int>(random() % 7);
            for (int y = std::max(0, cy - ry); y <= std::min(kImageHeight - 1, cy + ry); ++y) {
                for (int x = std::max(0, cx - rx); x <= std::min(kImageWidth - 1, cx + rx); ++x) {
                    // A half axis of 0 would divide 0 by 0. Its only offset is 0 anyway, so the
                    // term is dropped: rx = 3 with ry = 0 gives a row of 7 pixels.
                    const float dx = rx == 0 ? 0.0f : float(x - cx) / rx;
                    const float dy = ry == 0 ? 0.0f : float(y - cy) / ry;
                    // Inside or on the ellipse. For rx = 2 and ry = 1 the offset (2, 0) gives 1
                    // and is kept, while (1, 1) gives 1.25 and is left out.
                    if (dx * dx + dy * dy <= 1.0f) {
                        pixels[size_t(y) * kImageWidth + x] = 240;
                        bright.put(x, y);
                    }
                }
            }
        }
        segments = bright.segments();
    }
};

// The frame drawn plainly through view, in the order of the live view.
class PlainDrawing {
public:
    PlainDrawing(const BgImageView& view, const CameraDisplayData& display, const ImageSize& size)
        : view(view), display(display), size(size) {}

    // Later shapes are painted over earlier ones, so changing the order here changes pixels
    // wherever shapes overlap.
    void draw(const unsigned char* pixels, const BtDArray<Segment>& segments) const {
        picture(pixels);
        BgSetColor(kSegmentColour);
        // The list ends at its size or at the first column that is negative as a signed 16-bit
        // number, such as 0xFFFF. Entries behind such a mark are not drawn.
        for (int i = 0; i < segments.size && static_cast<int16_t>(segments[i].column) >= 0; ++i) {
            const Segment& s = segments[i];
            // Segment rows count from the top, view rows from the bottom. Row 10 of 320 spans y
            // 309 to 310, and a run of 5 from column 20 spans x 20 to 25, the end being exclusive.
            const BgImageView::PixelPoint p1 = view.imageToWindowPixel(s.column, size.height - 1 - s.row);
            const BgImageView::PixelPoint p2 = view.imageToWindowPixel(s.column + s.length, size.height - s.row);
            BgBeginPolygon();
            // Whole numbers are pixel centres in this projection, so the half puts the edges
            // between pixels: corners at 20 and 25 fill 20 to 24. When both corners fall on the
            // same pixel position, nothing is filled.
            BgVertex(p1.x - 0.5f, p1.y - 0.5f);
            BgVertex(p2.x - 0.5f, p1.y - 0.5f);
            BgVertex(p2.x - 0.5f, p2.y - 0.5f);
            BgVertex(p1.x - 0.5f, p2.y - 0.5f);
            BgEndPolygon();
        }
        BgSetColor(display.circleColourFlag == 1 ? kBrightCircleColour : kDimCircleColour);
        for (int i = 0; i < display.circularMasks.size; ++i) {
            const BhCircularMask& c = display.circularMasks[i];
            BgBeginLineLoop();
            for (int k = 0; k < kCircleVertices; ++k) {
                // Vertex 0 lies at angle 0, to the right of the centre. The plain drawing must
                // start at the same angle as the live one, or the polygon's corners would fall on
                // other pixels.
                const double angle = k * 6.283185307179586 / kCircleVertices;
                globVertex(c.x + c.radius * static_cast<float>(std::cos(angle)),
                           c.y + c.radius * static_cast<float>(std::sin(angle)));
            }
            BgEndLineLoop();
        }
        BgSetColor(kRectangleColour);
        if (!display.draggedRectangle.isNull)
            rectangle(display.draggedRectangle.value);
        for (int i = 0; i < display.rectangularMasks.size; ++i)
            rectangle(display.rectangularMasks[i]);
        // The selected mask has already been drawn in the ordinary colour and is now drawn over.
        // The index must lie within the mask list, as it is not checked here.
        if (!display.selectedMaskIndex.isNull) {
            BgSetColor(kSelectedRectangleColour);
            rectangle(display.rectangularMasks[display.selectedMaskIndex.value]);
        }
        BgSetColor(kGlobColour);
        for (int i = 0; i < display.globs.size; ++i) {
            const GlobStats& g = display.globs[i];
            // (ux, uy) is the half major axis of the box and (vx, vy) the half minor axis at a
            // right angle to it. At angle pi / 2 with major 6 and minor 3 they are (0, 6) and (-3,
            // 0), so the box is 6 wide and 12 high.
            const float ux = g.major * std::cos(g.angle);
            const float uy = g.major * std::sin(g.angle);
            const float vx = -g.minor * std::sin(g.angle);
            const float vy = g.minor * std::cos(g.angle);
            BgBeginLines();
            // The first corner is repeated as the fifth, because separate lines do not close by
            // themselves: side k runs from corner k to corner k + 1.
            const float corners[5][2] = {{g.x - ux - vx, g.y - uy - vy},
                                         {g.x + ux - vx, g.y + uy - vy},
                                         {g.x + ux + vx, g.y + uy + vy},
                                         {g.x - ux + vx, g.y - uy + vy},
                                         {g.x - ux - vx, g.y - uy - vy}};
            for (int k = 0; k < 4; ++k) {
                // Globs are already in image pixels, so they skip the region conversion that
                // circles and masks go through.
                imageVertex(corners[k][0], corners[k][1]);
                imageVertex(corners[k + 1][0], corners[k + 1][1]);
            }
            // Each axis line reaches halfway from the centre to the box's side: with major 2 at x
            // = 10 and angle 0 it runs from 9 to 11.
            imageVertex(g.x - vx / 2, g.y - vy / 2);
            imageVertex(g.x + vx / 2, g.y + vy / 2);
            imageVertex(g.x - ux / 2, g.y - uy / 2);
            imageVertex(g.x + ux / 2, g.y + uy / 2);
            BgEndLines();
        }
    }

private:
    void picture(const unsigned char* pixels) const {
        std::unique_ptr<unsigned int[]> words(new unsigned int[size_t(size.width) * size.height]);
        for (int row = 0; row < size.height; ++row) {
            for (int x = 0; x < size.width; ++x) {
                // The words are filled from the bottom row up, so output row 0 reads the last row
                // of the image.
                const unsigned int v = pixels[size_t(size.height - 1 - row) * size.width + x];
                // The grey value goes into the three upper bytes and 0xFF into the lowest: 64
                // becomes 0x404040FF.
                words[size_t(row) * size.width + x] = v << 24 | v << 16 | v << 8 | 0xFFu;
            }
        }
        // The gamma changes the words in place, so it has to come before they are drawn.
        BgApplyGamma(words.get(), size.width, size.height, kLivePictureGamma);
        view.drawPixels(words.get(), size.width, size.height);
    }
    void imageVertex(float x, float y) const {
        // A whole image coordinate means a pixel's centre, hence the added half, and y is turned
        // to count from the bottom: (0, 0) becomes (0.5, 319.5). The half taken off afterwards
        // returns to window coordinates with whole-numbered centres.
        const BgImageView::Point p = view.imageToWindow(x + 0.5f, size.height - (y + 0.5f));
        BgVertex(p.x - 0.5f, p.y - 0.5f);
    }
    void globVertex(float x, float y) const {
        const ImagePoint p = globToImage(BtGlobCoords{x, y}, size, display.currentRegion);
        imageVertex(p.x, p.y);
    }
    void rectangle(const BhRectangularMask& mask) const {
        const ImagePoint p1 = globToImage(BtGlobCoords{mask.x1, mask.y1}, size, display.currentRegion);
        const ImagePoint p2 = globToImage(BtGlobCoords{mask.x2, mask.y2}, size, display.currentRegion);
        // The corners go round the outline, changing one coordinate at a time; another order would
        // draw diagonals.
        BgBeginLineLoop();
        imageVertex(p1.x, p1.y);
        imageVertex(p1.x, p2.y);
        imageVertex(p2.x, p2.y);
        imageVertex(p2.x, p1.y);
        BgEndLineLoop();
    }

    // The view and the display are held by reference and must outlive this object. The size is a
    // copy.
    const BgImageView& view;
    const CameraDisplayData& display;
    ImageSize size;
};

class CameraViewPixelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here also keeps the test body from running, so nothing is drawn without
        // a window.
        ASSERT_TRUE(window.valid()) << "no GLX window could be made on the test display";
        setCameraGridViewExtent(0, kWindowWidth - 1, 0, kWindowHeight - 1);
        display.setImageSize(kImageWidth, kImageHeight);
        // With this region the glob coordinates of circles and masks equal image pixels.
        display.setImageRegion(BtGlobImageRegion(-0.5f, kImageWidth - 0.5f, -0.5f, kImageHeight - 0.5f));
        display.setLiveFrame(frame.segments);
        display.displayGlobs = 1;
        BtDArray<BhCircularMask> circles;
        // The radii go from 1 to 7.4 and the centres are mostly fractional, which tests rounding.
        // The first centre is at x = 0, so that circle is partly outside the image.
        for (int i = 0; i < 40; ++i)
            circles.append(BhCircularMask{9.7f * i, 37.0f + 5.3f * (i % 7), 1.0f + 0.8f * (i % 9)});
        display.setCircularMasks(circles, true);
        BtDArray<BhRectangularMask> rectangles;
        // The sizes grow with i: the first rectangle has no width, the last runs from 341 to
        // 379.5.
        for (int i = 0; i < 12; ++i)
            rectangles.append(BhRectangularMask{31.0f * i, 200.0f + i, 31.0f * i + 3.5f * i, 205.0f + 4.2f * i});
        display.setRectangularMasks(rectangles);
        display.setDraggedRect(BhRectangularMask{120.5f, 10.0f, 190.0f, 60.25f});
        display.selectedMaskIndex = 4;
    }

    // Both views start from the same background and matrix state, so pixels left by one cannot
    // make the other look right.
    void clear() const {
        glViewport(0, 0, kWindowWidth, kWindowHeight);
        BgMatrixMode(0);
        glLoadIdentity();
        BgSetClearColor(kBackground);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    std::vector<unsigned int> liveView(const BtDArray<Segment>& segments) {
        clear();
        drawCameraView(display, state, ImageSize{kImageWidth, kImageHeight}, frame.pixels.data(), segments);
        return window.readRgb();
    }

    // The same view as the live view just drawn, plainly.
    std::vector<unsigned int> plainView(const BtDArray<Segment>& segments) {
        clear();
        // Takes the first and last pixel, where glViewport takes a size. The projection below
        // spans 320 x 227 units over as many pixels, which puts whole numbers on pixel centres.
        BgViewport(0, kWindowWidth - 1, 0, kWindowHeight - 1);
        BgOrtho2D(-0.5, kWindowWidth - 0.5, -0.5, kWindowHeight - 0.5);
        PlainDrawing(display.imageView, display, ImageSize{kImageWidth, kImageHeight})
            .draw(frame.pixels.data(), segments);
        return window.readRgb();
    }

    /// The colours that must show, so that the comparison is not one of empty pictures.
    void expectSamePixels(const BtDArray<Segment>& segments, const std::vector<unsigned int>& shown) {
        // The live view must be drawn first, since the plain one reads display.imageView as that
        // drawing left it. Two calls in one argument list could run in either order.
        const std::vector<unsigned int> live = liveView(segments);
        expectSameWindow(live, plainView(segments), kWindowWidth, shown);
    }

    GLXTestWindow window{kWindowWidth, kWindowHeight};
    Frame frame;
    CameraDisplayData display;
    BgImageView::CamDrawInfo state;
};

TEST_F(CameraViewPixelsTest, TheLiveViewCoversThePixelsOfThePlainDrawingAtEveryZoom) {
    struct View {
        const char* label;
        float zoom;
        float panX;
        float panY;
        // The masks lie in the part of the image shown.
        bool masksShown;
    };
    const View views[] = {
        {"fitted", 1.0f, 0.0f, 0.0f, true},
        {"a third", 0.33f, 0.21f, 0.4f, true},
        {"a seventh, near the corner", 0.14f, -0.02f, 0.83f, true},
        {"slightly enlarged and moved", 1.37f, -0.11f, -0.07f, true},
        {"enlarged, partly outside", 2.9f, -1.3f, -0.6f, false},
        {"much enlarged, partly outside", 11.3f, -4.9f, -6.2f, false},
    };
    for (const View& v : views) {
        SCOPED_TRACE(v.label);
        state.zoom = v.zoom;
        state.panX = v.panX;
        state.panY = v.panY;
        std::vector<unsigned int> shown = {kSegmentColour, kGlobColour};
        // The circle and selection colours are demanded just where the masks are in sight. The
        // pixels are compared in every view all the same.
        if (v.masksShown)
            shown.insert(shown.end(), {kBrightCircleColour, kSelectedRectangleColour});
        expectSamePixels(frame.segments, shown);
    }
}

TEST_F(CameraViewPixelsTest, SegmentsInAnyOrderCoverTheSamePixels) {
    BtDArray<Segment> shuffled;
    // The last entry stays out of the shuffle because it ends the list; moved forward, it would
    // cut off the runs behind it.
    std::vector<Segment> runs(frame.segments.items, frame.segments.items + frame.segments.size - 1);
    std::shuffle(runs.begin(), runs.end(), std::mt19937(4));
    // Some runs twice, and runs that cover no image pixel.
    runs.insert(runs.end(), runs.begin(), runs.begin() + 50);
    // With length 0 both ends of a run fall on the same column, so its rectangle has no width and
    // must leave no trace.
    for (int i = 0; i < 20; ++i)
        runs.push_back(Segment{static_cast<uint16_t>(7 * i), static_cast<uint16_t>(3 + 11 * i), 0});
    for (const Segment& s : runs)
        shuffled.append(s);
    // The end mark goes back to the end, behind the added runs.
    shuffled.append(frame.segments[frame.segments.size - 1]);
    for (float zoom : {1.0f, 0.41f, 2.3f}) {
        SCOPED_TRACE(zoom);
        state.zoom = zoom;
        expectSamePixels(shuffled, {kSegmentColour, kBrightCircleColour, kGlobColour});
    }
}

}  // namespace
