// BtFont: the printable Latin-1 characters of one built-in TrueType font at one size, rendered
// into glyph bitmaps, and the process-wide cache of such fonts.
#include "graphics/BtFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>
#include <vector>

#include "graphics/BtEmbeddedFonts.h"
#include "toolkit/BtReport.h"
#include "toolkit/BtUtf8.h"

#include "graphics/BgGLHeaders.h"

namespace {

// BtFontCache::get looks a font up by its four key values and, when it is new, has create load the
// embedded TrueType data into FreeType, copy the rendered glyphs out and close FreeType again.
// After that a font is only read: glyphCodes turns UTF-8 text into one-byte codes, stringWidth
// adds up their advances, and the two list makers compile one GL display list per code, as a
// bitmap or as a textured quad. The list makers need a current GL context. BtFontPrintOutline
// stands apart: it opens FreeType for itself and ends the process on an error.
constexpr int kSmallestRenderedSize = 5;

// The fonts of the run; never removed, freed when the process exits.
struct FontCache {
    // Pointers handed out by BtFontCache stay valid until static destruction, so callers must not
    // delete them.
    ~FontCache() {
        for (BtFont* font : fonts)
            delete font;
    }
    std::vector<BtFont*> fonts;
};

// The function-local static is built on the first call, so the cache also works for a caller that
// runs during static initialisation.
std::vector<BtFont*>& fontCache() {
    static FontCache cache;
    return cache.fonts;
}

// Gives 1 for n of 1 or less, so a blank glyph still gets a valid texture size; 11 gives 16 and 16
// stays 16.
int smallestPowerOfTwoAtLeast(int n) {
    int p = 1;
    while (p < n)
        p *= 2;
    return p;
}

// Undoes what create has made so far.
void releaseFreeType(FT_Library library, FT_Face face) {
    // The face goes first: closing the library destroys the faces still open in it, and the face
    // pointer would then dangle.
    if (face != nullptr)
        FT_Done_Face(face);
    if (library != nullptr)
        FT_Done_FreeType(library);
}

}  // namespace

BtFont::BtFont(bool monochromeGlyphs, int fontStyle, int size, bool mono)
    : monochrome(monochromeGlyphs),
      style(fontStyle),
      pointSize(size),
      monospaced(mono),
      ascent(0),
      descent(0),
      maxWidth(0),
      maxPitch(0),
      maxRows(0) {
    // Each slot starts as null, so releaseGlyphs can run over a partly filled table and glyph
    // returns null for a code that was not rendered.
    glyphs.setSize(kGlyphCount);
    for (int i = 0; i < kGlyphCount; ++i)
        ::new (static_cast<void*>(glyphs.items + i)) GlyphBitmap*(nullptr);
}

BtFont::~BtFont() {
    releaseGlyphs();
}

// Resetting the slots to null makes a second call harmless: create calls this on a glyph error,
// and the destructor calls it again.
void BtFont::releaseGlyphs() {
    for (int i = 0; i < glyphs.size; ++i) {
        delete glyphs[i];
        glyphs[i] = nullptr;
    }
}

