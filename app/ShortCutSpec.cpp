// ShortCutSpec: the reader of the short-cut texts that menu entries take their accelerators from.
#include "app/ShortCutSpec.h"

#include <cstring>
#include <iostream>

#include "toolkit/BtDArray.h"
#include "widgets/BwKeyNames.h"
#include "widgets/BwShortCutFile.h"
#include "widgets/BwShortCutTexts.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

namespace {

// Splits the text at each "+", matches every part but the last against the modifier table and
// resolves the last to a keysym. The same table turns the collected bits back into words, so its
// order fixes the order shown. Each failure returns through one helper, before the caller's spec
// is written.
struct Modifier {
    const char* word;
    int bit;
};

constexpr Modifier kModifiers[] = {
    {"Shift", kBwShiftModifier},
    {"Ctrl", kBwControlModifier},
    {"Alt", kBwAltModifier},
};

bool fail(const char* text, const BtStr& reason) {
    std::cerr << "Unable to parse " << text << "\n  error_message: " << reason.cStr() << "\n";
    return false;
}

}  // namespace

bool parseShortCutSpec(const char* text, ShortCutSpec* spec) {
    BtDArray<BtStr> parts;
    const char* start = text;
    // The terminating NUL closes a part too, so parts is never empty and the last index below is
    // valid; "Ctrl++" gives "Ctrl", "" and "", and fails as an invalid modifier.
    for (const char* c = text;; ++c) {
        if (*c == '+' || *c == '\0') {
            parts.append(BtStr(start, static_cast<int>(c - start)));
            if (*c == '\0') {
                break;
            }
            start = c + 1;
        }
    }
    int modifiers = 0;
    for (int i = 0; i + 1 < parts.size; ++i) {
        const Modifier* found = nullptr;
        for (const Modifier& modifier : kModifiers) {
            if (std::strcmp(parts[i].cStr(), modifier.word) == 0) {
                found = &modifier;
            }
        }
        if (found == nullptr) {
            return fail(text, "Invalid modifier");
        }
        // The bits gathered so far reveal a repeat, as in "Ctrl+Ctrl+A".
        if ((modifiers & found->bit) != 0) {
            return fail(text, "Duplicate modifier");
        }
        modifiers |= found->bit;
    }
    const BtStr& key = parts[parts.size - 1];
    KeySym keysym = NoSymbol;
    if (!BwIsValidKeyName(key) || !BwKeysymFromDisplayName(key, &keysym)) {
        return fail(text, BtStr("Invalid key: ") + key);
    }
    BtStr shown("");
    // Walks the table, not the parts: "Ctrl+Shift+A" is shown as "Shift+Ctrl+A".
    for (const Modifier& modifier : kModifiers) {
        if ((modifiers & modifier.bit) != 0) {
            shown.append(modifier.word);
            shown.append("+");
        }
    }
    shown.append(key.cStr());
    spec->acceleratorText = shown;
    spec->translation = BwKeyTranslation(modifiers, keysym);
    return true;
}
