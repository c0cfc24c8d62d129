// BtEmbeddedFonts: the Liberation Sans and Mono fonts built into the program as data.
#include "graphics/BtEmbeddedFonts.h"

#include "graphics/BtUUDecode.h"

bool BtEmbeddedFontData(std::vector<unsigned char>& out, int style, bool monospaced) {
    out.clear();
    const char* const* table = BtEmbeddedFontTable(style, monospaced);
    if (table == nullptr)
        return false;
    BtUUDecode(out, table);
    return true;
}
