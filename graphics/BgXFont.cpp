// BgXFont: text in GL drawn with the X core Helvetica fonts, one per font size index.
#include "graphics/BgXFont.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "graphics/BgContextLists.h"
#include "graphics/BgFontSizes.h"
#include "graphics/BgGLX.h"
#include "graphics/BgText.h"
#include "graphics/BtFont.h"

#include "graphics/BgGLHeaders.h"

namespace {

// Draws and measures text in GL with fonts held by the X server. The current size index picks a
// name, the name picks a font kept for the life of the process, and drawing turns that font's
// glyphs into display lists recorded per context and size index. Measuring and drawing both pass
// the text through withGlyphs, so a measured width matches what is drawn. A context's records have
// to be dropped when it is destroyed, or a later context with the same handle would match stale
// lists.
const char* const kXFontNames[kBgFontSizeCount] = {
    "-adobe-helvetica-medium-r-normal-*-*-120-*-*-*-*-*-*",
    "-adobe-helvetica-bold-r-normal-*-*-180-*-*-*-*-*-*",
    "-adobe-helvetica-bold-r-normal-*-*-240-*-*-*-*-*-*",
    "-*-helvetica-bold-r-normal-*-*-300-*-*-*-*-*-*",
    "-*-helvetica-bold-r-normal-*-*-360-*-*-*-*-*-*",
    "-*-helvetica-bold-r-normal-*-*-480-*-*-*-*-*-*",
    "-*-helvetica-bold-r-normal-*-*-640-*-*-*-*-*-*",
};

// base is the list for character code 0, not for the font's first glyph, so a character's list is
// base plus its code. count runs from code 0 as well, and deleting count lists from base returns
// the whole reserved range.
struct XFontLists {
    GLXContext context;
    int sizeIndex;
    GLuint base;
    GLsizei count;
};

// Adding a record can move the others, so a pointer into this vector holds only until the next
// push_back.
std::vector<XFontLists>& xFontLists() {
    static std::vector<XFontLists> lists;
    return lists;
}

bool hasGlyph(const XFontStruct* font, unsigned code) {
    if (code < font->min_char_or_byte2 || code > font->max_char_or_byte2)
        return false;
    // Xlib leaves per_char null when the glyphs share one set of metrics; then the range test
    // above is enough.
    if (font->per_char == nullptr)
        return true;
    // The table starts at the font's first code: with a first code of 32, 'A' (65) is entry 33.
    // Xlib marks a missing character inside the range by zero metrics.
    const XCharStruct& c = font->per_char[code - font->min_char_or_byte2];
    return c.width != 0 || c.lbearing != 0 || c.rbearing != 0 || c.ascent != 0 || c.descent != 0;
}

// The Latin-1 codes of the UTF-8 text, with every code the font has no glyph for turned into a
// space.
std::vector<unsigned char> withGlyphs(const XFontStruct* font, const char* text) {
    // A font without a space glyph uses its first code as the filler instead.
    const unsigned char space = hasGlyph(font, ' ') ? ' ' : static_cast<unsigned char>(font->min_char_or_byte2);
    std::vector<unsigned char> codes = BtFont::glyphCodes(text);
    for (unsigned char& code : codes) {
        if (code == 0 || !hasGlyph(font, code))
            code = space;
    }
    return codes;
}

Display* fontDisplay() {
    Display* display = BgGLX::glxDisplay();
    return display != nullptr ? display : glXGetCurrentDisplay();
}

}  // namespace

const char* BgXFontName(int sizeIndex) {
    if (sizeIndex < 0 || sizeIndex >= kBgFontSizeCount)
        return nullptr;
    return kXFontNames[sizeIndex];
}

// A failed load is not recorded, because it ends the process; a font found in the map is therefore
// usable without a null test.
XFontStruct* BgLoadXFontNamed(const char* name) {
    static std::map<std::string, XFontStruct*> loaded;
    const auto found = loaded.find(name);
    if (found != loaded.end())
        return found->second;
    Display* display = fontDisplay();
    XFontStruct* font = display != nullptr ? XLoadQueryFont(display, name) : nullptr;
    if (font == nullptr) {
        std::fprintf(stderr, "Font not found: %s\n", name);
        std::fputs("No font found for GL\n", stderr);
        std::exit(1);
    }
    loaded[name] = font;
    return font;
}

XFontStruct* BgLoadXFont() {
    return BgLoadXFontNamed(kXFontNames[BgCurrentFontSizeIndex()]);
}

int xFontAscent() {
    return BgLoadXFont()->ascent;
}

int xFontMaxAscent() {
    return BgCurrentFontSizeIndex() == 0 ? xFontAscent() - 2 : xFontAscent();
}

int xFontDescent() {
    return BgLoadXFont()->descent;
}

int xFontLineHeight() {
    const XFontStruct* font = BgLoadXFont();
    return font->ascent + font->descent;
}

int xFontStringWidth(const char* text) {
    if (text == nullptr)
        return 0;
    XFontStruct* font = BgLoadXFont();
    const std::vector<unsigned char> bytes = withGlyphs(font, text);
    return XTextWidth(font, reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
}

void xFontDrawString(const char* text) {
    GLXContext context = glXGetCurrentContext();
    if (text == nullptr || context == nullptr)
        return;
    XFontStruct* font = BgLoadXFont();
    const unsigned first = font->min_char_or_byte2;
    // Text is sent as single bytes, so glyphs above code 255 could not be reached.
    const unsigned last = font->max_char_or_byte2 < 255 ? font->max_char_or_byte2 : 255;
    const int sizeIndex = BgCurrentFontSizeIndex();
    const XFontLists* lists = nullptr;
    for (const XFontLists& entry : xFontLists()) {
        if (entry.context == context && entry.sizeIndex == sizeIndex)
            lists = &entry;
    }
    if (lists == nullptr) {
        // Names are reserved from code 0 although the lists below first stay empty. For codes 32
        // to 255 that is 256 names, with 224 glyphs stored from base + 32.
        const GLsizei count = static_cast<GLsizei>(last + 1);
        const GLuint base = glGenLists(count);
        if (base == 0) {
            std::fputs("Out of display lists for GL font\n", stderr);
            std::abort();
        }
        glXUseXFont(font->fid, static_cast<int>(first), static_cast<int>(last - first + 1),
                    static_cast<int>(base + first));
        xFontLists().push_back({context, sizeIndex, base, count});
        lists = &xFontLists().back();
    }
    const std::vector<unsigned char> bytes = withGlyphs(font, text);
    // The list base is GL state shared with other callers, so it is saved here and restored after
    // the text.
    glPushAttrib(GL_LIST_BIT);
    glListBase(lists->base);
    glCallLists(static_cast<GLsizei>(bytes.size()), GL_UNSIGNED_BYTE, bytes.data());
    glPopAttrib();
}

void BgDropXFontLists(GLXContext context) {
    BgForgetContextEntries(xFontLists(), context,
                           [](const XFontLists& lists) { glDeleteLists(lists.base, lists.count); });
}
