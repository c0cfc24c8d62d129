// Tests of the view copy: rectangles of the drawn view kept and put back pixel for pixel, and
// what it keeps across sizes and contexts.
#include "graphics/BgViewCopy.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tests/support/GLXTest.h"

#include "graphics/BgGLHeaders.h"

namespace {

class BgViewCopyTest : public GLXTest {
protected:
    // Every pixel its own colour of a random pattern.
    void drawPattern() {
        std::vector<unsigned char> rgba(64 * 48 * 4);
        // A fixed seed gives the same pattern in each run, so a failure can be repeated.
        std::mt19937 random(3);
        // Every fourth byte is alpha and stays 255.
        for (size_t i = 0; i < rgba.size(); ++i)
            rgba[i] = i % 4 == 3 ? 255 : static_cast<unsigned char>(random());
        usePixelProjection();
        glRasterPos2i(0, 0);
        glDrawPixels(64, 48, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    }
};

TEST_F(BgViewCopyTest, KeptRectanglesComeBackPixelForPixelWhereTheyLay) {
    BgViewCopy copy;
    // The result tells whether earlier contents are still held. Even when it is false the copy is
    // ready for keep() afterwards.
    EXPECT_FALSE(copy.prepare(64, 48)) << "a new copy holds nothing";
    ASSERT_TRUE(copy.ready());
    drawPattern();
    const std::vector<unsigned int> drawn = window.readRgb();
    // Each is x, y, width, height. Together they leave out columns 10 to 39 of rows 0 to 19, where
    // the later clear has to stay visible.
    const std::vector<BgViewCopy::Rect> rects = {{0, 0, 10, 48}, {10, 20, 54, 28}, {40, 0, 24, 20}};
    for (const BgViewCopy::Rect& r : rects)
        copy.keep(r);
    // Wipes the view, so the pattern can come back from the copy alone.
    clearTo(0x102030);
    EXPECT_TRUE(copy.prepare(64, 48)) << "the same size in the same context";
    copy.show(rects);
    const std::vector<unsigned int> shown = window.readRgb();
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            const bool kept = x < 10 || y >= 20 || x >= 40;
            const unsigned int expected = kept ? drawn[static_cast<size_t>(y) * 64 + x] : 0x102030u;
            ASSERT_EQ(expected, shown[static_cast<size_t>(y) * 64 + x]) << "at " << x << ", " << y;
        }
    }
}

TEST_F(BgViewCopyTest, AnotherSizeOrAGoneContextKeepsNothing) {
    BgViewCopy copy;
    copy.prepare(64, 48);
    EXPECT_TRUE(copy.prepare(64, 48));
    EXPECT_FALSE(copy.prepare(32, 48)) << "another size";
    EXPECT_TRUE(copy.prepare(32, 48));
    // The window's context is in fact still current, so the next prepare() can build the copy anew
    // in it, though without the old contents.
    BgViewCopy::forgetContext(window.context());
    EXPECT_FALSE(copy.ready());
    EXPECT_FALSE(copy.prepare(32, 48)) << "after its context went";
    EXPECT_TRUE(copy.ready());
}

}  // namespace
