// BwShortCutTexts: the translation, accelerator and list texts of short cuts.
#include "widgets/BwShortCutTexts.h"

#include <cstdlib>
#include <iostream>

#include "widgets/BwShortCutFile.h"
// X headers last (see widgets/BwX11.h).
#include "widgets/BwKeyNames.h"
#include "widgets/BwX11.h"

namespace {

// Width of the name column of a list text.
constexpr int kListNameColumns = 52;

// One modifier bit and the word shown for it.
struct ModifierWord {
    int bit;
    const char* word;
};

// The order here is the order of the words in every text. The word for control is "Ctrl", while
// short-cut files use "Control", so these words do not serve for the file.
constexpr ModifierWord kModifierWords[] = {
    {kBwShiftModifier, "Shift"},
    {kBwControlModifier, "Ctrl"},
    {kBwAltModifier, "Alt"},
};

// The words of the modifiers in order, separator between them; "" without modifiers.
BtStr modifierWords(int modifiers, const char* separator) {
    BtStr words("");
    for (const ModifierWord& modifier : kModifierWords) {
        if ((modifiers & modifier.bit) == 0) {
            continue;
        }
        // The separator goes before every word but the first: modifiers 5 (1 + 4) with "+" gives
        // "Shift", then "Shift+Ctrl".
        if (words.length() > 0) {
            words.append(separator);
        }
        words.append(modifier.word);
    }
    return words;
}

}  // namespace

BtStr BwKeyTranslation(int modifiers, unsigned long keysym) {
    const BtStr detail = BwKeyDetailName(keysym);
    if (detail.isNull()) {
        std::cerr << "Unable to convert keysym to detail.\n";
        std::abort();
    }
    BtStr text = modifierWords(modifiers, " ");
    if (text.length() == 0) {
        // In Xt translations "None" demands that no modifier is down; with nothing before "<Key>"
        // any modifiers would match.
        text = "None";
    }
    return text + "<Key>" + detail;
}

// Does not look at noKey, so callers must test it first; a cleared function would otherwise show
// its leftover keysym.
BtStr BwAcceleratorText(const BwWidgetShortCut& shortCut) {
    BtStr text = modifierWords(shortCut.modifiers, "+");
    if (text.length() > 0) {
        text.append("+");
    }
    return text + BwKeyDisplayName(shortCut.keysym, false);
}

BtStr BwShortCutListText(const BwWidgetShortCut& shortCut) {
    // A keyless name is returned whole, without padding or cutting; a null name becomes the empty
    // text.
    if (shortCut.noKey) {
        return shortCut.function.isNull() ? BtStr("") : shortCut.function;
    }
    BtStr text("");
    text.appendPadded(shortCut.function.cStr(), kListNameColumns);
    return text + BwAcceleratorText(shortCut);
}

// Check a keysym here before giving it to BwKeyTranslation, which aborts when there is no detail
// name; true implies that there is one.
bool BwIsShortCutKeysym(unsigned long keysym) {
    switch (keysym) {
    case XK_backslash:
    case XK_bar:
    case XK_Scroll_Lock:
    case XK_Num_Lock:
        return false;
    default:
        break;
    }
    // The ranges cover the shift, control, caps lock, meta and alt keys, which are refused even if
    // they have a detail name.
    if ((keysym >= XK_Shift_L && keysym <= XK_Caps_Lock) || (keysym >= XK_Meta_L && keysym <= XK_Alt_R)) {
        return false;
    }
    return !BwKeyDetailName(keysym).isNull();
}
