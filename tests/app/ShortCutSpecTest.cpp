// Tests of the reader of short-cut texts.
#include <string>

#include <gtest/gtest.h>

#include "app/ShortCutSpec.h"

namespace {

// Runs parseShortCutSpec over a table of texts and checks its return value, its stderr output and
// the spec it fills. An accepted text comes back with its modifiers in a fixed order, whatever
// order was typed: Alt+Ctrl+F5 becomes Ctrl+Alt+F5. A refused text must name its reason on stderr
// and leave the accelerator text alone.
TEST(ShortCutSpecTest, ReadsModifiersAndKeyOrSaysWhyNot) {
    struct Case {
        const char* text;
        bool ok;
        const char* acceleratorText;
        const char* translation;
        const char* error;
    };
    const Case cases[] = {
        {"Space", true, "Space", "None<Key>space", ""},
        {"Ctrl+Shift+A", true, "Shift+Ctrl+A", "Shift Ctrl<Key>A", ""},
        {"Alt+Ctrl+F5", true, "Ctrl+Alt+F5", "Ctrl Alt<Key>F5", ""},
        {"Ctrl+Ctrl+A", false, nullptr, nullptr, "Unable to parse Ctrl+Ctrl+A\n  error_message: Duplicate modifier\n"},
        {"Meta+A", false, nullptr, nullptr, "Unable to parse Meta+A\n  error_message: Invalid modifier\n"},
        {"ctrl+A", false, nullptr, nullptr, "Unable to parse ctrl+A\n  error_message: Invalid modifier\n"},
        {"Ctrl+Nothing", false, nullptr, nullptr, "Unable to parse Ctrl+Nothing\n  error_message: Invalid key: Nothing\n"},
        {"", false, nullptr, nullptr, "Unable to parse \n  error_message: Invalid key: \n"},
        {"Ctrl+", false, nullptr, nullptr, "Unable to parse Ctrl+\n  error_message: Invalid key: \n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ShortCutSpec spec;
        // This marker shows whether a refused text wrote to the field.
        spec.acceleratorText = "untouched";
        // Capturing has to begin before the parse, because the reason goes to stderr and not to
        // the caller. Accepted texts expect an empty capture.
        testing::internal::CaptureStderr();
        const bool ok = parseShortCutSpec(c.text, &spec);
        const std::string error = testing::internal::GetCapturedStderr();
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(error, c.error);
        if (c.ok) {
            EXPECT_STREQ(spec.acceleratorText.cStr(), c.acceleratorText);
            EXPECT_STREQ(spec.translation.cStr(), c.translation);
        } else {
            EXPECT_STREQ(spec.acceleratorText.cStr(), "untouched");
        }
    }
}

}  // namespace
