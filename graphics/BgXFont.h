// BgXFont: text in GL drawn with the X core Helvetica fonts, one per font size index.
#pragma once

#include "graphics/BgGLXTypes.h"

// Xlib's macros break headers included after it: include this header last.
#include <X11/Xlib.h>

/// The X core font of the font size index (Helvetica at 12 to 64 points), loaded on the GLX
/// display on first use and kept. A font that cannot be loaded writes "Font not found: <name>"
/// and "No font found for GL" to the error stream and ends the process with status 1.
XFontStruct* BgLoadXFont();
/// BgLoadXFont for a font name: the font, loaded and kept per name, or the same ending.
XFontStruct* BgLoadXFontNamed(const char* name);

/// The X font name of a font size index 0 to 6.
const char* BgXFontName(int sizeIndex);

int xFontAscent();
/// The ascent minus 2 at font size index 0, the ascent otherwise.
int xFontMaxAscent();
int xFontDescent();
/// Ascent plus descent.
int xFontLineHeight();
/// XTextWidth of the UTF-8 text as Latin-1 codes (BtFont::glyphCodes), a character the font has
/// no glyph for counted as a space; 0 for null.
int xFontStringWidth(const char* text);
/// Draws text at the current raster position through display lists made with glXUseXFont, once
/// per (GL context, font size index); the text is read as xFontStringWidth reads it, a character
/// the font has no glyph for drawn as a space.
/// Nothing is drawn without a current context.
void xFontDrawString(const char* text);

/// Forgets the X-font lists recorded for a context that is being destroyed, deleting them when
/// that context is current.
void BgDropXFontLists(GLXContext context);
