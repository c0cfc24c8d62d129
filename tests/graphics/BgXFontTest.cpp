// Tests of text drawn in GL with the X core fonts: metrics, drawing, lists per context and a
// missing font.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "graphics/BgColor.h"
#include "graphics/BgGLX.h"
#include "graphics/BgPrimitives.h"
#include "graphics/BgText.h"
#include "tests/support/GLXTest.h"

#include "graphics/BgXFont.h"

#include "graphics/BgGLHeaders.h"

namespace {

class BgXFontTest : public GLXTest {
protected:
    void TearDown() override { BgSetFontSizeIndex(0); }

    void drawText(const char* text) {
        clearTo(Rgb(0, 0, 0));
        usePixelProjection();
        BgSetColor(0xFFFFFF);
        BgRasterPos2(2.0f, 20.0f);
        xFontDrawString(text);
    }
};

}  // namespace

TEST_F(BgXFontTest, MetricsAreThoseOfTheServersFont) {
    for (int index : {0, 1, 4}) {
        SCOPED_TRACE(index);
        BgSetFontSizeIndex(index);
        // A second load of the same font name gives the expected metrics straight from the server.
        // The test owns this copy and frees it.
        XFontStruct* own = XLoadQueryFont(window.display(), BgXFontName(index));
        ASSERT_NE(nullptr, own);
        EXPECT_EQ(XTextWidth(own, "Hello", 5), xFontStringWidth("Hello"));
        EXPECT_EQ(own->ascent, xFontAscent());
        EXPECT_EQ(own->ascent + own->descent, xFontLineHeight());
        EXPECT_EQ(own->descent, xFontDescent());
        // At index 0 the maximum ascent is 2 pixels less than the font's ascent; at the other two
        // it is the ascent itself.
        EXPECT_EQ(index == 0 ? own->ascent - 2 : own->ascent, xFontMaxAscent());
        XFreeFont(window.display(), own);
    }
    // A repeated load returns the font already loaded.
    EXPECT_EQ(BgLoadXFont(), BgLoadXFont());
    EXPECT_EQ(0, xFontStringWidth(nullptr));
}

TEST_F(BgXFontTest, TextIsDrawnAndBytesWithoutGlyphsAreSpaces) {
    drawText("A B");
    const std::vector<unsigned int> spaced = window.readRgb();
    // The window has 64 * 48 = 3072 pixels; fewer than 3062 black ones means more than 10 are lit.
    EXPECT_LT(window.countRgb(Rgb(0, 0, 0), 0, 0, 63, 47), 64 * 48 - 10);
    // The ASCII control codes have no glyph in the X fonts.
    drawText("A\x01" "B");
    EXPECT_TRUE(spaced == window.readRgb());
    EXPECT_EQ(xFontStringWidth("A B"), xFontStringWidth("A\x01" "B"));
}

TEST_F(BgXFontTest, UtfEightTextIsDrawnInTheFontsLatinOneGlyphs) {
    XFontStruct* own = XLoadQueryFont(window.display(), BgXFontName(0));
    ASSERT_NE(nullptr, own);
    // The X font takes one Latin-1 byte a character, so the five UTF-8 bytes must measure like
    // these three.
    EXPECT_EQ(XTextWidth(own, "\xe9t\xe9", 3), xFontStringWidth("\xc3\xa9t\xc3\xa9"));
    XFreeFont(window.display(), own);
    drawText("e");
    const std::vector<unsigned int> plain = window.readRgb();
    drawText("\xc3\xa9");
    const std::vector<unsigned int> accented = window.readRgb();
    EXPECT_LT(window.countRgb(Rgb(0, 0, 0), 0, 0, 63, 47), 64 * 48 - 10);
    // Differing from a plain e shows that the accented glyph was drawn, not just its base letter.
    EXPECT_FALSE(plain == accented);
    // A letter beyond Latin-1 is one space, not two glyphs of its bytes.
    EXPECT_EQ(xFontStringWidth("A B"), xFontStringWidth("A\xce\xb1" "B"));
}

TEST_F(BgXFontTest, ListsOfADestroyedContextAreDropped) {
    BgGLXContextHolder holder;
    ASSERT_TRUE(BgGLX::createContext(holder, window.display(), window.visualInfo(), true, nullptr));
    BgGLX::makeCurrent(window.window(), holder.context);
    drawText("one");
    BgGLX::destroyContext(holder);
    window.makeCurrent();
    // The same text again, now in the fixture's context: lists remembered from the destroyed one
    // would draw nothing here.
    drawText("one");
    EXPECT_LT(window.countRgb(Rgb(0, 0, 0), 0, 0, 63, 47), 64 * 48 - 10);
}

TEST_F(BgXFontTest, AMissingFontEndsTheProgramWithStatusOne) {
    // In this style the death test starts the test program afresh instead of going on in a forked
    // copy of a process that already holds an X connection and GL's threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The expected output is a regular expression, so the star of the font name is escaped.
    EXPECT_EXIT(BgLoadXFontNamed("-nosuch-font-medium-r-*"), testing::ExitedWithCode(1),
                "Font not found: -nosuch-font-medium-r-\\*\nNo font found for GL\n");
}
