// Tests of drawing pixel buffers into a GL window: placement, clipping, opacity and depth.
#include "graphics/BgDrawPixels.h"

#include <gtest/gtest.h>

#include <vector>

#include "graphics/BgColor.h"
#include "graphics/BgCrashInfo.h"
#include "graphics/BgGLState.h"
#include "graphics/BgMatrix.h"
#include "tests/support/GLXTest.h"

#include "graphics/BgGLHeaders.h"

namespace {

// Draws small pixel buffers with BgDrawPixels and reads back the window's colours or depths. Word
// builds pixels in the buffer's format, red in the top byte, while Rgb builds the values that
// rgbAt returns, red in the low byte; the two must not be mixed. Apart from placement, the tests
// check that the call leaves matrices, alpha scale and the crash information stack as it found
// them. hasTransparency is tested on plain arrays without a window.
class BgDrawPixelsTest : public GLXTest {};

// A word of the pixel format: red in the top byte, alpha in the low byte.
constexpr unsigned int Word(unsigned int red, unsigned int green, unsigned int blue,
                            unsigned int alpha = 255) {
    return red << 24 | green << 16 | blue << 8 | alpha;
}

}  // namespace

TEST_F(BgDrawPixelsTest, PixelsLandAtTheirCornerInTheirColours) {
    clearTo(Rgb(0, 0, 0));
    usePixelProjection();
    const unsigned int pixels[4] = {Word(255, 0, 0), Word(0, 255, 0), Word(0, 0, 255),
                                    Word(255, 255, 255)};
    // Rows go upwards from the lower left corner, so the buffer's third word lands at (10, 21).
    BgDrawPixels(pixels, 10, 20, 2, 2, kBgNoDepth, 1.0f);
    EXPECT_EQ(Rgb(255, 0, 0), window.rgbAt(10, 20));
    EXPECT_EQ(Rgb(0, 255, 0), window.rgbAt(11, 20));
    EXPECT_EQ(Rgb(0, 0, 255), window.rgbAt(10, 21));
    EXPECT_EQ(Rgb(255, 255, 255), window.rgbAt(11, 21));
    // This is the whole window, 64 x 48 = 3072, less the 4 pixels drawn.
    EXPECT_EQ(60 * 48 - 4 + 4 * 48, window.countRgb(Rgb(0, 0, 0), 0, 0, 63, 47));
    // The caller's matrices and mode are as before.
    EXPECT_EQ(0, BgCurrentMatrixMode());
    EXPECT_EQ(1, BgMatrixStackDepth(0));
    EXPECT_EQ(1, BgMatrixStackDepth(1));
    float projection[16];
    getProjectionMatrix(projection);
    EXPECT_FLOAT_EQ(2.0f / 64.0f, projection[0]);
}

TEST_F(BgDrawPixelsTest, APositionLeftOfTheWindowShowsTheVisiblePart) {
    clearTo(Rgb(0, 0, 0));
    std::vector<unsigned int> row(20);
    for (unsigned int i = 0; i < 20; ++i)
        row[i] = Word(10 * i, 0, 0);
    // GL drops an entire image whose raster position is outside the view, so a start at -10 needs
    // special handling. Window column x must show word x + 10: column 0 has red 100, column 9 has
    // red 190.
    BgDrawPixels(row.data(), -10, 5, 20, 1, kBgNoDepth, 1.0f);
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(Rgb(10 * static_cast<unsigned>(x + 10), 0, 0), window.rgbAt(x, 5)) << x;
    EXPECT_EQ(Rgb(0, 0, 0), window.rgbAt(10, 5));
}

