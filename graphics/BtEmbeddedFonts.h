// BtEmbeddedFonts: the Liberation Sans and Mono fonts built into the program as data.
#pragma once

#include <vector>

/// The uuencoded TrueType file of a style (0 regular, 1 bold, 2 italic, 3 bold italic) of
/// Liberation Mono (monospaced) or Liberation Sans: a null-terminated array of lines, the "begin"
/// line first, then the data lines, a line of the grave accent and "end". Null for another style.
const char* const* BtEmbeddedFontTable(int style, bool monospaced);

/// Replaces out by the decoded TrueType file of the style; false, with out empty, for a style
/// without a table.
bool BtEmbeddedFontData(std::vector<unsigned char>& out, int style, bool monospaced);
