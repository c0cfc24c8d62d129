// BgWindowFont: the text operations of the GL window, drawn with the built-in fonts through
// display lists kept per GL context.
#include "graphics/BgWindowFont.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "graphics/BgContextLists.h"
#include "graphics/BgFontSizes.h"
#include "graphics/BgGLError.h"
#include "graphics/BgMatrix.h"
#include "graphics/BgPrimitives.h"
#include "graphics/BgText.h"
#include "graphics/BtFont.h"
#include "toolkit/BtExceptionHandler.h"

#include "graphics/BgGLHeaders.h"

namespace {

// List names reserved per entry: one per glyph code from 0, so that code c is base + c.
constexpr int kListNames = BtFont::kLastCode + 1;
// Pixel size from which BgWindowFont asks for style 1 instead of 0.
constexpr int kBoldFromSize = 24;

// The display lists of one (context, size index, scale), bitmap or textured.
struct GlyphLists {
    // The context, size index, scale and textured flag together form the lookup key in
    // currentLists.
    GLXContext context;
    int sizeIndex;
    float scale;
    bool textured;
    // The cache keeps it for the run.
    const BtFont* font;
    // First of kListNames consecutive names. Only those from BtFont::kFirstCode on are filled, so
    // callLists must not be given a code without a glyph.
    GLuint base;
    // One texture per glyph in a textured entry; empty in a bitmap entry, which BgDropGlyphLists
    // relies on.
    std::vector<GLuint> textures;
};

std::vector<GlyphLists>& glyphLists() {
    static std::vector<GlyphLists> lists;
    return lists;
}

[[noreturn]] void outOfListNames() {
    std::fputs("Out of display lists for GL font\n", stderr);
    BgCheckGLError("Error converting string to bitmap font");
    std::abort();
}

// The lists of the current context for the current size, made on first use; null without a
// current context or a font.
const GlyphLists* currentLists(bool textured) {
    // Display lists belong to a context, so the same size is built again for each context that
    // draws with it. The returned pointer leads into the vector and holds only until an entry is
    // added or dropped; callers use it at once and do not store it.
    GLXContext context = glXGetCurrentContext();
    if (context == nullptr)
        return nullptr;
    const int sizeIndex = BgFontSizeIndex();
    const float scale = BgFontScale();
    for (const GlyphLists& lists : glyphLists()) {
        // The scale is compared exactly, so each distinct value gets its own set of lists, kept
        // until its context is dropped.
        if (lists.context == context && lists.sizeIndex == sizeIndex && lists.scale == scale &&
            lists.textured == textured)
            return &lists;
    }
    // Bitmap lists take the monochrome font, textured lists the other one.
    BtFont* font = BgWindowFont(!textured);
    if (font == nullptr)
        return nullptr;
    BgCheckGLError("Before creating bitmap font display lists");
    GlyphLists lists = {context, sizeIndex, scale, textured, font, 0, {}};
    if (textured) {
        lists.textures.resize(BtFont::kGlyphCount);
        glGenTextures(BtFont::kGlyphCount, lists.textures.data());
    }
    // glGenLists gives 0 when it cannot reserve the whole consecutive range; there is no fallback
    // to fewer names.
    lists.base = glGenLists(kListNames);
    if (lists.base == 0)
        outOfListNames();
    if (textured)
        font->makeTextureLists(BtFont::kFirstCode, BtFont::kGlyphCount, lists.base + BtFont::kFirstCode,
                               lists.textures.data());
    else
        font->makeDisplayLists(BtFont::kFirstCode, BtFont::kGlyphCount, lists.base + BtFont::kFirstCode);
    // Stored only once the lists are built, so a lookup cannot find an entry whose base is still
    // 0.
    glyphLists().push_back(std::move(lists));
    return &glyphLists().back();
}

// The glyph codes of the text, with every code that has no glyph turned into a space.
std::vector<unsigned char> listIndexes(const BtFont& font, const char* text) {
    std::vector<unsigned char> codes = BtFont::glyphCodes(text);
    for (unsigned char& code : codes) {
        // A code without a glyph would call an empty list and not move on; a space keeps a gap in
        // its place.
        if (font.glyph(code) == nullptr)
            code = ' ';
    }
    return codes;
}

void callLists(const GlyphLists& lists, const char* text) {
    const std::vector<unsigned char> bytes = listIndexes(*lists.font, text);
    // GL adds the list base to each byte: 'A' (65) calls list base + 65. The base is GL state, so
    // both callers save GL_LIST_BIT around this call.
    glListBase(lists.base);
    glCallLists(static_cast<GLsizei>(bytes.size()), GL_UNSIGNED_BYTE, bytes.data());
}

int lineHeight(bool monochrome) {
    const BtFont* font = BgWindowFont(monochrome);
    return font != nullptr ? font->ascent + font->descent : 0;
}

int stringWidth(bool monochrome, const char* text) {
    const BtFont* font = BgWindowFont(monochrome);
    return font != nullptr ? font->stringWidth(text) : 0;
}

int ascent(bool monochrome) {
    const BtFont* font = BgWindowFont(monochrome);
    return font != nullptr ? font->ascent : 0;
}

int descent(bool monochrome) {
    const BtFont* font = BgWindowFont(monochrome);
    return font != nullptr ? font->descent : 0;
}

}  // namespace

