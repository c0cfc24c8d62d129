// Tests of the GL window's text drawn with the built-in fonts: size, drawing, the text hooks and
// lists per context.
#include "graphics/BgWindowFont.h"

#include <gtest/gtest.h>

#include <vector>

#include "graphics/BgColor.h"
#include "graphics/BgGLX.h"
#include "graphics/BgPrimitives.h"
#include "graphics/BgText.h"
#include "graphics/BtFont.h"
#include "tests/support/GLXTest.h"

#include "graphics/BgGLHeaders.h"

namespace {

class BgWindowFontTest : public GLXTest {
protected:
    // The size index, scale and blend function outlast a test, so they are put back for the next
    // one.
    void TearDown() override {
        BgSetFontSizeIndex(0);
        BgSetFontScale(1.0f);
        BgBlendFunc(1, 0);
    }

    // Draws text in white at the pixel (x, y) on black.
    void drawText(const char* text, int x, int y, bool textured = false) {
        // The order matters: GL transforms a raster position and takes its colour at the moment it
        // is set, so the projection and the colour have to come first.
        clearTo(Rgb(0, 0, 0));
        usePixelProjection();
        BgSetColor(0xFFFFFF);
        BgRasterPos2(static_cast<float>(x), static_cast<float>(y));
        if (textured)
            BgWindowDrawStringTextured(text);
        else
            BgWindowDrawString(text);
    }

    // Counts what is not pure black, so partly covered grey pixels count as lit too. Both corners
    // belong to the box.
    int litPixels(int x1, int y1, int x2, int y2) {
        const int all = (x2 - x1 + 1) * (y2 - y1 + 1);
        return all - window.countRgb(Rgb(0, 0, 0), x1, y1, x2, y2);
    }
};

}  // namespace