// On false the font is not usable and the caller deletes it, as BtFontCache::get does. Once the
// face is open, each early return has to release both face and library.
bool BtFont::create() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        BtReportGlobalError("Unable to init Freetype.");
        return false;
    }
    // FreeType reads a memory face from this buffer without copying it, so data must outlive the
    // face.
    std::vector<unsigned char> data;
    FT_Face face = nullptr;
    if (!BtEmbeddedFontData(data, style, monospaced) ||
        FT_New_Memory_Face(library, data.data(), static_cast<FT_Long>(data.size()), 0, &face) != 0) {
        BtReportGlobalError("Unable to create new Font from data.");
        releaseFreeType(library, nullptr);
        return false;
    }
    // Smaller requests are drawn at the minimum, but pointSize keeps the requested value because
    // the cache compares it: sizes 3 and 5 look alike yet are two cached fonts.
    const int size = pointSize > kSmallestRenderedSize ? pointSize : kSmallestRenderedSize;
    // The height is in 1/64 point, and a resolution of 0 means 72 dpi, where a point is one pixel:
    // size 12 passes 768 and gives 12 pixels per em.
    if (FT_Set_Char_Size(face, 0, size * 64, 0, 0) != 0) {
        BtReportGlobalError("Unable to set font pixel size.");
        releaseFreeType(library, face);
        return false;
    }
    int maxTop = 0;
    for (int code = kFirstCode; code <= kLastCode; ++code) {
        // The C1 control codes have no printable form; their slots stay null.
        if (code >= kFirstC1Code && code <= kLastC1Code)
            continue;
        // A character the font lacks gives index 0, the font's missing-glyph shape, and not an
        // error.
        const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(code));
        if (FT_Load_Glyph(face, index, FT_LOAD_FORCE_AUTOHINT) != 0) {
            BtReportGlobalError("Unable to load font glyph.");
            releaseGlyphs();
            releaseFreeType(library, face);
            return false;
        }
        const FT_Error error =
            FT_Render_Glyph(face->glyph, monochrome ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL);
        if (error != 0) {
            const char* text = FT_Error_String(error);
            BtReportGlobalError("Unable to render font glyph for character %d: error code %d: %s.",
                                code, error, text != nullptr ? text : "");
            releaseGlyphs();
            releaseFreeType(library, face);
            return false;
        }
        // The slot belongs to the face and the next FT_Load_Glyph overwrites it, so metrics and
        // pixels are copied out here.
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        GlyphBitmap* glyph = new GlyphBitmap;
        glyph->left = slot->bitmap_left;
        glyph->top = slot->bitmap_top;
        // Advances come in 1/64 pixel and are cut to whole pixels: 640 becomes 10.
        glyph->advanceX = static_cast<int>(slot->advance.x / 64);
        glyph->advanceY = static_cast<int>(slot->advance.y / 64);
        glyph->rows = static_cast<int>(bitmap.rows);
        glyph->width = static_cast<int>(bitmap.width);
        // FreeType's pitch is signed, its sign telling the row order; the byte count below needs
        // the magnitude.
        glyph->pitch = bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch;
        glyph->numGrays = bitmap.num_grays;
        const int bytes = glyph->pitch * glyph->rows;
        glyph->pixels.resize(bytes);
        if (bytes > 0 && bitmap.buffer != nullptr)
            std::memcpy(glyph->pixels.items, bitmap.buffer, static_cast<size_t>(bytes));
        glyphs[code - kFirstCode] = glyph;
        // Glyphs without pixels, such as the space, keep their advance but do not affect the
        // maxima.
        if (bytes > 0) {
            if (glyph->width > maxWidth)
                maxWidth = glyph->width;
            if (glyph->pitch > maxPitch)
                maxPitch = glyph->pitch;
            if (glyph->rows > maxRows)
                maxRows = glyph->rows;
            if (glyph->top > maxTop)
                maxTop = glyph->top;
        }
    }
    if (FT_Done_Face(face) != 0) {
        BtReportGlobalError("Unable to deallocate font.");
        releaseFreeType(library, nullptr);
        return false;
    }
    if (FT_Done_FreeType(library) != 0) {
        BtReportGlobalError("Unable to de-init Freetype.");
        return false;
    }
    // The descent is derived, not measured: with a highest top of 12 and a tallest bitmap of 15
    // rows it is 3.
    ascent = maxTop;
    descent = maxRows - ascent;
    return true;
}

// Null also comes back for codes inside the range that create skipped, so callers must test the
// result.
const BtFont::GlyphBitmap* BtFont::glyph(int code) const {
    if (code < kFirstCode || code > kLastCode)
        return nullptr;
    return glyphs[code - kFirstCode];
}

// Yields one code per character, not per byte: the bytes C3 A9 give the single code 233. Null text
// gives an empty result.
std::vector<unsigned char> BtFont::glyphCodes(const char* text) {
    std::vector<unsigned char> codes;
    if (text == nullptr)
        return codes;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    const int n = static_cast<int>(std::strlen(text));
    int i = 0;
    while (i < n) {
        const int length = bytes[i] < 0x80 ? 1 : BtUtf8SequenceLength(bytes, i, n);
        // A byte that starts no usable sequence becomes code 0 and is stepped over alone, which
        // keeps the loop advancing and lets decoding resume at the next byte.
        if (length == 0) {
            codes.push_back(0);
            ++i;
            continue;
        }
        const uint32_t code = BtUtf8CodePoint(bytes + i, length);
        // Code 0 stands for a character beyond the font's range, such as the euro sign at U+20AC;
        // glyph has no entry for it.
        codes.push_back(code <= kLastCode ? static_cast<unsigned char>(code) : 0);
        i += length;
    }
    return codes;
}

int BtFont::stringWidth(const char* text) const {
    int width = 0;
    for (const unsigned char code : glyphCodes(text)) {
        const GlyphBitmap* g = glyph(code);
        // Characters without a glyph count as a space: advances of 7 and 7 plus one unknown
        // character with a space of 3 give 17.
        if (g == nullptr)
            g = glyph(' ');
        if (g != nullptr)
            width += g->advanceX;
    }
    return width;
}

