// Tests of the bitmap fonts rendered from the built-in TrueType fonts: glyphs, metrics, the cache
// and grey levels.
#include "graphics/BtFont.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/BtEmbeddedFonts.h"

// Checks the font code at both ends: the embedded tables must decode to the font files installed
// on the machine, and the fonts rendered from them must have consistent glyphs, metrics and text
// widths. Fonts come from BtFontCache, whose get takes the one-bit choice, the style, the size and
// the fixed-pitch choice; the tests in one process share that cache. For text, stringWidth adds up
// advances, while glyphCodes turns UTF-8 into codes, with 0 where there is no glyph.
TEST(BtEmbeddedFontsTest, EveryTableDecodesToItsFontFile) {
    const char* const families[2] = {"LiberationSans", "LiberationMono"};
    const char* const faces[4] = {"Regular", "Bold", "Italic", "BoldItalic"};
    for (int mono = 0; mono < 2; ++mono) {
        for (int style = 0; style < 4; ++style) {
            const std::string name = std::string(families[mono]) + "-" + faces[style] + ".ttf";
            SCOPED_TRACE(name);
            // The style index follows the order of faces, so style 3 with mono 1 must give the
            // table headed LiberationMono-BoldItalic.ttf.
            const char* const* table = BtEmbeddedFontTable(style, mono == 1);
            ASSERT_NE(nullptr, table);
            EXPECT_EQ("begin 644 " + name, table[0]);
            // The test needs the fonts installed at this path: if the file can't be opened,
            // expected stays empty and the comparison below fails.
            std::ifstream file("/usr/share/fonts/truetype/liberation/" + name, std::ios::binary);
            const std::vector<unsigned char> expected((std::istreambuf_iterator<char>(file)),
                                                      std::istreambuf_iterator<char>());
            std::vector<unsigned char> decoded;
            ASSERT_TRUE(BtEmbeddedFontData(decoded, style, mono == 1));
            EXPECT_FALSE(decoded.empty());
            EXPECT_TRUE(decoded == expected);
        }
    }
    // The byte put in beforehand shows that a refused style also empties the caller's buffer.
    std::vector<unsigned char> none = {1};
    EXPECT_FALSE(BtEmbeddedFontData(none, 4, false));
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(nullptr, BtEmbeddedFontTable(-1, true));
}

TEST(BtFontTest, RendersEveryPrintableCharacterWithItsMetrics) {
    BtFont* font = BtFontCache::get(true, 0, 12, true);
    ASSERT_NE(nullptr, font);
    const BtFont::GlyphBitmap* a = font->glyph('A');
    ASSERT_NE(nullptr, a);
    EXPECT_GT(a->width, 0);
    EXPECT_GT(a->rows, 0);
    // A row takes whole bytes, rounded up: 7 pixels need (7 + 7) / 8 = 1 byte, 9 pixels need 2.
    EXPECT_GE(a->pitch, (a->width + 7) / 8);
    // One bit per pixel.
    EXPECT_LT(a->pitch, a->width);
    EXPECT_EQ(a->pitch * a->rows, a->pixels.size);
    // Liberation Mono: every character advances alike; about 0.6 of the size.
    EXPECT_EQ(7, a->advanceX);
    for (int code = 32; code <= 255; ++code) {
        if (code < 128 || code > 159)
            EXPECT_EQ(a->advanceX, font->glyph(code)->advanceX) << code;
        else
            EXPECT_EQ(nullptr, font->glyph(code)) << "the C1 control " << code;
    }
    EXPECT_EQ(nullptr, font->glyph(31));
    EXPECT_EQ(nullptr, font->glyph(256));
    EXPECT_GT(font->ascent, 0);
    EXPECT_EQ(font->maxRows - font->ascent, font->descent);
    EXPECT_GE(font->maxRows, a->rows);
}

