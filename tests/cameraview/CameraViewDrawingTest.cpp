// Tests of drawing the camera view from the display data, read back pixel by pixel.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "camerasystem/CameraDisplaySettings.h"
#include "camerasystem/CameraViewDrawing.h"
#include "graphics/BgText.h"
#include "graphics/BgWindowFont.h"
#include "tests/support/GLXTest.h"
#include "tests/support/SegmentLists.h"

using BhDovraProtocol::Segment;

namespace {

constexpr unsigned int kBackground = 0x404040;
constexpr int kWidth = 64;
constexpr int kHeight = 48;

/// The region whose glob coordinates are the pixels of a 64 x 48 image.
BtGlobImageRegion pixelRegion() {
    return BtGlobImageRegion(-0.5f, kWidth - 0.5f, -0.5f, kHeight - 0.5f);
}

template <typename T>
BtDArray<T> arrayOf(const std::vector<T>& values) {
    BtDArray<T> array;
    for (const T& v : values)
        array.append(v);
    return array;
}

/// A 64 x 48 view that shows the 64 x 48 image of the current camera exactly: the image point
/// (x, y), y counted from the top row, is the window pixel (x, 47 - y).
class CameraViewDrawingTest : public GLXTest {
protected:
    void SetUp() override {
        GLXTest::SetUp();
        usePixelProjection();
        clearTo(kBackground);
        setCameraGridViewExtent(0, kWidth - 1, 0, kHeight - 1);
        display.setImageRegion(pixelRegion());
    }
    void TearDown() override { BgSetTextHooks(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr); }

    void draw(const unsigned char* pixels = nullptr, ImageSize pixelsSize = {kWidth, kHeight}) {
        drawCameraView(display, state, pixelsSize, pixels, liveFrame);
    }

    /// The pixel of the image point (x, y), row counted from the top.
    unsigned int imagePixel(int x, int y) const { return window.rgbAt(x, kHeight - 1 - y); }
    /// Some pixel within one pixel of (x, y) (window rows from the bottom) has the colour.
    bool near(int x, int y, unsigned int colour) const {
        return window.countRgb(colour, x - 1, y - 1, x + 1, y + 1) > 0;
    }
    int everywhere(unsigned int colour) const { return window.countRgb(colour, 0, 0, kWidth - 1, kHeight - 1); }

