// Tests of the GL state helpers: viewport, polygon modes, switches, primitives, raster position,
// depth and text hooks.
#include "graphics/BgGLState.h"

#include <gtest/gtest.h>

#include <cstring>

#include "graphics/BgColor.h"
#include "graphics/BgMatrix.h"
#include "graphics/BgPrimitives.h"
#include "graphics/BgText.h"
#include "tests/support/GLXTest.h"

#include "graphics/BgGLHeaders.h"

namespace {

class BgGLStateTest : public GLXTest {};

}  // namespace

TEST_F(BgGLStateTest, ViewportCornersAreInclusive) {
    // The arguments are x1, x2, y1, y2, and both ends count: 639 - 0 + 1 gives the 640 that GL
    // stores.
    BgViewport(0, 639, 0, 479);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(0, viewport[0]);
    EXPECT_EQ(0, viewport[1]);
    EXPECT_EQ(640, viewport[2]);
    EXPECT_EQ(480, viewport[3]);

    // An origin away from zero tells corners from sizes: 12 - 3 + 1 is 10 columns and 9 - 5 + 1 is
    // 5 rows.
    BgViewport(3, 12, 5, 9);
    int x1, x2, y1, y2, width, height;
    BgGetViewport(&x1, &x2, &y1, &y2);
    BgViewportSize(&width, &height);
    EXPECT_EQ(3, x1);
    EXPECT_EQ(12, x2);
    EXPECT_EQ(5, y1);
    EXPECT_EQ(9, y2);
    EXPECT_EQ(10, width);
    EXPECT_EQ(5, height);
}

TEST_F(BgGLStateTest, PolygonModeIndexesRoundTrip) {
    for (int index : {0, 1, 2}) {
        SCOPED_TRACE(index);
        BgPolygonMode(index);
        EXPECT_EQ(index, BgGetPolygonMode());
    }
    // An index past 2 must read back as 2, which is also the mode the loop ended with.
    BgPolygonMode(7);
    EXPECT_EQ(2, BgGetPolygonMode());
}

TEST_F(BgGLStateTest, SwitchesReachGL) {
    BgSetCulling(true);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    GLint face = 0;
    glGetIntegerv(GL_CULL_FACE_MODE, &face);
    EXPECT_EQ(GL_BACK, face);
    BgSetCulling(false);
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));

    BgSetDepthTest(true);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    BgDisableDepthTest();
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));

    // The index follows GL's own order of never, less, equal, lequal, so 3 is GL_LEQUAL.
    BgDepthFunc(3);
    GLint function = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &function);
    EXPECT_EQ(GL_LEQUAL, function);

    // A non-zero value means flat shading and zero means smooth.
    BgSetShadeModel(5);
    GLint shading = 0;
    glGetIntegerv(GL_SHADE_MODEL, &shading);
    EXPECT_EQ(GL_FLAT, shading);
    BgSetShadeModel(0);
    glGetIntegerv(GL_SHADE_MODEL, &shading);
    EXPECT_EQ(GL_SMOOTH, shading);

    BgEnableLight(7);
    EXPECT_TRUE(BgIsLightEnabled(7));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT7));
    BgDisableLight(7);
    EXPECT_FALSE(BgIsLightEnabled(7));
    // The lights here run from 0 to 7, so an index of 8 must be answered with false.
    EXPECT_FALSE(BgIsLightEnabled(8));

    BgSetLineWidth(3);
    EXPECT_EQ(3, BgLineWidth());
    BgSetLineWidth(1);
}

TEST_F(BgGLStateTest, CircleIsALoopThroughItsRadius) {
    clearTo(Rgb(0, 0, 0));
    usePixelProjection();
    BgSetColor(0xFFFFFF);
    BgCircle(30.0f, 24.0f, 15.0f);
    // With centre (30, 24) and radius 15 the outline crosses row 24 at columns 45 and 15. The
    // centre must stay black, as a filled disc would paint it.
    EXPECT_EQ(Rgb(255, 255, 255), window.rgbAt(45, 24));
    EXPECT_EQ(Rgb(255, 255, 255), window.rgbAt(15, 24));
    EXPECT_EQ(Rgb(0, 0, 0), window.rgbAt(30, 24));
    EXPECT_EQ(0, window.countRgb(Rgb(255, 255, 255), 0, 0, 13, 47));
}

