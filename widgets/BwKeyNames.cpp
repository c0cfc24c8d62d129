// BwKeyNames: the names keys are shown to users by and read back from, and the translation text
// hot keys are written in.
#include "widgets/BwKeyNames.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// One table ties keysyms to names in both directions: rows turn a keysym into its display or X
// name, and searches over the same rows turn a name back into its keysym. The letters A to Z have
// no rows and are handled by code beside the lookups. Translation text is handled apart from the
// table, with keysym names there resolved by Xlib itself.
struct KeyRow {
    KeySym keysym;
    // Null: the X name serves as display name.
    const char* displayName;
};

// Row order matters to name searches, which take the first match: XK_Tab and XK_ISO_Left_Tab both
// display as "Tab", and reading "Tab" back gives XK_Tab because its row comes first. The array
// length is kBwKeyNameCount, so adding or removing a row means changing that constant too; too few
// rows would leave zero-filled ones at the end.
const KeyRow kKeyRows[kBwKeyNameCount] = {
    {XK_KP_Begin, "Keypad Begin"}, {XK_KP_End, "Keypad End"}, {XK_KP_Home, "Keypad Home"},
    {XK_KP_Enter, "Keypad Enter"}, {XK_KP_Add, "Keypad +"}, {XK_KP_Subtract, "Keypad -"},
    {XK_KP_Multiply, "Keypad *"}, {XK_KP_Divide, "Keypad /"}, {XK_KP_Left, "Keypad Left"},
    {XK_KP_Right, "Keypad Right"}, {XK_KP_Up, "Keypad Up"}, {XK_KP_Down, "Keypad Down"},
    {XK_KP_Page_Up, "Keypad Page Up"}, {XK_KP_Page_Down, "Keypad Page Down"}, {XK_KP_Insert, "Keypad Insert"},
    {XK_KP_Delete, "Keypad Delete"}, {XK_KP_Decimal, "Keypad ."}, {XK_KP_0, "Keypad 0"}, {XK_KP_1, "Keypad 1"},
    {XK_KP_2, "Keypad 2"}, {XK_KP_3, "Keypad 3"}, {XK_KP_4, "Keypad 4"}, {XK_KP_5, "Keypad 5"},
    {XK_KP_6, "Keypad 6"}, {XK_KP_7, "Keypad 7"}, {XK_KP_8, "Keypad 8"}, {XK_KP_9, "Keypad 9"},
    {XK_space, "Space"}, {XK_Caps_Lock, "Caps Lock"}, {XK_BackSpace, "Backspace"}, {XK_Page_Up, "Page Up"},
    {XK_Page_Down, "Page Down"}, {XK_Num_Lock, "Num Lock"}, {XK_Scroll_Lock, "Scroll Lock"}, {XK_equal, "="},
    {XK_plus, "+"}, {XK_comma, ","}, {XK_period, "."}, {XK_slash, "/"}, {XK_question, "?"}, {XK_minus, "-"},
    {XK_semicolon, ";"}, {XK_colon, ":"}, {XK_less, "<"}, {XK_greater, ">"}, {XK_asciitilde, "~"},
    {XK_bar, "|"}, {XK_braceleft, "{"}, {XK_braceright, "}"}, {XK_bracketleft, "["}, {XK_bracketright, "]"},
    {XK_backslash, "\\"}, {XK_apostrophe, "'"}, {XK_grave, "`"}, {XK_exclam, "!"}, {XK_ampersand, "&"},
    {XK_numbersign, "#"}, {XK_dollar, "$"}, {XK_percent, "%"}, {XK_at, "@"}, {XK_asciicircum, "^"},
    {XK_asterisk, "*"}, {XK_parenleft, "("}, {XK_parenright, ")"}, {XK_underscore, "_"}, {XK_quotedbl, "\""},
    {XK_Shift_L, "Left Shift"}, {XK_Shift_R, "Right Shift"}, {XK_Control_L, "Left Control"},
    {XK_Control_R, "Right Control"}, {XK_Meta_L, "Left Meta"}, {XK_Meta_R, "Right Meta"},
    {XK_Alt_L, "Left Alt"}, {XK_Alt_R, "Right Alt"}, {XK_Left, nullptr}, {XK_Right, nullptr},
    {XK_Up, nullptr}, {XK_Down, nullptr}, {XK_Tab, nullptr}, {XK_ISO_Left_Tab, "Tab"}, {XK_Return, nullptr},
    {XK_Escape, nullptr}, {XK_Home, nullptr}, {XK_Delete, nullptr}, {XK_End, nullptr}, {XK_Insert, nullptr},
    {XK_Menu, nullptr}, {XK_F1, nullptr}, {XK_F2, nullptr}, {XK_F3, nullptr}, {XK_F4, nullptr},
    {XK_F5, nullptr}, {XK_F6, nullptr}, {XK_F7, nullptr}, {XK_F8, nullptr}, {XK_F9, nullptr},
    {XK_F10, nullptr}, {XK_F11, nullptr}, {XK_F12, nullptr}, {XK_0, nullptr}, {XK_1, nullptr},
    {XK_2, nullptr}, {XK_3, nullptr}, {XK_4, nullptr}, {XK_5, nullptr}, {XK_6, nullptr}, {XK_7, nullptr},
    {XK_8, nullptr}, {XK_9, nullptr}, {XK_Print, nullptr}, {XK_Pause, nullptr}, {XK_Execute, nullptr},
    {XK_Break, nullptr}, {XK_Super_L, "Left Super"}, {XK_Super_R, "Right Super"},
};