TEST_F(BgDrawPixelsTest, OpacityHalvesTheImageOnlyWhileBlending) {
    const unsigned int white[4] = {Word(255, 255, 255), Word(255, 255, 255), Word(255, 255, 255),
                                   Word(255, 255, 255)};
    struct Case {
        const char* label;
        int source, destination;
        unsigned int expected;
    };
    const Case cases[] = {
        {"blending with source alpha", 6, 7, Rgb(128, 128, 128)},
        {"blending off", 1, 0, Rgb(255, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        clearTo(Rgb(0, 0, 0));
        BgBlendFunc(c.source, c.destination);
        // Half of white over black is 127.5, hence the tolerance of 1 below. With blending off the
        // opacity must have no effect.
        BgDrawPixels(white, 3, 3, 2, 2, kBgNoDepth, 0.5f);
        const unsigned int pixel = window.rgbAt(4, 4);
        EXPECT_NEAR(static_cast<int>(c.expected & 0xFF), static_cast<int>(pixel & 0xFF), 1);
        EXPECT_EQ(pixel & 0xFF, (pixel >> 16) & 0xFF);
    }
    // An alpha scale left at 0.5 would fade the images drawn afterwards.
    GLfloat scale = 0.0f;
    glGetFloatv(GL_ALPHA_SCALE, &scale);
    EXPECT_EQ(1.0f, scale);
    BgBlendFunc(1, 0);
}

TEST_F(BgDrawPixelsTest, DepthComesFromTheProjectionAndStaysInsideTheRange) {
    const unsigned int pixel[1] = {Word(255, 255, 255)};
    struct Case {
        const char* label;
        float depth;
        float windowDepth;
    };
    // With the projection's depth range 0 to 10 the eye distance 5 lies in the middle.
    const Case cases[] = {
        {"no depth", kBgNoDepth, (0.9999f + 1.0f) / 2.0f},
        {"middle", 5.0f, 0.5f},
        {"at the near plane", 0.0f, 0.0f},
        {"beyond the far plane", 20.0f, (0.9999f + 1.0f) / 2.0f},
        {"in front of the near plane", -3.0f, 0.0f},
    };
    BgMatrixMode(1);
    glLoadIdentity();
    BgOrtho(-1.0f, 1.0f, -1.0f, 1.0f, 0.0f, 10.0f);
    BgMatrixMode(0);
    glLoadIdentity();
    // GL writes depth only while the depth test is enabled; GL_ALWAYS lets each write through.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        glClearDepth(1.0);
        glClear(GL_DEPTH_BUFFER_BIT);
        BgDrawPixels(pixel, 7, 7, 1, 1, c.depth, 1.0f);
        float depth = -1.0f;
        BgReadDepth(&depth, 7, 7, 7, 7);
        EXPECT_NEAR(c.windowDepth, depth, 1e-4f);
    }
    glDisable(GL_DEPTH_TEST);
}

TEST_F(BgDrawPixelsTest, TheCallIsBracketedOnTheCrashInformationStack) {
    // This style starts the test afresh in the child process instead of carrying on in a fork of
    // one that has an open GL connection.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const unsigned int pixel[1] = {Word(1, 2, 3)};
    BgDrawPixels(pixel, 0, 0, 1, 1, kBgNoDepth, 1.0f);
    std::ostringstream none;
    BgCrashInfo().printOn(none);
    EXPECT_EQ("", none.str());
    // The stack is filled to its capacity first, so the overflow proves that BgDrawPixels pushes
    // an entry of its own. The empty report above shows that it pops it again.
    EXPECT_DEATH(
        {
            static const int argument = 0;
            for (int i = 0; i < BtCrashInfoStack::kCapacity; ++i)
                BgCrashInfo().push<int>([](const int*, std::ostream&) {}, &argument);
            BgDrawPixels(pixel, 0, 0, 1, 1, kBgNoDepth, 1.0f);
        },
        "BtCrashInfoStack: overflow");
}

TEST(BgHasTransparencyTest, AnyAlphaBelowFullCounts) {
    const unsigned int opaque[3] = {0xFFFFFFFFu, 0x000000FFu, 0x123456FFu};
    // The second word has alpha 0xFE, one below full; a size of 1 x 1 stops before it.
    const unsigned int oneClear[3] = {0xFFFFFFFFu, 0xFFFFFFFEu, 0x000000FFu};
    struct Case {
        const char* label;
        const unsigned int* pixels;
        int width, height;
        bool expected;
    };
    const Case cases[] = {
        {"all opaque", opaque, 3, 1, false},
        {"one pixel not opaque", oneClear, 3, 1, true},
        {"the clear pixel outside the size", oneClear, 1, 1, false},
        {"no pixels", nullptr, 3, 1, false},
        {"empty size", oneClear, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.expected, hasTransparency(c.pixels, c.width, c.height));
    }
}