TEST(BtFontTest, WidthsCountBytesWithoutGlyphsAsSpaces) {
    BtFont* font = BtFontCache::get(true, 0, 18, false);
    ASSERT_NE(nullptr, font);
    const int a = font->glyph('A')->advanceX;
    const int space = font->glyph(' ')->advanceX;
    const int i = font->glyph('i')->advanceX;
    // With equal advances the sums below could not tell a wrong glyph from the right one.
    EXPECT_NE(a, i);
    struct Case {
        const char* label;
        const char* text;
        int width;
    };
    // A lone \xC8 is no UTF-8 sequence and counts as a space; the two bytes of the alpha count as
    // one space together, not two. \xc3\xa9 combines to 3 << 6 | 0x29 = 0xe9 and takes that
    // glyph's own advance.
    const Case cases[] = {
        {"null", nullptr, 0},
        {"empty", "", 0},
        {"A and code 200", "A\xC8", a + space},
        {"A and an e acute", "A\xc3\xa9", a + font->glyph(0xe9)->advanceX},
        {"A and an alpha", "A\xce\xb1", a + space},
        {"A, tab, i", "A\ti", a + space + i},
        {"A, i, space", "Ai ", a + i + space},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.width, font->stringWidth(c.text));
    }
}

TEST(BtFontTest, UtfEightTextGivesOneGlyphCodePerCharacter) {
    // A valid sequence beyond 0xff gives a single 0, but malformed bytes and encoded C1 controls
    // give one 0 per byte. The literal with \xc8 is split because B is a hex digit and would join
    // the escape.
    const struct {
        const char* label;
        const char* text;
        std::vector<unsigned char> codes;
    } cases[] = {
        {"null", nullptr, {}},
        {"ASCII", "Ab ", {'A', 'b', ' '}},
        {"Latin-1 letters", "\xc3\xa9t\xc3\xa9 \xc3\xbf\xc2\xa0", {0xe9, 't', 0xe9, ' ', 0xff, 0xa0}},
        {"a letter beyond Latin-1", "\xce\xb1\xe2\x82\xac.", {0, 0, '.'}},
        {"a C1 control, byte by byte as printable escapes it", "\xc2\x85", {0, 0}},
        {"bytes that are no UTF-8", "A\xc8" "B\xe9", {'A', 0, 'B', 0}},
        {"an overlong form", "\xc0\xa9", {0, 0}},
        {"a sequence cut short", "\xc3", {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.codes, BtFont::glyphCodes(c.text));
    }
}

TEST(BtFontTest, TheCacheKeepsOneFontPerKey) {
    BtFont* first = BtFontCache::get(true, 1, 30, true);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, BtFontCache::get(true, 1, 30, true));
    EXPECT_EQ(first, BtFontCache::find(true, 1, 30, true));
    BtFont* sans = BtFontCache::get(true, 1, 30, false);
    ASSERT_NE(nullptr, sans);
    EXPECT_NE(first, sans);
    EXPECT_NE(first, BtFontCache::get(false, 1, 30, true));
    // This holds only while no test in the same process has asked get for this key.
    EXPECT_EQ(nullptr, BtFontCache::find(true, 2, 30, true));
}

TEST(BtFontTest, SizesBelowFiveRenderAtFiveAndKeepTheirKey) {
    BtFont* tiny = BtFontCache::get(true, 0, 3, false);
    BtFont* five = BtFontCache::get(true, 0, 5, false);
    ASSERT_NE(nullptr, tiny);
    ASSERT_NE(nullptr, five);
    EXPECT_NE(tiny, five);
    EXPECT_EQ(3, tiny->pointSize);
    EXPECT_EQ(five->maxRows, tiny->maxRows);
    EXPECT_EQ(five->ascent, tiny->ascent);
    EXPECT_EQ(five->stringWidth("Tiny text"), tiny->stringWidth("Tiny text"));
}

TEST(BtFontTest, GreyGlyphsHaveGreyLevels) {
    BtFont* font = BtFontCache::get(false, 2, 24, false);
    ASSERT_NE(nullptr, font);
    const BtFont::GlyphBitmap* o = font->glyph('o');
    ASSERT_NE(nullptr, o);
    EXPECT_EQ(256, o->numGrays);
    bool partial = false;
    // One value strictly between 0 and 255 is enough; a glyph with hard edges would have none.
    for (int i = 0; i < o->pixels.size; ++i)
        partial = partial || (o->pixels[i] != 0 && o->pixels[i] != 255);
    EXPECT_TRUE(partial);
}

TEST(BtFontTest, TheOutlineDumpListsContoursAndPoints) {
    std::ostringstream out;
    BtFontPrintOutline(out);
    const std::string text = out.str();
    EXPECT_EQ(0u, text.find("\nContour 0:\nPoint 0: X="));
    EXPECT_NE(std::string::npos, text.find(" Flag=1\n"));
}
