// BgWindowFont: the text operations of the GL window, drawn with the built-in fonts through
// display lists kept per GL context.
#pragma once

#include "graphics/BgGLXTypes.h"

class BtFont;

/// The window font: Liberation Mono at floor(font scale x kBgFontSizes[font size index] + 0.5)
/// points (a size of 0 or less becomes 1), bold above 23 points, regular otherwise; monochrome
/// glyphs, or grey ones for the textured operations. Null when it cannot be created: the
/// messages of the attempt are taken off the process-wide status again.
BtFont* BgWindowFont(bool monochrome);

/// Draws UTF-8 text at the current raster position with the monochrome window font's glyph
/// bitmaps, a character without a glyph (BtFont::glyphCodes) as a space. The glyph lists are
/// made once per (GL context, font size index, font scale). Nothing is drawn without a current context or a font; running
/// out of display-list names writes "Out of display lists for GL font" and aborts.
void BgWindowDrawString(const char* text);
/// Ascent plus descent of the window font; 0 without a font.
int BgWindowLineHeight();
/// BtFont::stringWidth of the window font; 0 without a font.
int BgWindowStringWidth(const char* text);
int BgWindowAscent();
/// The same value as BgWindowAscent.
int BgWindowMaxAscent();
int BgWindowDescent();

/// BgWindowDrawString with the grey window font drawn as blended textured quads from the
/// remembered raster position (BgRasterPos2 or BgRasterPos3), in the current colour.
void BgWindowDrawStringTextured(const char* text);
int BgWindowTexturedLineHeight();
int BgWindowTexturedStringWidth(const char* text);
int BgWindowTexturedAscent();
int BgWindowTexturedMaxAscent();
int BgWindowTexturedDescent();

/// Installs the six monochrome operations as the text hooks of the GL layer.
void BgInstallWindowTextHooks();

/// Forgets the glyph lists recorded for a context that is being destroyed, deleting them (and
/// their textures) when that context is current.
void BgDropGlyphLists(GLXContext context);
/// True when glyph lists are recorded for the context.
bool BgHasGlyphLists(GLXContext context);