// The Hyper keys are listed here but have no row in the table, so even where modifiers are allowed
// they get a hexadecimal name.
const KeySym kModifierKeys[] = {XK_Shift_L, XK_Shift_R, XK_Control_L, XK_Control_R, XK_Meta_L,
                                XK_Meta_R,  XK_Alt_L,   XK_Alt_R,     XK_Hyper_L,   XK_Hyper_R};

// The prefix every translation's key part starts with.
constexpr int kKeyPrefixLength = 5;

// Xlib returns null for a keysym it has no name for; the empty string keeps callers from comparing
// against or copying null.
const char* xName(const KeyRow& row) {
    const char* name = XKeysymToString(row.keysym);
    return name != nullptr ? name : "";
}

const char* displayName(const KeyRow& row) { return row.displayName != nullptr ? row.displayName : xName(row); }

// The result points into the constant table, so it stays valid for the whole run; null means the
// keysym has no row.
const KeyRow* rowOf(KeySym keysym) {
    for (const KeyRow& row : kKeyRows) {
        if (row.keysym == keysym)
            return &row;
    }
    return nullptr;
}

// Two ranges are needed because punctuation such as XK_bracketleft (0x5b) lies between XK_Z (0x5a)
// and XK_a (0x61).
bool isLetterKeysym(KeySym keysym) {
    return (keysym >= XK_A && keysym <= XK_Z) || (keysym >= XK_a && keysym <= XK_z);
}

// Takes letter keysyms only: their values equal the ASCII codes, so XK_q (0x71) becomes "Q".
BtStr upperLetter(KeySym keysym) {
    const char letter[2] = {static_cast<char>(toupper(static_cast<int>(keysym))), '\0'};
    return BtStr(letter);
}

// The nameOf function chooses which spelling is matched, so display and X names share one search.
// Returns 1 when found; on 0 the caller's keysym is left untouched.
int findBy(const BtStr& name, KeySym* keysym, const char* (*nameOf)(const KeyRow&)) {
    if (name.isNull())
        return 0;
    for (const KeyRow& row : kKeyRows) {
        if (name == nameOf(row)) {
            *keysym = row.keysym;
            return 1;
        }
    }
    // Letters keep their case here: "a" gives XK_a and "A" gives XK_A. Single digits and
    // punctuation are found only through the table.
    if (name.length() == 1 && isalpha(static_cast<unsigned char>(name.cStr()[0]))) {
        *keysym = static_cast<unsigned char>(name.cStr()[0]);
        return 1;
    }
    return 0;
}

// The word is a slice of a longer text without its own terminator, so the lengths are compared
// first; that also stops "Sh" from matching "Shift". Matching is case-sensitive, and an unknown
// word adds no modifier bits.
int modifierOfWord(const char* word, size_t length) {
    const struct {
        const char* word;
        int mask;
    } words[] = {{"Ctrl", ControlMask}, {"c", ControlMask}, {"Shift", ShiftMask}, {"s", ShiftMask},
                 {"Alt", Mod1Mask},     {"Meta", Mod1Mask},  {"a", Mod1Mask}};
    for (const auto& w : words) {
        if (strlen(w.word) == length && strncmp(w.word, word, length) == 0)
            return w.mask;
    }
    return 0;
}

} // namespace

// For "Ctrl Shift<Key>F9" the loop collects ControlMask and ShiftMask and stops at "<", five
// characters are skipped, and "F9" is looked up.
void BwParseKeyTranslation(const char* text, KeySym* keysym, int* modifiers) {
    *modifiers = 0;
    const char* p = text != nullptr ? text : "";
    for (;;) {
        while (*p != '\0' && isspace(static_cast<unsigned char>(*p)))
            ++p;
        if (*p == '\0' || *p == '<')
            break;
        // A word starts at a character that is neither space, "<" nor the end, so each pass moves
        // forward and the loop ends.
        const char* word = p;
        while (*p != '\0' && *p != ' ' && *p != '<')
            ++p;
        *modifiers |= modifierOfWord(word, static_cast<size_t>(p - word));
    }
    // Steps over "<Key>", stopping early at the end of a shorter text so the pointer cannot run
    // past it.
    for (int i = 0; i < kKeyPrefixLength && *p != '\0'; ++i)
        ++p;
    // Xlib knows this key as "Escape" only, so the short form is mapped before the lookup.
    const char* name = strcmp(p, "Esc") == 0 ? "Escape" : p;
    *keysym = XStringToKeysym(name);
    // An unknown or missing key name yields keysym 0, while the modifiers already read stay set.
    if (*keysym == NoSymbol) {
        *keysym = 0;
        fprintf(stderr, "Unknown keysym string: %s\n", name);
    }
}

