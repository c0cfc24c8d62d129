// Tests of the colour functions of the GL layer: colour masks, drawing colours, the clear colour
// and blending.
#include "graphics/BgColor.h"

#include <gtest/gtest.h>

#include "graphics/BgMatrix.h"
#include "graphics/BgPrimitives.h"
#include "tests/support/GLXTest.h"

#include "graphics/BgGLHeaders.h"

namespace {

// Sets colours, masks and blend factors through the colour functions and checks them either by
// querying GL's state or by reading back painted pixels. Colours are words with red in the low
// byte, then green, blue and alpha. The mask pair is state that later colour calls go through, so
// the fixture puts it back to zero after each test; SetColorPaintsThePixels counts on finding it
// so.
class BgColorTest : public GLXTest {
protected:
    void TearDown() override { BgSetColorMask(0, 0); }

    void fillWindow() {
        usePixelProjection();
        BgBeginPolygon();
        // With pixel centres on whole numbers, the outer edges of the window lie half a pixel
        // beyond the first and last centres.
        BgVertex(-0.5f, -0.5f);
        BgVertex(window.width() - 0.5f, -0.5f);
        BgVertex(window.width() - 0.5f, window.height() - 0.5f);
        BgVertex(-0.5f, window.height() - 0.5f);
        BgEndPolygon();
    }
};

void currentColour(GLubyte rgba[4]) {
    GLint c[4];
    glGetIntegerv(GL_CURRENT_COLOR, c);
    // Integer queries of colours map 1.0 to the largest int.
    for (int i = 0; i < 4; ++i)
        rgba[i] = static_cast<GLubyte>((static_cast<double>(c[i]) / 2147483647.0) * 255.0 + 0.5);
}

}  // namespace

TEST_F(BgColorTest, ColoursGoThroughTheMaskPair) {
    struct Case {
        const char* label;
        // The clearMask bits are removed first, then setBits are added: 0xFF0000FF without its top
        // byte, plus 0x80000000, is 0x800000FF, red at alpha 128.
        unsigned int colour, alpha, clearMask, setBits;
        GLubyte rgba[4];
    };
    const Case cases[] = {
        {"red in the low byte", 0x0000FF, 255, 0, 0, {255, 0, 0, 255}},
        {"blue in the third byte", 0xFF0000, 255, 0, 0, {0, 0, 255, 255}},
        {"alpha argument", 0x00FF00, 64, 0, 0, {0, 255, 0, 64}},
        {"alpha replaced by the mask", 0x0000FF, 255, 0xFF000000u, 0x80000000u, {255, 0, 0, 128}},
        {"green cleared, blue set", 0x00FFFF, 255, 0x0000FF00u, 0x00FF0000u, {255, 0, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BgSetColorMask(c.clearMask, c.setBits);
        // Switched on beforehand to show that setting a colour turns lighting off, as lit drawing
        // would ignore the current colour.
        glEnable(GL_LIGHTING);
        BgSetColorAlpha(c.colour, c.alpha);
        EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
        GLubyte rgba[4];
        currentColour(rgba);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(c.rgba[i], rgba[i]) << "component " << i;
    }
}

TEST_F(BgColorTest, SetColorPaintsThePixels) {
    clearTo(Rgb(0, 0, 0));
    BgSetColor(0x0000FF);
    fillWindow();
    EXPECT_EQ(Rgb(255, 0, 0), window.rgbAt(10, 10));
    unsigned int clearMask = 1, setBits = 1;
    BgGetColorMask(&clearMask, &setBits);
    EXPECT_EQ(0u, clearMask);
    EXPECT_EQ(0u, setBits);
    BgSetColorMask(0x000000FFu, 0x00FF0000u);
    EXPECT_EQ(0x00FF0000u, BgApplyColorMask(0x000000FF));
    BgSetColor(0x0000FF);
    fillWindow();
    EXPECT_EQ(Rgb(0, 0, 255), window.rgbAt(10, 10));
}

TEST_F(BgColorTest, ClearColourTakesAlphaFromTheTopByte) {
    // From the top byte down: alpha 0x80 = 128, blue 0xFF, green 0x40 = 64, red 0.
    BgSetClearColor(0x80FF4000u);
    GLfloat c[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, c);
    EXPECT_FLOAT_EQ(0.0f, c[0]);
    EXPECT_FLOAT_EQ(64 / 255.0f, c[1]);
    EXPECT_FLOAT_EQ(1.0f, c[2]);
    EXPECT_FLOAT_EQ(128 / 255.0f, c[3]);
}

TEST_F(BgColorTest, BlendFuncSwitchesBlendingByTheFactorPair) {
    struct Case {
        const char* label;
        // The factors are the layer's own numbers, not GL's enums. The pair 1, 0 just replaces the
        // destination, so blending is switched off for it.
        int source, destination;
        bool enabled;
        GLenum glSource, glDestination;
    };
    const Case cases[] = {
        {"one, zero", 1, 0, false, GL_ONE, GL_ZERO},
        {"source alpha", 6, 7, true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
        {"one, one", 1, 1, true, GL_ONE, GL_ONE},
        {"constant colour", 11, 0, true, GL_CONSTANT_COLOR, GL_ZERO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BgBlendFunc(c.source, c.destination);
        EXPECT_EQ(c.enabled, glIsEnabled(GL_BLEND) == GL_TRUE);
        GLint source = 0, destination = 0;
        glGetIntegerv(GL_BLEND_SRC, &source);
        glGetIntegerv(GL_BLEND_DST, &destination);
        EXPECT_EQ(static_cast<GLint>(c.glSource), source);
        EXPECT_EQ(static_cast<GLint>(c.glDestination), destination);
    }
}

TEST_F(BgColorTest, ColourMaskFlagsAreRedGreenBlueAlpha) {
    clearTo(Rgb(0, 0, 0));
    BgColorMask(true, false, true, true);
    clearTo(Rgb(255, 255, 255));
    BgColorMask(true, true, true, true);
    EXPECT_EQ(Rgb(255, 0, 255), window.rgbAt(5, 5));
}
