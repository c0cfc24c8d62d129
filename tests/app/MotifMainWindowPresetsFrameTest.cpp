// Tests of the main window's presets frame: the names its rows show and give back, and the row
// each row's messages stand over.
#include <string>

#include <gtest/gtest.h>

#include "app/MainWindowPresets.h"
#include "tests/app/MainWindowViewSupport.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

namespace mainviewtest {
namespace {

using Row = MainWindowPresets::Row;

TEST_F(MainWindowViewTest, PresetNamesShowAsGivenAndReadBackWithoutSurroundingBlanks) {
    MotifMainWindowPresetsFrame& presets = view.bottomPanel().presets();
    const struct {
        const char* given;
        // The field keeps surrounding blanks. A tab shows as \x09 and a lone byte e9, not valid
        // UTF-8, as \xe9, while the valid pair c3 a9 stays as it is.
        const char* shown;
        // Escapes turn back into their bytes before the ends are trimmed, so "\x09night " reads
        // "night"; the blank inside "dim light" stays.
        const char* read;
    } cases[] = {
        {"bright", "bright", "bright"},
        {"  dim light  ", "  dim light  ", "dim light"},
        {"l\xc3\xa9ger", "l\xc3\xa9ger", "l\xc3\xa9ger"},
        {"\tnight ", "\\x09night ", "night"},
        {"Caf\xe9 ", "Caf\\xe9 ", "Caf\xe9"},
        {"   ", "   ", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.given + "\"");
        presets.setName(Row::First, c.given);
        // A different name in the second row shows up any mix-up between the rows.
        presets.setName(Row::Second, " other ");
        char* field = XmTextFieldGetString(widget("*preset1TextField"));
        EXPECT_STREQ(field, c.shown);
        // Motif hands out an allocated copy, which the caller frees.
        XtFree(field);
        EXPECT_STREQ(presets.name(Row::First).cStr(), c.read);
        EXPECT_STREQ(presets.name(Row::Second).cStr(), "other");
    }
}

TEST_F(MainWindowViewTest, AnEscapedPresetNameGivesWayToWhatTheOperatorWrites) {
    MotifMainWindowPresetsFrame& presets = view.bottomPanel().presets();
    presets.setName(Row::First, "Caf\xe9");
    // Writing to the widget bypasses setName, so name() must follow the field's present text, not
    // the bytes given earlier.
    XmTextFieldSetString(widget("*preset1TextField"), const_cast<char*>("Caf\xc3\xa9"));
    EXPECT_STREQ(presets.name(Row::First).cStr(), "Caf\xc3\xa9");
}

TEST_F(MainWindowViewTest, EachPresetRowsMessagesStandOverThatRow) {
    MotifMainWindowPresetsFrame& presets = view.bottomPanel().presets();
    EXPECT_EQ(presets.rowForm(Row::First), widget("*preset1Form"));
    EXPECT_EQ(presets.rowForm(Row::Second), widget("*preset2Form"));
    // Checking a button's parent ties the form to the row's own controls, not just to its widget
    // name.
    EXPECT_EQ(XtParent(widget("*preset1RestoreBtn")), presets.rowForm(Row::First));
    EXPECT_EQ(XtParent(widget("*preset2SetBtn")), presets.rowForm(Row::Second));
}

}  // namespace
}  // namespace mainviewtest