BtStr BwAcceleratorToTranslation(const char* text) {
    static const char* const kPlainKeys[] = {"Up", "Down", "Left", "Right", "Home", "End", "Tab",
                                             "F8", "F9",   "F10",  "F11",   "F12"};
    const BtStr accelerator(text);
    // This test must precede the one for "Ctrl+", which would also match and leave "Shift+" in the
    // key part. Index 11 is just past "Ctrl+Shift+", so "Ctrl+Shift+F9" gives "Ctrl Shift<Key>F9".
    if (accelerator.comparePrefix("Ctrl+Shift") == 0)
        return BtStr("Ctrl Shift<Key>") + accelerator.fromIndex(11);
    if (accelerator.comparePrefix("Ctrl+") == 0)
        return BtStr("Ctrl<Key>") + accelerator.fromIndex(5);
    // Without a modifier, just single characters, the listed keys and "Space" are accepted; the
    // key after a Ctrl prefix is not checked.
    bool plain = accelerator.length() == 1;
    for (const char* key : kPlainKeys)
        plain = plain || accelerator == key;
    if (plain)
        return BtStr("<Key>") + accelerator;
    // X names are case-sensitive and this one is lower case.
    if (accelerator == "Space")
        return BtStr("<Key>space");
    fprintf(stderr, "Unable to handle shortcut %s\n", text);
    return BtStr();
}

// With modifiersAllowed false, passing a modifier key is a programming error that ends the
// process. Keys without a row or letter name come back as bare hexadecimal digits, such as "ffed"
// for XK_Hyper_L.
BtStr BwKeyDisplayName(KeySym keysym, bool modifiersAllowed) {
    if (!modifiersAllowed) {
        for (KeySym modifier : kModifierKeys) {
            if (keysym == modifier) {
                fputs("Unexpected modifier.\n", stderr);
                fflush(stderr);
                abort();
            }
        }
    }
    if (const KeyRow* row = rowOf(keysym))
        return BtStr(displayName(*row));
    if (isLetterKeysym(keysym))
        return upperLetter(keysym);
    fprintf(stderr, "unhandled keysym 0x%lx\n", static_cast<unsigned long>(keysym));
    BtStr digits;
    digits.format("%lx", static_cast<unsigned long>(keysym));
    return digits;
}

// Unlike the display name, an unknown keysym gives an empty result without a message.
BtStr BwKeyDetailName(KeySym keysym) {
    if (const KeyRow* row = rowOf(keysym))
        return BtStr(xName(*row));
    if (isLetterKeysym(keysym))
        return upperLetter(keysym);
    return BtStr();
}

int BwKeysymFromDisplayName(const BtStr& name, KeySym* keysym) { return findBy(name, keysym, displayName); }

int BwKeysymFromXName(const BtStr& name, KeySym* keysym) { return findBy(name, keysym, xName); }

// Entry i belongs to table row i; letters are absent and "Tab" appears twice.
BtDArray<BtStr> BwKeyDisplayNames() {
    BtDArray<BtStr> names;
    names.resize(kBwKeyNameCount);
    for (int i = 0; i < kBwKeyNameCount; ++i)
        names[i] = displayName(kKeyRows[i]);
    return names;
}

// Stricter than the name lookups: a single letter must be upper case, as display names show it, so
// "a" is refused though it can be looked up.
int BwIsValidKeyName(const BtStr& name) {
    if (name.isNull())
        return 0;
    if (name.length() == 1 && name.cStr()[0] >= 'A' && name.cStr()[0] <= 'Z')
        return 1;
    for (const KeyRow& row : kKeyRows) {
        if (name == displayName(row))
            return 1;
    }
    return 0;
}

// Both alphabets are contiguous, so XK_q (0x71) maps to 0x71 - 0x61 + 0x41 = 0x51, XK_Q. Other
// keysyms, accented letters included, pass through unchanged.
KeySym BwToUpperKeysym(KeySym keysym) {
    if (keysym >= XK_a && keysym <= XK_z)
        return keysym - XK_a + XK_A;
    return keysym;
}

// XLookupString applies the event's Shift and Lock state, so Shift with the A key gives XK_A, not
// XK_a. The characters it writes are discarded.
KeySym BwEventKeysym(XKeyEvent* event) {
    char text[8];
    KeySym keysym = NoSymbol;
    XLookupString(event, text, sizeof text, &keysym, nullptr);
    return keysym;
}