    CameraDisplayData display;
    BgImageView::CamDrawInfo state;
    BtDArray<Segment> liveFrame = segmentList({});
};

TEST_F(CameraViewDrawingTest, ADisabledFrameIsOnlyAWhiteCross) {
    std::vector<unsigned char> image(kWidth * kHeight, 200);
    display.setCircularMasks(arrayOf<BhCircularMask>({{30, 20, 5}}), true);
    display.setRectangularMasks(arrayOf<BhRectangularMask>({{5, 5, 15, 10}}));
    display.globs = arrayOf<GlobStats>({{10, 10, 0, 2, 1, 1}});
    display.displayGlobs = 1;
    liveFrame = segmentList({{10, 20, 5}});
    display.setFrameDisabled(true);
    draw(image.data());

    // The diagonals from corner to corner.
    for (int x : {2, 20, 32, 44, 61}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(near(x, x * kHeight / kWidth, kDisabledFrameColour));
        EXPECT_TRUE(near(x, kHeight - 1 - x * kHeight / kWidth, kDisabledFrameColour));
    }
    EXPECT_EQ(kBackground, window.rgbAt(32, 5)) << "the picture was drawn";
    for (unsigned int colour : {kSegmentColour, kBrightCircleColour, kGlobColour, Rgb(225, 225, 225), kFrameOutlineColour})
        EXPECT_EQ(0, everywhere(colour)) << std::hex << colour;
}

TEST_F(CameraViewDrawingTest, WithoutAPictureTheImageAreaIsBlackUnderTheSegments) {
    // At zoom 0.5 about the centre the image covers the pixels 16 to 47 and 12 to 35.
    state.zoom = 0.5f;
    state.panX = 0.25f;
    state.panY = 0.25f;
    liveFrame = segmentList({{10, 20, 5}, {11, 0, 2}});
    draw();
    EXPECT_EQ(kFrameOutlineColour, window.rgbAt(16, 12));
    EXPECT_EQ(kFrameOutlineColour, window.rgbAt(47, 35));
    EXPECT_EQ(kBackground, window.rgbAt(15, 12));
    EXPECT_EQ(kBackground, window.rgbAt(16, 11));
    EXPECT_EQ(kBackground, window.rgbAt(48, 35));
    EXPECT_EQ(kBackground, window.rgbAt(47, 36));
    // Halved, the run of row 10 from column 20 on covers the pixels 26 and 27 of window row 30.
    EXPECT_TRUE(near(27, 30, kSegmentColour));
    EXPECT_EQ(kFrameOutlineColour, window.rgbAt(24, 30));
    EXPECT_EQ(kFrameOutlineColour, window.rgbAt(30, 30));

    // At zoom 1 the segment's pixels are exactly the run's.
    state = BgImageView::CamDrawInfo();
    clearTo(kBackground);
    draw();
    for (int x = 19; x <= 25; ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(x >= 20 && x < 25 ? kSegmentColour : kFrameOutlineColour, imagePixel(x, 10));
        EXPECT_EQ(kFrameOutlineColour, imagePixel(x, 9));
        EXPECT_EQ(kFrameOutlineColour, imagePixel(x, 11));
    }
    EXPECT_EQ(kSegmentColour, imagePixel(0, 11));
    EXPECT_EQ(kSegmentColour, imagePixel(1, 11));
    EXPECT_EQ(kFrameOutlineColour, imagePixel(2, 11));
}

TEST_F(CameraViewDrawingTest, TheLivePictureIsBrightenedAndItsTopRowIsDrawnOnTop) {
    std::vector<unsigned char> image(kWidth * kHeight, 64);
    for (int x = 0; x < kWidth; ++x)
        image[x] = 255;
    draw(image.data());
    EXPECT_EQ(Rgb(255, 255, 255), imagePixel(10, 0));
    EXPECT_EQ(Rgb(127, 127, 127), imagePixel(10, 1));
    EXPECT_EQ(Rgb(127, 127, 127), imagePixel(10, kHeight - 1));

    // Pixels of another size than the display's image are not read as its picture.
    clearTo(kBackground);
    draw(image.data(), ImageSize{kWidth / 2, kHeight / 2});
    EXPECT_EQ(kFrameOutlineColour, imagePixel(10, 0));
    EXPECT_EQ(0, everywhere(Rgb(127, 127, 127)));
}

TEST_F(CameraViewDrawingTest, CirclesAreDecagonsInTheColourOfTheMode) {
    display.setCircularMasks(arrayOf<BhCircularMask>({{30, 20, 5}}), false);
    draw();
    // The first vertex at angle 0, the sixth at angle pi.
    EXPECT_TRUE(near(35, kHeight - 1 - 20, kDimCircleColour));
    EXPECT_TRUE(near(25, kHeight - 1 - 20, kDimCircleColour));
    EXPECT_EQ(kFrameOutlineColour, imagePixel(30, 20)) << "the centre";
    EXPECT_EQ(0, everywhere(kBrightCircleColour));

    display.setCircularMasks(arrayOf<BhCircularMask>({{30, 20, 5}}), true);
    draw();
    EXPECT_TRUE(near(35, kHeight - 1 - 20, kBrightCircleColour));
    EXPECT_EQ(0, everywhere(kDimCircleColour));
}

TEST_F(CameraViewDrawingTest, MasksAreOutlinedAndTheSelectedOneIsYellow) {
    display.setRectangularMasks(arrayOf<BhRectangularMask>({{5, 5, 15, 10}, {30, 30, 40, 40}}));
    display.setDraggedRect(BhRectangularMask{50, 2, 60, 8});
    display.selectedMaskIndex = 1;
    draw();
    struct Spot {
        const char* label;
        int x;
        int y;
        unsigned int colour;
    };
    const Spot spots[] = {
        {"a mask's corner", 5, 5, kRectangleColour},
        {"a mask's far corner", 15, 10, kRectangleColour},
        {"a mask's edge", 10, 10, kRectangleColour},
        {"the selected mask's edge", 35, 30, kSelectedRectangleColour},
        {"the selected mask's corner", 40, 40, kSelectedRectangleColour},
        {"the dragged rectangle's edge", 55, 8, kRectangleColour},
    };
    for (const Spot& s : spots) {
        SCOPED_TRACE(s.label);
        EXPECT_TRUE(near(s.x, kHeight - 1 - s.y, s.colour));
    }
    EXPECT_EQ(kFrameOutlineColour, imagePixel(10, 7)) << "inside a mask";
    EXPECT_EQ(kFrameOutlineColour, imagePixel(35, 35)) << "inside the selected mask";

    // A selection without a mask list is reported, and nothing is drawn for it.
    BgImageView::CamDrawInfo viewState;
    BgImageView view;
    view.setView(viewState, kWidth, kHeight, kWidth, kHeight, 1.0f);
    const ImageSize size = {kWidth, kHeight};
    const BtGlobImageRegion region = pixelRegion();
    CameraFrameLayers layers;
    layers.selectedMask = 0;
    clearTo(kBackground);
    testing::internal::CaptureStderr();
    drawCameraFrame(view, size, GlobImageConversion{&size, &region}, layers);
    EXPECT_EQ("Rectangular masks not set.\n", testing::internal::GetCapturedStderr());
    EXPECT_EQ(0, everywhere(kSelectedRectangleColour));
}

TEST_F(CameraViewDrawingTest, AGlobIsItsBoxAndItsHalfAxes) {
    // Angle 0, major 2 and minor 1 at (10, 10): the box from (8, 9) to (12, 11).
    display.globs = arrayOf<GlobStats>(
        {{10, 10, 0, 2, 1, 1}, {40, 30, 1.5707963f, 6, 3, 1}, {20, 30, 0.7853982f, 5.656854f, 2.828427f, 1}});
    draw();
    EXPECT_EQ(0, everywhere(kGlobColour)) << "drawn while the glob display is off";

    display.displayGlobs = 1;
    draw();
    struct Spot {
        const char* label;
        int x;
        int y;
    };
    const Spot spots[] = {
        {"the box's first corner", 8, 9},
        {"the box's far corner", 12, 11},
        {"the centre", 10, 10},
        {"the half major axis", 11, 10},
        // The second glob's major axis is vertical: its box is 6 wide and 12 high.
        {"a turned box's corner", 37, 24},
        {"a turned box's far corner", 43, 36},
        {"the turned half major axis", 40, 27},
        // The third one's axes run along the diagonals: (4, 4) and (-2, 2).
        {"a diagonal box's corner", 18, 24},
        {"a diagonal box's far corner", 22, 36},
    };
    for (const Spot& s : spots) {
        SCOPED_TRACE(s.label);
        EXPECT_TRUE(near(s.x, kHeight - 1 - s.y, kGlobColour));
    }
    EXPECT_EQ(kFrameOutlineColour, imagePixel(6, 10)) << "left of the box";
    EXPECT_EQ(kFrameOutlineColour, imagePixel(14, 10)) << "right of the box";
    EXPECT_EQ(kFrameOutlineColour, imagePixel(38, 26)) << "inside the turned box, off its axes";
}

class CameraGridDrawingTest : public CameraViewDrawingTest {
protected:
    /// Two cameras side by side in cells of 32 x 48: camera 1 disabled with a mask, camera 2 with
    /// its rectangular masks not known yet.
    void SetUp() override {
        CameraViewDrawingTest::SetUp();
        BgInstallWindowTextHooks();
        display.setShowAllCameras(true);
        display.allGlobs.resize(2);
        display.setFrameDisabledStates(arrayOf<bool>({true, false}));
        BtDArray<BtDArray<BhCircularMask> > circles;
        circles.resize(2);
        display.setAllCircularMasks(circles, true);
        display.allRectangularMasks.resize(2);
        display.allRectangularMasks[0] = arrayOf<BhRectangularMask>({{10, 10, 50, 40}});
        display.setImageRegions(arrayOf<BtGlobImageRegion>({BtGlobImageRegion(), BtGlobImageRegion(0, 64, 0, 96)}));
    }
};

TEST_F(CameraGridDrawingTest, OnlyTheDisplayedCamerasCellHasALabelAndTheCurrentOneAnOutline) {
    display.setCurrentCamera(1);
    BtNullable<CameraDisplayData::DisplayedCamera> shown = CameraDisplayData::DisplayedCamera{2, "r"};
    display.setDisplayedCamera(shown);
    draw();
    // The left cell: its outline and its cross, no label.
    EXPECT_TRUE(near(0, 24, 0xFFFFFF)) << "the outline";
    EXPECT_TRUE(near(16, 24, kDisabledFrameColour)) << "the cross";
    EXPECT_EQ(kBackground, window.rgbAt(16, 40)) << "inside the left cell";
    // The right cell: a label of two lines around its middle, no outline.
    EXPECT_GT(window.countRgb(0xFFFFFF, 34, 25, 62, 46), 0) << "the label's first line";
    EXPECT_GT(window.countRgb(0xFFFFFF, 34, 2, 62, 23), 0) << "the label's second line";
    EXPECT_NE(0xFFFFFFu, window.rgbAt(63, 24)) << "an outline around the right cell";

    // Without a displayed camera no cell has a label.
    display.setDisplayedCamera(BtNullable<CameraDisplayData::DisplayedCamera>());
    display.setCurrentCamera(2);
    clearTo(kBackground);
    draw();
    EXPECT_EQ(0, window.countRgb(0xFFFFFF, 33, 1, 62, 46));
    EXPECT_TRUE(near(63, 24, 0xFFFFFF)) << "the outline moved to the current camera";
}

TEST_F(CameraGridDrawingTest, ACameraWhoseMasksAreUnknownShowsNoRectangles) {
    draw();
    EXPECT_EQ(0, everywhere(kRectangleColour));
    BhDovraProtocol::RectangularMaskLists known = display.allRectangularMasks;
    known[1] = arrayOf<BhRectangularMask>({{10, 10, 50, 40}});
    display.setAllRectangularMasks(known);
    draw();
    EXPECT_GT(window.countRgb(kRectangleColour, 33, 1, 63, 47), 0);
    EXPECT_EQ(0, window.countRgb(kRectangleColour, 0, 0, 31, 47)) << "in the disabled camera's cell";
}

TEST_F(CameraGridDrawingTest, ShorterPerCameraListsBoundTheCells) {
    display.allGlobs.resize(5);
    display.setFrameDisabledStates(arrayOf<bool>({true, false, true}));
    draw();
    // Still two cells of 32 x 48: the second is not disabled.
    EXPECT_TRUE(near(16, 24, kDisabledFrameColour));
    EXPECT_FALSE(near(48, 24, kDisabledFrameColour));
    EXPECT_EQ(2, display.cameraAtPoint(48, 24));
    EXPECT_EQ(-1, display.cameraAtPoint(80, 24));
}

TEST_F(CameraGridDrawingTest, ThePointsOfACellBelongToItsCameraAsDrawn) {
    // Nothing fixed the image size: the cells are laid out for the default size, in the hit test
    // as in the drawing. The tall view stacks the two cells.
    display.imageRegions[1] = BtGlobImageRegion();
    display.setImageRegion(BtGlobImageRegion());
    setCameraGridViewExtent(0, kWidth - 1, 0, 3 * kHeight - 1);
    EXPECT_EQ(1, display.cameraAtPoint(60, 10));
    EXPECT_EQ(2, display.cameraAtPoint(60, 3 * kHeight - 10));
    EXPECT_EQ(-1, display.cameraAtPoint(70, 10));
    EXPECT_EQ(-1, display.cameraAtPoint(10, 3 * kHeight + 5));
    EXPECT_EQ(0, display.imageSize.width) << "the hit test fixed the image size";

    // In the window's own view the cross of camera 1 is drawn where the hit test finds camera 1:
    // points where a cell's diagonal runs.
    setCameraGridViewExtent(0, kWidth - 1, 0, kHeight - 1);
    draw();
    const int spots[][2] = {{4, 6}, {28, 42}, {36, 6}, {60, 42}};
    for (const auto& spot : spots) {
        SCOPED_TRACE(std::to_string(spot[0]) + ", " + std::to_string(spot[1]));
        const int camera = display.cameraAtPoint(spot[0], kHeight - 1 - spot[1]);
        EXPECT_EQ(camera == 1, near(spot[0], spot[1], kDisabledFrameColour));
    }
}

}  // namespace