TEST_F(BgWindowFontTest, TheWindowFontFollowsSizeIndexAndScale) {
    struct Case {
        const char* label;
        int sizeIndex;
        float scale;
        int pointSize, style;
    };
    // The point size is the listed size times the scale, rounded: 24 * 0.9 = 21.6 gives 22, which
    // is below 24 and so not bold. A size of 0 is raised to 1, and an index past the list gives 64
    // points.
    const Case cases[] = {
        {"default", 0, 1.0f, 12, 0},
        {"18 points", 1, 1.0f, 18, 0},
        {"24 points are bold", 2, 1.0f, 24, 1},
        {"scaled down below 24", 2, 0.9f, 22, 0},
        {"scaled to nothing", 3, 0.0f, 1, 0},
        {"index past the list", 9, 1.0f, 64, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BgSetFontSizeIndex(c.sizeIndex);
        BgSetFontScale(c.scale);
        // The argument chooses between the monochrome font, used for bitmaps, and the smooth one.
        const BtFont* font = BgWindowFont(true);
        ASSERT_NE(nullptr, font);
        EXPECT_EQ(c.pointSize, font->pointSize);
        EXPECT_EQ(c.style, font->style);
        EXPECT_TRUE(font->monospaced);
        EXPECT_TRUE(font->monochrome);
        EXPECT_FALSE(BgWindowFont(false)->monochrome);
    }
}

TEST_F(BgWindowFontTest, TextIsDrawnInsideItsBoxFromTheRasterPosition) {
    for (bool textured : {false, true}) {
        SCOPED_TRACE(textured ? "textured" : "bitmap");
        // y is the baseline, so the text's box runs from y - descent to y + ascent - 1.
        const int x = 5, y = 20;
        drawText("Hi!", x, y, textured);
        const int width = textured ? BgWindowTexturedStringWidth("Hi!") : BgWindowStringWidth("Hi!");
        const int ascent = textured ? BgWindowTexturedAscent() : BgWindowAscent();
        const int descent = textured ? BgWindowTexturedDescent() : BgWindowDescent();
        EXPECT_GT(litPixels(x, y, x + width - 1, y + ascent - 1), 10);
        const int inside = litPixels(x, y - descent, x + width - 1, y + ascent - 1);
        // An equal count over the whole window shows that nothing was drawn outside the box.
        EXPECT_EQ(inside, litPixels(0, 0, window.width() - 1, window.height() - 1));
        EXPECT_EQ(Rgb(0, 0, 0), window.rgbAt(x + width + 2, y + 2));
    }
}

TEST_F(BgWindowFontTest, BytesWithoutGlyphsAreDrawnAsSpaces) {
    drawText("A B", 2, 20);
    const std::vector<unsigned int> spaced = window.readRgb();
    // The literal is split because B is a hex digit and would be read as part of the escape. The
    // byte C8 followed by a plain letter is not valid UTF-8.
    drawText("A\xC8" "B", 2, 20);
    EXPECT_TRUE(spaced == window.readRgb());
    drawText("A\x01" "B", 2, 20);
    EXPECT_TRUE(spaced == window.readRgb());
    EXPECT_EQ(BgWindowStringWidth("A B"), BgWindowStringWidth("A\xC8" "B"));
}

TEST_F(BgWindowFontTest, ALatinOneLetterIsDrawnAsItsGlyph) {
    const int x = 10, y = 20;
    drawText("\xc3\xa9", x, y);
    // The two bytes c3 a9 are the UTF-8 form of code point e9, the number by which the font is
    // asked for the glyph.
    const BtFont::GlyphBitmap* glyph = BgWindowFont(true)->glyph(0xe9);
    ASSERT_NE(nullptr, glyph);
    int lit = 0;
    for (int row = 0; row < glyph->rows; ++row) {
        for (int column = 0; column < glyph->width; ++column) {
            // Rows lie pitch bytes apart with 8 pixels to the byte, the leftmost in the top bit:
            // column 10 is bit 0x80 >> 2 = 0x20 of byte 1.
            const bool set = (glyph->pixels[row * glyph->pitch + column / 8] & (0x80 >> (column % 8))) != 0;
            lit += set ? 1 : 0;
            // Row 0 of the bitmap is its top row, glyph->top above the baseline.
            const unsigned int pixel = window.rgbAt(x + glyph->left + column, y + glyph->top - 1 - row);
            EXPECT_EQ(set ? Rgb(255, 255, 255) : Rgb(0, 0, 0), pixel) << "row " << row << ", column " << column;
        }
    }
    // Keeps an empty glyph from passing the comparison above with nothing set.
    EXPECT_GT(lit, 10);
    EXPECT_EQ(lit, litPixels(0, 0, window.width() - 1, window.height() - 1)) << "nothing but the glyph";
    EXPECT_EQ(glyph->advanceX, BgWindowStringWidth("\xc3\xa9"));

    // The textured text is not compared pixel by pixel, just for having drawn something within its
    // advance.
    drawText("\xc3\xa9", x, y, true);
    EXPECT_GT(litPixels(x, y, x + glyph->advanceX - 1, y + BgWindowTexturedAscent() - 1), 10) << "textured";
}

TEST_F(BgWindowFontTest, TheHooksAreTheWindowOperations) {
    BgInstallWindowTextHooks();
    // Changed after the hooks are installed: they must follow the size in force when they are
    // called.
    BgSetFontSizeIndex(1);
    EXPECT_EQ(BgWindowStringWidth("abc"), BgTextWidth("abc"));
    EXPECT_EQ(BgWindowAscent() + BgWindowDescent(), BgTextLineHeight());
    EXPECT_EQ(BgWindowAscent(), BgTextMaxAscent());
    EXPECT_EQ(BgWindowDescent(), BgTextDescent());
    EXPECT_GT(BgTextLineHeight(), 14);
    drawText("x", 10, 10);
    const std::vector<unsigned int> direct = window.readRgb();
    clearTo(Rgb(0, 0, 0));
    // The colour and projection are still those that drawText() set, so the two pictures can be
    // compared directly.
    BgRasterPos2(10.0f, 10.0f);
    BgDrawString("x");
    EXPECT_TRUE(direct == window.readRgb());
    // The hooks are shared by the whole program and have to be removed for later tests.
    BgSetTextHooks(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

TEST_F(BgWindowFontTest, GlyphListsOfADestroyedContextAreDropped) {
    BgGLXContextHolder holder;
    ASSERT_TRUE(BgGLX::createContext(holder, window.display(), window.visualInfo(), true, nullptr));
    BgGLX::makeCurrent(window.window(), holder.context);
    drawText("one", 5, 20);
    // Draws both ways, so the context holds the lists of bitmap and of textured text when it is
    // destroyed.
    drawText("one", 5, 20, true);
    EXPECT_TRUE(BgHasGlyphLists(holder.context));
    BgGLX::destroyContext(holder);
    EXPECT_EQ(nullptr, holder.context);
    EXPECT_FALSE(holder.created);
    // The destroyed context was the current one, so the fixture's has to be made current before
    // any more GL calls.
    window.makeCurrent();

    // A later context gets lists of its own and draws, whatever address it is given.
    BgGLXContextHolder next;
    ASSERT_TRUE(BgGLX::createContext(next, window.display(), window.visualInfo(), true, nullptr));
    // A new context may get the old one's address. A record left under it would make drawing call
    // lists the new context does not have.
    EXPECT_FALSE(BgHasGlyphLists(next.context));
    BgGLX::makeCurrent(window.window(), next.context);
    drawText("one", 5, 20);
    EXPECT_GT(litPixels(0, 0, 63, 47), 10);
    // GLX puts off destroying a context while it is current, so it is released first.
    BgGLX::makeCurrent(0, nullptr);
    BgGLX::destroyContext(next);
    window.makeCurrent();
}