// List base + (code - first) belongs to code. A code without a glyph gets an empty list, which
// neither draws nor moves the raster position.
void BtFont::makeDisplayLists(int first, int count, unsigned int base) const {
    const int bytesPerRow = (maxWidth + 7) / 8;
    // The extra byte keeps the buffer non-empty when no glyph has pixels.
    std::vector<unsigned char> scratch(static_cast<size_t>(maxRows) * maxPitch + 1);
    GLint swapBytes, lsbFirst, rowLength, skipRows, skipPixels, alignment;
    glGetIntegerv(GL_UNPACK_SWAP_BYTES, &swapBytes);
    glGetIntegerv(GL_UNPACK_LSB_FIRST, &lsbFirst);
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
    glGetIntegerv(GL_UNPACK_SKIP_ROWS, &skipRows);
    glGetIntegerv(GL_UNPACK_SKIP_PIXELS, &skipPixels);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // These settings describe the packed layout of scratch. With maxWidth 11 a row takes 2 bytes,
    // while an alignment of 4 would make GL step 4 bytes per row. GL unpacks the data while
    // compiling, so restoring the caller's values afterwards leaves the lists intact.
    glPixelStorei(GL_UNPACK_SWAP_BYTES, 0);
    glPixelStorei(GL_UNPACK_LSB_FIRST, 0);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int code = first; code < first + count; ++code) {
        glNewList(base + static_cast<unsigned>(code - first), GL_COMPILE);
        const GlyphBitmap* g = glyph(code);
        if (g != nullptr) {
            // scratch is shared by all the glyphs, so without clearing, a small glyph would show
            // remains of a larger one before it.
            std::fill(scratch.begin(), scratch.end(), 0);
            const int rowBytes = (g->width + 7) / 8;
            for (int j = 0; j < g->rows; ++j) {
                // glBitmap takes the bottom row first and FreeType stores the top row first, so
                // the rows are flipped: of 3 rows, row 0 goes to row 2.
                std::memcpy(&scratch[static_cast<size_t>((g->rows - 1 - j) * bytesPerRow)],
                            &g->pixels[j * g->pitch], static_cast<size_t>(rowBytes));
            }
            // All the bitmaps have the common maximum size, with the glyph in the lower left
            // corner. The origin puts the baseline in place: 10 rows with a top of 8 give 2, so
            // two rows hang below it. The advance then moves the raster position for the next
            // character.
            glBitmap(maxWidth, maxRows, static_cast<GLfloat>(-g->left),
                     static_cast<GLfloat>(g->rows - g->top), static_cast<GLfloat>(g->advanceX), 0.0f,
                     scratch.data());
        }
        glEndList();
    }
    glPixelStorei(GL_UNPACK_SWAP_BYTES, swapBytes);
    glPixelStorei(GL_UNPACK_LSB_FIRST, lsbFirst);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, skipRows);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, skipPixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}

// Reads one byte per pixel, so it suits fonts rendered in grey. textures must hold count texture
// names, indexed like the lists; the lists only bind them, so the textures must live as long as
// the lists.
void BtFont::makeTextureLists(int first, int count, unsigned int base,
                              const unsigned int* textures) const {
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // Texel rows are packed at 2 bytes per texel; a texture one texel wide has 2-byte rows, which
    // an alignment of 4 would misread.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int code = first; code < first + count; ++code) {
        const GlyphBitmap* g = glyph(code);
        const int i = code - first;
        if (g == nullptr) {
            glNewList(base + static_cast<unsigned>(i), GL_COMPILE);
            glEndList();
            continue;
        }
        const int textureWidth = smallestPowerOfTwoAtLeast(g->width);
        const int textureHeight = smallestPowerOfTwoAtLeast(g->rows);
        // Luminance 255 everywhere and the grey level as alpha; texture row 0 is the glyph's
        // bottom row, so that the quad shows the glyph upright.
        std::vector<unsigned char> texels(static_cast<size_t>(textureWidth) * textureHeight * 2, 0);
        for (int j = 0; j < g->rows; ++j) {
            for (int x = 0; x < g->width; ++x) {
                unsigned char* texel =
                    &texels[(static_cast<size_t>(g->rows - 1 - j) * textureWidth + x) * 2];
                texel[0] = 255;
                texel[1] = g->pixels[j * g->pitch + x];
            }
        }
        glBindTexture(GL_TEXTURE_2D, textures[i]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, textureWidth, textureHeight, 0, GL_LUMINANCE_ALPHA,
                     GL_UNSIGNED_BYTE, texels.data());
        // The glyph fills only part of the power-of-two texture, and the quad must stop at its
        // edge: a width of 11 in 16 gives s = 0.6875.
        const float s = static_cast<float>(g->width) / textureWidth;
        const float t = static_cast<float>(g->rows) / textureHeight;
        glNewList(base + static_cast<unsigned>(i), GL_COMPILE);
        glBindTexture(GL_TEXTURE_2D, textures[i]);
        // The push and pop confine the glyph's own offset to its quad. The advance after the pop
        // stays in the matrix to place the next character, so whoever draws a string must save and
        // restore the matrix around it.
        glPushMatrix();
        glTranslatef(static_cast<float>(g->left), static_cast<float>(g->top - g->rows), 0.0f);
        glBegin(GL_QUADS);
        glTexCoord2f(0.0f, 0.0f);
        glVertex2f(0.0f, 0.0f);
        glTexCoord2f(s, 0.0f);
        glVertex2f(static_cast<float>(g->width), 0.0f);
        glTexCoord2f(s, t);
        glVertex2f(static_cast<float>(g->width), static_cast<float>(g->rows));
        glTexCoord2f(0.0f, t);
        glVertex2f(0.0f, static_cast<float>(g->rows));
        glEnd();
        glPopMatrix();
        glTranslatef(static_cast<float>(g->advanceX), 0.0f, 0.0f);
        glEndList();
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}