BtFont* BgWindowFont(bool monochrome) {
    // Adding 0.5 before floor rounds to the nearest pixel: a table size of 18 at scale 1.5 gives
    // 27 and style 1, while 12 at scale 1.7 gives 20.4, so 20 and style 0.
    int size = static_cast<int>(std::floor(BgFontScale() * kBgFontSizes[BgCurrentFontSizeIndex()] + 0.5f));
    int style = size >= kBoldFromSize ? 1 : 0;
    // A scale of 0 or below would ask for a font without height; the smallest plain size stands
    // in.
    if (size <= 0) {
        size = 1;
        style = 0;
    }
    if (BtFont* font = BtFontCache::find(monochrome, style, size, true))
        return font;
    // A failed load may add errors to the global handler. Putting the saved state back turns a
    // missing font into a plain null, which the measuring functions answer with 0 and the drawing
    // functions with no output.
    const BtExceptionHandler before(BtGlobalExceptionHandler);
    BtFont* font = BtFontCache::get(monochrome, style, size, true);
    if (font == nullptr)
        BtGlobalExceptionHandler = before;
    return font;
}

void BgWindowDrawString(const char* text) {
    if (text == nullptr)
        return;
    const GlyphLists* lists = currentLists(false);
    if (lists == nullptr)
        return;
    glPushAttrib(GL_LIST_BIT);
    callLists(*lists, text);
    glPopAttrib();
}

int BgWindowLineHeight() {
    return lineHeight(true);
}

int BgWindowStringWidth(const char* text) {
    return stringWidth(true, text);
}

int BgWindowAscent() {
    return ascent(true);
}

// The bitmap font has no separate maximum, so this equals BgWindowAscent.
int BgWindowMaxAscent() {
    return ascent(true);
}

int BgWindowDescent() {
    return descent(true);
}

void BgWindowDrawStringTextured(const char* text) {
    if (text == nullptr)
        return;
    const GlyphLists* lists = currentLists(true);
    if (lists == nullptr)
        return;
    // The matrix is pushed before the attributes and popped after them: GL_TRANSFORM_BIT brings
    // back the matrix mode first, so the pop acts on the stack that was pushed.
    BgPushMatrix();
    glPushAttrib(GL_LIST_BIT | GL_ENABLE_BIT | GL_TRANSFORM_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    float x, y, z;
    BgGetRasterPos(&x, &y, &z);
    // Textured glyphs do not follow GL's raster position, so the remembered one, still in
    // untransformed coordinates, becomes a translation of the current matrix.
    glTranslatef(x, y, z);
    callLists(*lists, text);
    glPopAttrib();
    BgPopMatrix();
}

int BgWindowTexturedLineHeight() {
    return lineHeight(false);
}

int BgWindowTexturedStringWidth(const char* text) {
    return stringWidth(false, text);
}

int BgWindowTexturedAscent() {
    return ascent(false);
}

int BgWindowTexturedMaxAscent() {
    return ascent(false);
}

int BgWindowTexturedDescent() {
    return descent(false);
}

void BgInstallWindowTextHooks() {
    // Installs the bitmap set; the textured functions have to be called by name. Drawing and
    // measuring must come from the same set, since the two use different fonts.
    BgSetTextHooks(&BgWindowDrawString, &BgWindowLineHeight, &BgWindowStringWidth,
                   &BgWindowAscent, &BgWindowMaxAscent, &BgWindowDescent);
}

void BgDropGlyphLists(GLXContext context) {
    BgForgetContextEntries(glyphLists(), context, [](const GlyphLists& lists) {
        // Frees the whole reserved range, including the names below the first glyph code. The font
        // is left alone because the cache owns it.
        glDeleteLists(lists.base, kListNames);
        if (!lists.textures.empty())
            glDeleteTextures(static_cast<GLsizei>(lists.textures.size()), lists.textures.data());
    });
}

bool BgHasGlyphLists(GLXContext context) {
    for (const GlyphLists& lists : glyphLists()) {
        if (lists.context == context)
            return true;
    }
    return false;
}
