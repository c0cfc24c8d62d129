// BtFont: the printable Latin-1 characters of one built-in TrueType font at one size, rendered
// into glyph bitmaps, and the process-wide cache of such fonts.
#pragma once

#include <iosfwd>
#include <vector>

#include "toolkit/BtArray.h"
#include "toolkit/BtDArray.h"

/// Characters 32 to 127 and 160 to 255 (U+00A0 to U+00FF) of Liberation Sans or Mono in one
/// style, rendered by FreeType at max(pointSize, 5) points at 72 dots per inch (one point is one
/// pixel).
class BtFont {
public:
    /// First and last code of the glyph table, and their number; the C1 controls 128 to 159
    /// between them have no glyph.
    static constexpr int kFirstCode = 32;
    static constexpr int kLastCode = 255;
    static constexpr int kGlyphCount = kLastCode - kFirstCode + 1;
    static constexpr int kFirstC1Code = 128;
    static constexpr int kLastC1Code = 159;

    /// The glyph codes of a UTF-8 text, one per character: a well-formed character up to U+00FF
    /// gives its code point; any other character, and every byte that is not part of a
    /// well-formed character, gives 0, which has no glyph. Empty for null.
    static std::vector<unsigned char> glyphCodes(const char* text);

    /// One rendered character.
    struct GlyphBitmap {
        /// Offset of the bitmap from the pen position.
        int left;
        /// Height of the bitmap's top row above the baseline.
        int top;
        /// Pen advance in whole pixels.
        int advanceX;
        int advanceY;
        /// pitch x rows bytes, top row first: one bit per pixel (most significant first) for a
        /// monochrome font, one grey level per pixel otherwise.
        BtDArray<unsigned char> pixels;
        int rows;
        int width;
        int pitch;
        unsigned short numGrays;
    };

    /// Metrics 0 and no glyphs; create renders them.
    BtFont(bool monochrome, int style, int pointSize, bool monospaced);
    ~BtFont();
    BtFont(const BtFont&) = delete;
    BtFont& operator=(const BtFont&) = delete;

    /// Renders the glyphs. On failure the reason is on the process-wide status and false is
    /// returned.
    bool create();
    /// Frees every glyph.
    void releaseGlyphs();

    /// The sum of the advances of the UTF-8 text's characters (glyphCodes); a character without
    /// a glyph counts as a space. 0 for a null or empty text.
    int stringWidth(const char* text) const;
    /// The glyph of a code, or null for a code without one and before create.
    const GlyphBitmap* glyph(int code) const;

    /// Compiles one GL display list per code, code c into base + (c - first), that draws the
    /// monochrome glyph as a bitmap at the raster position and advances it. A code without a
    /// glyph gives an empty list. The pixel-unpack settings are kept.
    void makeDisplayLists(int first, int count, unsigned int base) const;
    /// Compiles one display list per character that draws the grey glyph as a textured quad at
    /// the model-view origin and then translates by its advance; textures holds count texture
    /// names, one per character.
    void makeTextureLists(int first, int count, unsigned int base, const unsigned int* textures) const;

    bool monochrome;
    int style;
    int pointSize;
    bool monospaced;
    /// The largest bitmap top of the non-empty glyphs.
    int ascent;
    /// maxRows - ascent.
    int descent;
    int maxWidth;
    int maxPitch;
    int maxRows;
    /// Codes 32 to 255, index code - 32, null for the C1 controls; owned.
    BtArray<GlyphBitmap*> glyphs;
};

/// The process-wide cache of fonts, kept for the run.
class BtFontCache {
public:
    /// The cached font with exactly these four values, or null.
    static BtFont* find(bool monochrome, int style, int pointSize, bool monospaced);
    /// The cached font with exactly these four values, or a new one that is created and kept.
    /// When creation fails, "Unable to create font!!" and the four values go to the error stream
    /// and null is returned.
    static BtFont* get(bool monochrome, int style, int pointSize, bool monospaced);
};

/// Prints the outline of glyph index 36 of Liberation Sans regular at 50 points, contour by
/// contour; a FreeType failure prints its message and error number and "program halted", then
/// ends the process with status 1.
void BtFontPrintOutline(std::ostream& out);