BtFont* BtFontCache::find(bool monochrome, int style, int pointSize, bool monospaced) {
    for (BtFont* font : fontCache()) {
        if (font->monochrome == monochrome && font->style == style &&
            font->pointSize == pointSize && font->monospaced == monospaced)
            return font;
    }
    return nullptr;
}

// The cache owns the returned font. A failure gives null and is not remembered, so the next
// request tries again.
BtFont* BtFontCache::get(bool monochrome, int style, int pointSize, bool monospaced) {
    if (BtFont* cached = find(monochrome, style, pointSize, monospaced))
        return cached;
    BtFont* font = new BtFont(monochrome, style, pointSize, monospaced);
    if (!font->create()) {
        std::cerr << "Unable to create font!!\n"
                  << "  monochrome=" << monochrome << "\n"
                  << "  style=" << style << "\n"
                  << "  point_size=" << pointSize << "\n"
                  << "  monospaced=" << monospaced << "\n";
        delete font;
        return nullptr;
    }
    fontCache().push_back(font);
    return font;
}

namespace {

// std::exit does not unwind the caller's locals, so the FreeType objects open at that point are
// not released individually.
[[noreturn]] void outlineFailure(std::ostream& out, const char* message, int error) {
    out << message << ": " << error << "\nprogram halted\n";
    out.flush();
    std::exit(1);
}

}  // namespace

void BtFontPrintOutline(std::ostream& out) {
    constexpr FT_UInt kGlyphIndex = 36;
    FT_Library library = nullptr;
    FT_Error error = FT_Init_FreeType(&library);
    if (error != 0)
        outlineFailure(out, "error initializing FT lib", error);
    std::vector<unsigned char> data;
    BtEmbeddedFontData(data, 0, false);
    FT_Face face = nullptr;
    error = FT_New_Memory_Face(library, data.data(), static_cast<FT_Long>(data.size()), 0, &face);
    if (error != 0)
        outlineFailure(out, "error loading font", error);
    // Sizes are in 1/64 point: 3200 is 50 points, which at 72 dpi is 50 pixels per em.
    error = FT_Set_Char_Size(face, 3200, 3200, 72, 72);
    if (error != 0)
        outlineFailure(out, "error setting char size", error);
    error = FT_Load_Glyph(face, kGlyphIndex, FT_LOAD_DEFAULT);
    if (error != 0)
        outlineFailure(out, "error loading glyph", error);
    FT_Glyph glyph = nullptr;
    // This makes a copy separate from the face's slot, which FT_Done_Glyph must free while the
    // library is still open.
    error = FT_Get_Glyph(face->glyph, &glyph);
    if (error != 0)
        outlineFailure(out, "error getting glyph", error);
    // The cast below is valid only for an outline glyph; another format has no outline member to
    // read.
    if (glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        outlineFailure(out, "error getting outline", FT_Err_Invalid_Glyph_Format);
    const FT_Outline& outline = reinterpret_cast<FT_OutlineGlyph>(glyph)->outline;
    error = FT_Outline_Check(const_cast<FT_Outline*>(&outline));
    if (error != 0)
        outlineFailure(out, "error printing outline", error);
    // point runs on across contours, because contours[] holds the index of each contour's last
    // point, while j restarts. With ends 3 and 7, contour 1 prints points 4 to 7 as 0 to 3. Bit 0
    // of a tag is set for a point on the curve and clear for a control point.
    int point = 0;
    for (int contour = 0; contour < outline.n_contours; ++contour) {
        out << "\nContour " << contour << ":\n";
        for (int j = 0; point <= outline.contours[contour]; ++point, ++j) {
            out << "Point " << j << ": X=" << outline.points[point].x
                << " Y=" << outline.points[point].y << " Flag=" << (outline.tags[point] & 1) << "\n";
        }
    }
    FT_Done_Glyph(glyph);
    FT_Done_Face(face);
    if (FT_Done_FreeType(library) != 0)
        BtReportGlobalError("Unable to de-init Freetype.");
}
