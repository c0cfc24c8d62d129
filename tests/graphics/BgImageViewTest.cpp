// Tests of mapping a camera image into its window rectangle with pan and zoom, mouse steering and
// glob points.
#include "graphics/BgImageView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "graphics/BgColor.h"
#include "graphics/BgMatrix.h"
#include "tests/support/GLXTest.h"

#include "graphics/BgGLHeaders.h"

namespace {

// Tests that don't vary the pixel aspect build their view here, with an aspect of 1. The view is
// returned by value and reflects the state as it was at setView; later changes to the state reach
// it only through another setView.
BgImageView viewOf(const BgImageView::CamDrawInfo& state, int windowW, int windowH, int imageW,
                   int imageH) {
    BgImageView view;
    view.setView(state, windowW, windowH, imageW, imageH, 1.0f);
    return view;
}

}  // namespace

// The fit keeps the image's aspect and centres what is left over. In the first case 640 x 480
// already has the window's height, so the spare 800 - 640 = 160 columns split into 80 on each
// side. In the last case the shown aspect is 320 / 480 / 2 = 1/3, so 480 rows need 160 columns,
// and x0 is (800 - 160) / 2 = 320.
TEST(BgImageViewTest, TheImageIsLetterboxedIntoTheWindow) {
    struct Case {
        const char* label;
        int windowW, windowH, imageW, imageH;
        float pixelAspect;
        BgImageView::Fit fit;
    };
    const Case cases[] = {
        {"wider window", 800, 480, 640, 480, 1.0f, {80, 0, 640, 480}},
        {"taller window", 640, 960, 640, 480, 1.0f, {0, 240, 640, 480}},
        {"exact fit, scaled down", 320, 240, 640, 480, 1.0f, {0, 0, 320, 240}},
        {"pixel aspect 2 halves the image aspect", 800, 480, 320, 480, 2.0f, {320, 0, 160, 480}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BgImageView::CamDrawInfo state;
        BgImageView view;
        view.setView(state, c.windowW, c.windowH, c.imageW, c.imageH, c.pixelAspect);
        const BgImageView::Fit fit = view.fitImage();
        EXPECT_FLOAT_EQ(c.fit.x0, fit.x0);
        EXPECT_FLOAT_EQ(c.fit.y0, fit.y0);
        EXPECT_FLOAT_EQ(c.fit.width, fit.width);
        EXPECT_FLOAT_EQ(c.fit.height, fit.height);
        // A fresh state has pan 0 and zoom 1, and there the displayed rectangle coincides with the
        // fitted one.
        EXPECT_FLOAT_EQ(c.fit.x0, view.displayX);
        EXPECT_FLOAT_EQ(c.fit.width, view.displayWidth);
    }
}

TEST(BgImageViewTest, ImageAndWindowPointsMapBothWays) {
    BgImageView::CamDrawInfo state;
    const BgImageView view = viewOf(state, 800, 480, 640, 480);
    // The fit starts at x 80 and has scale 1, so image points only shift by 80 columns. Image y
    // and window y grow in the same direction here.
    BgImageView::Point p = view.imageToWindow(0, 0);
    EXPECT_FLOAT_EQ(80.0f, p.x);
    EXPECT_FLOAT_EQ(0.0f, p.y);
    p = view.imageToWindow(640, 480);
    EXPECT_FLOAT_EQ(720.0f, p.x);
    EXPECT_FLOAT_EQ(480.0f, p.y);
    p = view.windowToImage(720, 480);
    EXPECT_FLOAT_EQ(640.0f, p.x);
    EXPECT_FLOAT_EQ(480.0f, p.y);
    // The pixel version drops the fraction: 10.9 + 80 = 90.9 gives column 90 and 20.9 gives row
    // 20, where rounding would give 91 and 21.
    const BgImageView::PixelPoint pixel = view.imageToWindowPixel(10.9f, 20.9f);
    EXPECT_EQ(90, pixel.x);
    EXPECT_EQ(20, pixel.y);
}

TEST(BgImageViewTest, TheTopLeftWindowPixelIsNearTheTopLeftOfAFillingImage) {
    BgImageView::CamDrawInfo state;
    const BgImageView view = viewOf(state, 320, 240, 640, 480);
    // Window pixels count from the top and are taken at their centre, while image y grows upwards.
    // At 2 image pixels per window pixel, the centre at 0.5 lands on x 1 and y 480 - 1 = 479.
    const BgImageView::Point p = view.windowPixelToImage(0, 0);
    EXPECT_FLOAT_EQ(0.5f * 640 / 320, p.x);
    EXPECT_FLOAT_EQ(480 - 0.5f * 480 / 240, p.y);
}

TEST(BgImageViewTest, PanAndZoomPlaceTheDisplayedRectangle) {
    BgImageView::CamDrawInfo state;
    state.panX = 0.25f;
    state.panY = -0.5f;
    state.zoom = 2.0f;
    const BgImageView view = viewOf(state, 800, 480, 640, 480);
    // Pan is measured in fitted sizes and is not multiplied by the zoom: x is 80 + 0.25 * 640 =
    // 240 and y is 0 - 0.5 * 480 = -240. The zoom scales only the width and height, to 1280 x 960.
    EXPECT_FLOAT_EQ(0.25f * 640 + 80, view.displayX);
    EXPECT_FLOAT_EQ(-0.5f * 480, view.displayY);
    EXPECT_FLOAT_EQ(1280.0f, view.displayWidth);
    EXPECT_FLOAT_EQ(960.0f, view.displayHeight);
}

// The exponent is dx when the horizontal motion is strictly larger, otherwise -dy, so moving right
// or up enlarges. Each pixel of motion multiplies the zoom by 1.02; 10 to the right give about
// 1.219.
TEST(BgImageViewTest, MouseZoomFollowsTheLargerMotion) {
    struct Case {
        const char* label;
        float dx, dy;
        float exponent;
    };
    const Case cases[] = {
        {"mostly right", 10, 3, 10},
        {"mostly down", 3, 10, -10},
        {"diagonal uses the vertical", 5, 5, -5},
        {"up", 0, -4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BgImageView::CamDrawInfo state;
        BgImageView view = viewOf(state, 800, 480, 640, 480);
        BgImageView::zoom(&state, c.dx, c.dy);
        const float factor = std::pow(1.02f, c.exponent);
        EXPECT_FLOAT_EQ(factor, state.zoom);
        // The centre of the fitted rectangle stays in place.
        EXPECT_FLOAT_EQ(-0.5f * factor + 0.5f, state.panX);
        // The fitted centre lies at fraction 0.5, and pan + zoom / 2 must stay there, which gives
        // pan = 0.5 - 0.5 * factor. For a factor of 1.219 that is about -0.11 on both axes.
        EXPECT_FLOAT_EQ(-0.5f * factor + 0.5f, state.panY);
    }
}

TEST(BgImageViewTest, ZoomBackAndForthReturnsToTheStart) {
    BgImageView::CamDrawInfo state;
    state.panX = 0.1f;
    state.panY = -0.2f;
    state.zoom = 1.5f;
    BgImageView view = viewOf(state, 800, 480, 640, 480);
    // The vertical motion is larger, so the exponent is 30 and the zoom goes from 1.5 to about
    // 2.7. The opposite motion has exponent -30 and undoes both zoom and pan, apart from float
    // rounding, hence the tolerances below.
    BgImageView::zoom(&state, 7, -30);
    EXPECT_NE(1.5f, state.zoom);
    BgImageView::zoom(&state, -7, 30);
    EXPECT_NEAR(1.5f, state.zoom, 1e-5f);
    EXPECT_NEAR(0.1f, state.panX, 1e-5f);
    EXPECT_NEAR(-0.2f, state.panY, 1e-5f);
}

TEST(BgImageViewTest, ZoomsThatReachTheLimitsAreRefused) {
    struct Case {
        const char* label;
        float zoom;
        float dx;
    };
    // 1.02^35 is about 2.0 and 1.02^-35 about 0.5.
    const Case cases[] = {
        {"up to 100 or beyond", 60.0f, 35},
        {"down to 0.01 or below", 0.015f, -35},
    };
    // The products would be about 60 * 2.0 = 120 and 0.015 * 0.5 = 0.0075, both outside the
    // limits. Such a step is dropped whole instead of being clamped to the limit, so the exact
    // comparisons hold for pan as well as zoom.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BgImageView::CamDrawInfo state;
        state.zoom = c.zoom;
        state.panX = 0.3f;
        BgImageView view = viewOf(state, 800, 480, 640, 480);
        BgImageView::zoom(&state, c.dx, 0);
        EXPECT_EQ(c.zoom, state.zoom);
        EXPECT_EQ(0.3f, state.panX);
        EXPECT_EQ(0.0f, state.panY);
    }
}

TEST(BgImageViewTest, PanFollowsThePointerByFittedSizes) {
    BgImageView::CamDrawInfo state;
    BgImageView view = viewOf(state, 800, 480, 640, 480);
    // Motion is divided by the fitted size kept in the view: 640 / 640 = 1. Mouse y grows
    // downwards but pan y upwards, so 240 pixels down give -240 / 480 = -0.5.
    view.pan(&state, 640, 0);
    EXPECT_FLOAT_EQ(1.0f, state.panX);
    view.pan(&state, 0, 240);
    EXPECT_FLOAT_EQ(-0.5f, state.panY);
    // pan writes only to the state, so the displayed rectangle moves once the view is set again.
    view.setView(state, 800, 480, 640, 480, 1.0f);
    EXPECT_FLOAT_EQ(80.0f + 640.0f, view.displayX);
    EXPECT_FLOAT_EQ(-240.0f, view.displayY);

    // Resetting restores pan and zoom but leaves the rotation alone, so a rotation that isn't 0 is
    // needed to show it.
    state.rotation = 0.5f;
    BgImageView::resetView(&state);
    EXPECT_EQ(0.0f, state.panX);
    EXPECT_EQ(0.0f, state.panY);
    EXPECT_EQ(1.0f, state.zoom);
    EXPECT_EQ(0.5f, state.rotation);
}

TEST(BgImageViewTest, WithoutAViewStateTheMouseOperationsDoNothing) {
    BgImageView::CamDrawInfo state;
    state.panX = 0.25f;
    BgImageView view = viewOf(state, 800, 480, 640, 480);
    BgImageView::zoom(nullptr, 10, 0);
    view.pan(nullptr, 10, 10);
    BgImageView::resetView(nullptr);
    BgImageView::panBy(nullptr, 0, 0, 1, 1);
    view.moveGlobPointTo(nullptr, 0, 0, 0.5f, 0.5f);
    // The view still has the rectangle from its setView, 80 + 160 = 240, so the calls with a null
    // state changed neither the view nor the state it was built from.
    EXPECT_FLOAT_EQ(80.0f + 0.25f * 640.0f, view.displayX);
    EXPECT_EQ(0.25f, state.panX);
}

TEST(BgImageViewTest, GlobPointsMapThroughTheRegionWithYDownwards) {
    BgImageView::CamDrawInfo state;
    BgImageView view;
    // The region spans 512 x 440 glob units over a 640 x 480 image, so x scales by 640 / 512 =
    // 1.25. Glob y 0 is the image's upper edge, which is image y 480.
    view.setViewWithRegion(state, 800, 480, 640, 480, 1.0f, BtLensModel(),
                           BtGlobImageRegion(0, 512, 0, 440));
    BgImageView::Point p = view.globToImage(0, 0);
    EXPECT_FLOAT_EQ(0.0f, p.x);
    EXPECT_FLOAT_EQ(480.0f, p.y);
    p = view.globToImage(256, 440);
    EXPECT_FLOAT_EQ(320.0f, p.x);
    EXPECT_FLOAT_EQ(0.0f, p.y);
    p = view.imageToGlob(320, 0);
    EXPECT_FLOAT_EQ(256.0f, p.x);
    EXPECT_FLOAT_EQ(440.0f, p.y);

    // The point goes to image (160, 360) and window (240, 360), then back through the inverse
    // steps; the tolerance allows for float rounding on the way.
    p = view.globToWindow(128, 110);
    const BgImageView::Point back = view.windowToGlob(p.x, p.y);
    EXPECT_NEAR(128.0f, back.x, 1e-3f);
    EXPECT_NEAR(110.0f, back.y, 1e-3f);
    // Glob y 0 maps to window y 480, the edge above the top pixel row. Counted from the top as 479
    // - y, that is row -1, so callers can get a value just outside the window.
    const BgImageView::PixelPoint fromTop = view.globToWindowPixelFromTop(0, 0);
    EXPECT_EQ(80, fromTop.x);
    EXPECT_EQ(479 - 480, fromTop.y);

    // A quarter turn about the window centre takes the image's left edge to the top, from the
    // next setView on.
    state.rotation = static_cast<float>(M_PI / 2);
    // The view still uses rotation 0 here, although the state has already changed.
    EXPECT_NEAR(80.0f, view.globToWindow(0, 220).x, 1e-3f);
    view.setViewWithRegion(state, 800, 480, 640, 480, 1.0f, BtLensModel(), BtGlobImageRegion(0, 512, 0, 440));
    // Unrotated, this point is at window (80, 240), 320 left of the centre (400, 240). The turn
    // puts it 320 above the centre, at y 560; that is beyond the 480 rows, because rotating does
    // not refit the image.
    p = view.globToWindow(0, 220);
    EXPECT_NEAR(400.0f, p.x, 1e-3f);
    EXPECT_NEAR(240.0f + 320.0f, p.y, 1e-3f);
}

TEST(BgImageViewTest, MovingAGlobPointPutsItAtTheFractionAsked) {
    BgImageView::CamDrawInfo state;
    state.zoom = 3.0f;
    BgImageView view;
    const BtGlobImageRegion region(0, 512, 0, 440);
    view.setViewWithRegion(state, 800, 480, 640, 480, 1.0f, BtLensModel(), region);
    // The new pan goes into the state, so the view has to be set again before it is queried. At
    // zoom 3 the point's image fraction in x is 125 / 640, about 0.195, and the pan becomes 0.5 -
    // 3 * 0.195, about -0.086.
    view.centreOnGlobPoint(&state, 100, 50);
    view.setViewWithRegion(state, 800, 480, 640, 480, 1.0f, BtLensModel(), region);
    BgImageView::Point fraction = view.globToFit(100, 50);
    EXPECT_NEAR(0.5f, fraction.x, 1e-5f);
    EXPECT_NEAR(0.5f, fraction.y, 1e-5f);
    // The fitted rectangle is itself centred, so its middle is also the window's middle, (400,
    // 240).
    const BgImageView::Point window = view.globToWindow(100, 50);
    EXPECT_NEAR(400.0f, window.x, 1e-3f);
    EXPECT_NEAR(240.0f, window.y, 1e-3f);
}

TEST(BgImageViewTest, WindowRectangleInTargetCoordinatesTurnsYAround) {
    BgImageView::CamDrawInfo state;
    const BgImageView view = viewOf(state, 100, 50, 100, 50);
    // The 50-pixel square corresponds to the unit square, so the 100 x 50 window spans 2 by 1
    // target units. The y values run from 1 to 0 because the target's y has the opposite
    // direction.
    const BgImageView::Rect r =
        view.windowRectIn({0, 0, 50, 50}, {0, 0, 1, 1});
    EXPECT_FLOAT_EQ(0.0f, r.x0);
    EXPECT_FLOAT_EQ(2.0f, r.x1);
    EXPECT_FLOAT_EQ(1.0f, r.y0);
    EXPECT_FLOAT_EQ(0.0f, r.y1);
}

namespace {

class BgImageViewDrawTest : public GLXTest {};

}  // namespace

TEST_F(BgImageViewDrawTest, PixelsFillTheDisplayedRectangleAtTheZoom) {
    clearTo(Rgb(0, 0, 0));
    usePixelProjection();
    // A 4 x 2 image shown at zoom 2 in a 64 x 48 window: fitted 64 x 32 at y 8, displayed
    // 128 x 64 at the pan (-0.25, -0.25): x -16 - 0 = -16, y 8 - 8 = 0.
    std::vector<unsigned int> image(8, 0x00FF00FFu);
    image[0] = 0xFF0000FFu;
    BgImageView::CamDrawInfo state;
    state.zoom = 2.0f;
    state.panX = -0.25f;
    state.panY = -0.25f;
    BgImageView view;
    view.setView(state, 64, 48, 4, 2, 1.0f);
    // The pixel counts below hold only for this origin. It lies left of the window, where a plain
    // glRasterPos would give an invalid raster position and nothing would be drawn.
    ASSERT_FLOAT_EQ(-16.0f, view.displayX);
    ASSERT_FLOAT_EQ(0.0f, view.displayY);
    view.drawPixels(image.data(), 4, 2);
    // Pixel zoom is context state that outlives a draw call; 1 is OpenGL's default.
    glPixelZoom(1.0f, 1.0f);
    // Each image pixel covers 32 x 32 window pixels; the red one, the first, lies at the bottom
    // left and shows its right half: columns 0 to 15, rows 0 to 31.
    EXPECT_EQ(16 * 32, window.countRgb(Rgb(255, 0, 0), 0, 0, 63, 47));
    EXPECT_EQ(Rgb(255, 0, 0), window.rgbAt(15, 31));
    EXPECT_EQ(Rgb(0, 255, 0), window.rgbAt(16, 31));
    EXPECT_EQ(Rgb(0, 255, 0), window.rgbAt(15, 32));
    // Red and green together account for all 64 * 48 pixels, so no black from the clear remains.
    EXPECT_EQ(64 * 48 - 16 * 32, window.countRgb(Rgb(0, 255, 0), 0, 0, 63, 47));
}

TEST_F(BgImageViewDrawTest, TheFrameCoversTheDisplayedRectangle) {
    clearTo(Rgb(0, 0, 0));
    usePixelProjection();
    BgImageView::CamDrawInfo state;
    BgImageView view;
    view.setView(state, 64, 48, 40, 40, 1.0f);
    // The frame is drawn in the current colour, so this has to come before drawFrame. The count of
    // 48 * 48 shows a filled rectangle, not an outline.
    BgSetColor(0xFFFFFF);
    view.drawFrame();
    // Fitted 48 x 48 at x 8: pixel columns 8 to 55.
    EXPECT_EQ(48 * 48, window.countRgb(Rgb(255, 255, 255), 0, 0, 63, 47));
    EXPECT_EQ(Rgb(255, 255, 255), window.rgbAt(8, 0));
    EXPECT_EQ(Rgb(255, 255, 255), window.rgbAt(55, 47));
    // Columns 7 and 56 are the first ones outside, so a frame one pixel too wide on either side
    // would fail here.
    EXPECT_EQ(Rgb(0, 0, 0), window.rgbAt(7, 20));
    EXPECT_EQ(Rgb(0, 0, 0), window.rgbAt(56, 20));
}
