// Tests of the key-name table and of reading and writing translation texts.
#include <string>

#include <gtest/gtest.h>

#include "tests/support/XtTestApp.h"
#include "widgets/BwKeyNames.h"

TEST(BwKeyNamesTest, TranslationsGiveTheirKeysymAndModifiers) {
    // Modifiers may be spelt out or shortened to their first letters and need not be set apart
    // from "<Key>" by a space. Alt and Meta both give Mod1Mask, while None and Hyper add no bit.
    const struct {
        const char* text;
        KeySym keysym;
        int modifiers;
    } cases[] = {
        {"<Key>Left", XK_Left, 0},
        {"Ctrl<Key>S", XK_S, ControlMask},
        {"None<Key>Up", XK_Up, 0},
        {"Alt<Key>Esc", XK_Escape, Mod1Mask},
        {"  Ctrl Shift <Key>F5", XK_F5, ControlMask | ShiftMask},
        {"c s a<Key>x", XK_x, ControlMask | ShiftMask | Mod1Mask},
        {"Meta<Key>Tab", XK_Tab, Mod1Mask},
        {"Hyper<Key>space", XK_space, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The start values are ones that no case expects, so an output that is left unwritten
        // shows up as a failure.
        KeySym keysym = 1;
        int modifiers = -1;
        BwParseKeyTranslation(c.text, &keysym, &modifiers);
        EXPECT_EQ(keysym, c.keysym);
        EXPECT_EQ(modifiers, c.modifiers);
    }
}

TEST(BwKeyNamesTest, MalformedTranslationsAreReadNoFurtherThanTheirEnd) {
    // Modifiers read before the text breaks off are still reported, so "Ctrl Shift" gives both
    // bits with keysym 0. "Left" without "<Key>" is not taken as a key name, which is why the name
    // in its message is empty.
    const struct {
        const char* text;
        int modifiers;
        const char* message;
    } cases[] = {
        {"", 0, "Unknown keysym string: \n"},
        {"<", 0, "Unknown keysym string: \n"},
        {"<Ke", 0, "Unknown keysym string: \n"},
        {"Left", 0, "Unknown keysym string: \n"},
        {"Ctrl Shift", ControlMask | ShiftMask, "Unknown keysym string: \n"},
        {"Ctrl ", ControlMask, "Unknown keysym string: \n"},
        {"<Key>NoSuchKey", 0, "Unknown keysym string: NoSuchKey\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Exactly the text's bytes, so a read past its end is an overflow the sanitizer sees.
        const std::string copy(c.text);
        char* exact = new char[copy.size() + 1];
        copy.copy(exact, copy.size());
        // std::string::copy writes no terminator, so it is added by hand in the one extra byte.
        exact[copy.size()] = '\0';
        KeySym keysym = 1;
        int modifiers = -1;
        testing::internal::CaptureStderr();
        BwParseKeyTranslation(exact, &keysym, &modifiers);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
        EXPECT_EQ(keysym, 0u);
        EXPECT_EQ(modifiers, c.modifiers);
        delete[] exact;
    }
}

TEST(BwKeyNamesTest, AcceleratorTextsBecomeTranslations) {
    // All parts but the last become modifiers separated by spaces, and the last follows "<Key>":
    // "Ctrl+Shift+S" turns into "Ctrl Shift<Key>S". "Space" becomes the lower-case X name. A text
    // that is not supported gives a null string and a message, not a partial translation.
    const struct {
        const char* text;
        const char* translation;
    } cases[] = {
        {"Ctrl+Shift+S", "Ctrl Shift<Key>S"}, {"Ctrl+O", "Ctrl<Key>O"}, {"q", "<Key>q"},
        {"Left", "<Key>Left"},                {"F12", "<Key>F12"},      {"Space", "<Key>space"},
        {"F7", nullptr},                      {"Alt+X", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        testing::internal::CaptureStderr();
        const BtStr translation = BwAcceleratorToTranslation(c.text);
        const std::string errors = testing::internal::GetCapturedStderr();
        if (c.translation == nullptr) {
            EXPECT_TRUE(translation.isNull());
            EXPECT_EQ(errors, std::string("Unable to handle shortcut ") + c.text + "\n");
        } else {
            EXPECT_EQ(translation, c.translation);
            EXPECT_EQ(errors, "");
        }
    }
}

TEST(BwKeyNamesTest, DisplayNamesComeFromTheTableOrTheLetter) {
    const struct {
        KeySym keysym;
        const char* name;
    } cases[] = {
        {XK_Control_R, "Right Control"}, {XK_a, "A"},          {XK_Q, "Q"},
        {XK_KP_Add, "Keypad +"},         {XK_Left, "Left"},    {XK_ISO_Left_Tab, "Tab"},
        {XK_backslash, "\\"},            {XK_quotedbl, "\""},  {XK_F3, "F3"},
        {XK_Super_R, "Right Super"},     {XK_Caps_Lock, "Caps Lock"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Modifier keys are named only where modifiers are allowed; the lock and Super keys always.
        const bool modifier = c.keysym == XK_Control_R;
        EXPECT_EQ(BwKeyDisplayName(c.keysym, modifier), c.name);
    }
    testing::internal::CaptureStderr();
    // This keysym has no display name, so its hexadecimal value is returned as the name and the
    // problem is reported on stderr.
    EXPECT_EQ(BwKeyDisplayName(XK_eacute, true), "e9");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "unhandled keysym 0xe9\n");
    EXPECT_EQ(BwKeyDisplayName(XK_Shift_L, true), "Left Shift");
}

TEST(BwKeyNamesTest, AModifierKeyWhereNoneIsAllowedAborts) {
    // The call ends its process, so it runs in a child and the test looks at how the child died
    // and what it printed.
    for (KeySym keysym : {XK_Shift_L, XK_Control_R, XK_Alt_L, XK_Hyper_R}) {
        SCOPED_TRACE(keysym);
        EXPECT_TRUE(AbortedWith(RunInPlainChild([keysym] { BwKeyDisplayName(keysym, false); }),
                                "Unexpected modifier.\n"));
    }
}

TEST(BwKeyNamesTest, NamesAreReadBackToTheirKeysyms) {
    // Single letters keep their case here, so "q" and "Q" give different keysyms although both are
    // displayed as "Q". The X name "KP_Add" is not accepted as a display name; it has a lookup of
    // its own, checked after the loop.
    const struct {
        const char* name;
        int found;
        KeySym keysym;
    } byDisplay[] = {
        {"Keypad +", 1, XK_KP_Add}, {"Tab", 1, XK_Tab},  {"q", 1, XK_q},       {"Q", 1, XK_Q},
        {"Space", 1, XK_space},     {"F12", 1, XK_F12},  {"Left Super", 1, XK_Super_L},
        {"KP_Add", 0, 0},           {"", 0, 0},          {"qq", 0, 0},
    };
    for (const auto& c : byDisplay) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that a failed lookup cannot pass with the keysym of the one
        // before.
        KeySym keysym = 0;
        EXPECT_EQ(BwKeysymFromDisplayName(BtStr(c.name), &keysym), c.found);
        EXPECT_EQ(keysym, c.keysym);
    }
    KeySym keysym = 0;
    EXPECT_EQ(BwKeysymFromXName(BtStr("KP_Add"), &keysym), 1);
    EXPECT_EQ(keysym, static_cast<KeySym>(XK_KP_Add));
    EXPECT_EQ(BwKeysymFromXName(BtStr("Keypad +"), &keysym), 0);
}

TEST(BwKeyNamesTest, DetailNamesAndTheListOfDisplayNames) {
    EXPECT_EQ(BwKeyDetailName(XK_KP_Add), "KP_Add");
    EXPECT_EQ(BwKeyDetailName(XK_b), "B");
    // Where the display name falls back to a hexadecimal number, the detail name is null, so a
    // caller must check for that.
    EXPECT_TRUE(BwKeyDetailName(XK_eacute).isNull());

    const BtDArray<BtStr> names = BwKeyDisplayNames();
    // Ends the test on a wrong size, since the first and the last entry are indexed next.
    ASSERT_EQ(names.size, kBwKeyNameCount);
    EXPECT_EQ(names[0], "Keypad Begin");
    EXPECT_EQ(names[kBwKeyNameCount - 1], "Right Super");
    for (int i = 0; i < names.size; ++i) {
        SCOPED_TRACE(names[i].cStr());
        EXPECT_EQ(BwIsValidKeyName(names[i]), 1);
    }
    // Stricter than the lookup by display name, which accepts "q": a valid name must be written as
    // it is displayed, and the beginning of a longer name is not enough.
    EXPECT_EQ(BwIsValidKeyName(BtStr("q")), 0);
    EXPECT_EQ(BwIsValidKeyName(BtStr("Q")), 1);
    EXPECT_EQ(BwIsValidKeyName(BtStr("Keypad")), 0);
    EXPECT_EQ(BwToUpperKeysym(XK_q), static_cast<KeySym>(XK_Q));
    // A key without an upper-case form comes back unchanged.
    EXPECT_EQ(BwToUpperKeysym(XK_F1), static_cast<KeySym>(XK_F1));
}
