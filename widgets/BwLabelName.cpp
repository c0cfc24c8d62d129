// BwLabelName: widget names derived from the labels users see, and "&" mnemonics in labels.
#include "widgets/BwLabelName.h"

#include <string>

namespace {

// Turns labels into widget names in one pass over the characters, and cuts the mnemonic marker out
// of labels. The character tests cover ASCII only and depend on no locale.
constexpr char kMnemonicMarker = '&';

// Character classes of the C locale, so names do not change with the user's locale.
bool isGraphic(char c) { return c > ' ' && c < 127; }
bool isAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isPunctuation(char c) { return isGraphic(c) && !isAlnum(c); }
bool isBlank(char c) { return c == ' ' || c == '\t'; }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

BtStr BwLabelToName(const char* label) {
    std::string name;
    if (label == nullptr) {
        return "";
    }
    bool afterBlank = false;
    for (const char* p = label; *p != '\0'; ++p) {
        // Punctuation counts as a blank, so it also starts a new word: "Save &As..." gives
        // "saveAs".
        char c = isPunctuation(*p) ? ' ' : *p;
        if (afterBlank && !isBlank(c)) {
            c = upper(c);
        }
        afterBlank = isBlank(c);
        // This tests the place in the label, not in the name: in " Open" the blank is what gets
        // lower-cased, and the name is "Open".
        if (p == label) {
            c = lower(c);
        }
        if (isGraphic(c)) {
            name += c;
        }
    }
    return name.c_str();
}

BtStr BwLabelToName(const BtStr& label) { return BwLabelToName(label.cStr()); }

BwLabelPair BwSplitMnemonic(const BtStr& label) {
    BwLabelPair pair;
    pair.text = label;
    int marker = 0;
    if (label.isNull() || !label.findChar(kMnemonicMarker, &marker)) {
        return pair;
    }
    pair.text.remove(marker, 1);
    // The mnemonic is read from label, where marker still fits; pair.text has already shifted by
    // one.
    if (marker + 1 < label.length()) {
        pair.mnemonic = label.substr(marker + 1, 1);
    }
    return pair;
}