TEST_F(BgGLStateTest, OneBracketHoldsSeparateQuadsAndSeparateLines) {
    clearTo(Rgb(0, 0, 0));
    usePixelProjection();
    BgSetColor(0xFFFFFF);
    BgBeginQuads();
    EXPECT_EQ(1, BgInsideBeginEnd());
    // The projection puts a whole coordinate on a pixel centre, so a half coordinate is a pixel
    // edge. The first quad, 1.5 to 5.5, fills columns 2 to 5 and the second columns 10 to 13, each
    // over two rows.
    for (float x0 : {1.5f, 9.5f}) {
        BgVertex(x0, 1.5f);
        BgVertex(x0 + 4, 1.5f);
        BgVertex(x0 + 4, 3.5f);
        BgVertex(x0, 3.5f);
    }
    BgEndQuads();
    EXPECT_EQ(0, BgInsideBeginEnd());
    // Two 4 x 2 rectangles, nothing between them.
    EXPECT_EQ(16, window.countRgb(Rgb(255, 255, 255), 0, 0, 63, 47));
    // Columns 6 to 9 are the gap, which a quad strip built from the same vertices would have
    // filled.
    EXPECT_EQ(0, window.countRgb(Rgb(255, 255, 255), 6, 0, 9, 47));

    clearTo(Rgb(0, 0, 0));
    BgBeginLines();
    // GL leaves out the last pixel of a segment, so 0 to 10 paints columns 0 to 9.
    BgVertex(0.0f, 20.0f);
    BgVertex(10.0f, 20.0f);
    BgVertex(30.0f, 30.0f);
    BgVertex(40.0f, 30.0f);
    BgEndLines();
    // Two horizontal segments of 10 pixels, not joined.
    EXPECT_EQ(10, window.countRgb(Rgb(255, 255, 255), 0, 20, 63, 20));
    EXPECT_EQ(10, window.countRgb(Rgb(255, 255, 255), 0, 30, 63, 30));
    // The total equals the sum of the two rows, so no pixel of a joining line from (10, 20) to
    // (30, 30) exists.
    EXPECT_EQ(20, window.countRgb(Rgb(255, 255, 255), 0, 0, 63, 47));
}

TEST_F(BgGLStateTest, BracketsAndRasterPositionAreRemembered) {
    usePixelProjection();
    BgBeginLineStrip();
    EXPECT_EQ(1, BgInsideBeginEnd());
    BgVertex(0.0f, 0.0f);
    BgVertex(1.0f, 1.0f);
    BgEndLineStrip();
    EXPECT_EQ(0, BgInsideBeginEnd());

    BgRasterPos3(4.0f, 5.0f, 0.25f);
    // The two-coordinate call must also reset z to 0, so the 0.25 set just before may not survive.
    BgRasterPos2(7.0f, 8.0f);
    float x, y, z;
    BgGetRasterPos(&x, &y, &z);
    EXPECT_EQ(7.0f, x);
    EXPECT_EQ(8.0f, y);
    EXPECT_EQ(0.0f, z);
    GLfloat position[4];
    glGetFloatv(GL_CURRENT_RASTER_POSITION, position);
    // The centre of pixel (7, 8).
    EXPECT_FLOAT_EQ(7.5f, position[0]);
    EXPECT_FLOAT_EQ(8.5f, position[1]);
}

TEST_F(BgGLStateTest, DepthReadsBackWhatWasCleared) {
    glClearDepth(0.25);
    glClear(GL_DEPTH_BUFFER_BIT);
    float depth[6] = {0, 0, 0, 0, 0, 0};
    // The corners are inclusive and ordered as in BgViewport: columns 2 to 4 and rows 1 to 2 make
    // 3 x 2 values, filling the array. Its zeros would expose an entry that was not written.
    BgReadDepth(depth, 2, 4, 1, 2);
    for (float d : depth)
        EXPECT_NEAR(0.25f, d, 1e-4f);
}

// The first three calls need the hooks to be unset, so a test that installs hooks has to remove
// them again. No window is used here.
TEST(BgTextTest, TextHooksAreCalledAndMeasureZeroUntilInstalled) {
    EXPECT_EQ(0, BgTextWidth("abc"));
    EXPECT_EQ(0, BgTextLineHeight());
    BgDrawString("nothing to draw with");

    // The variable is static so that the lambda can reach it without a capture; only a captureless
    // lambda converts to a plain function pointer.
    static const char* drawn = nullptr;
    BgSetTextHooks([](const char* text) { drawn = text; }, [] { return 14; },
                   [](const char* text) { return 7 * static_cast<int>(std::strlen(text)); },
                   [] { return 11; }, [] { return 12; }, [] { return 3; });
    BgDrawString("hi");
    EXPECT_STREQ("hi", drawn);
    EXPECT_EQ(14, BgTextLineHeight());
    EXPECT_EQ(21, BgTextWidth("abc"));
    EXPECT_EQ(11, BgTextAscent());
    EXPECT_EQ(12, BgTextMaxAscent());
    EXPECT_EQ(3, BgTextDescent());
    // The hooks are global state, and removing them gives later tests the uninstalled behaviour
    // again.
    BgSetTextHooks(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}
