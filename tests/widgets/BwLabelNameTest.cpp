// Tests of widget names made from labels and of splitting "&" mnemonics out of labels.
#include "widgets/BwLabelName.h"

#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <string>

#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchDir.h"

namespace {

std::string shown(const BtStr& s) { return s.isNull() ? "<null>" : s.cStr(); }

}  // namespace

TEST(BwLabelNameTest, LabelsBecomeLowerCamelCaseNames) {
    const struct {
        const char* label;
        const char* name;
    } cases[] = {
        {"Show Hidden", "showHidden"},
        {"Auto Mask Camera", "autoMaskCamera"},
        {"Acquistion Host(s)", "acquistionHostS"},
        {"Import &Rectangular Masks...", "importRectangularMasks"},
        // The "&" becomes the first character, a blank, so the T after it keeps its case.
        {"&Toggle Scan Mode", "ToggleScanMode"},
        {"OK", "oK"},
        {"Auto-mask", "autoMask"},
        {"several   blanks between", "severalBlanksBetween"},
        {"tab\tseparated", "tabSeparated"},
        {"Help", "help"},
        {"1st choice", "1stChoice"},
        {"", ""},
        {"...", ""},
        {" - ( ) ", ""},
        {"line\nbreak", "linebreak"},
        // Bytes outside ASCII are no graphic characters of the C locale.
        {"Gr\xc3\xb6\xc3\x9f" "e", "gre"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(shown(BwLabelToName(c.label)), c.name);
        EXPECT_EQ(shown(BwLabelToName(BtStr(c.label))), c.name);
    }
    EXPECT_EQ(shown(BwLabelToName(BtStr())), "");
    EXPECT_EQ(shown(BwLabelToName(static_cast<const char*>(nullptr))), "");
}

TEST(BwLabelNameTest, NamesDoNotDependOnTheProcessLocale) {
    // In a Latin-1 locale the C library counts the guillemets as punctuation and the accented
    // letters as graphic; the names must come out as in the C locale all the same. The locale is
    // compiled into a scratch directory and used in a child, so this process keeps its own.
    ScratchDir dir;
    const ChildOutcome outcome = ForkChild([&dir]() -> std::string {
        const std::string command = "localedef -i fr_FR -f ISO-8859-1 '" + dir.path() + "/latin1' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) {
            return "no locale";
        }
        setenv("LOCPATH", dir.path().c_str(), 1);
        if (std::setlocale(LC_ALL, "latin1") == nullptr || !std::ispunct(0xab)) {
            return "no locale";
        }
        return shown(BwLabelToName("caf\xe9\xabopen\xbb")) + " " + shown(BwLabelToName("\xc9t\xe9 mode"));
    });
    ASSERT_TRUE(outcome.exited) << outcome.errors;
    if (outcome.output == "no locale") {
        GTEST_SKIP() << "no Latin-1 locale can be compiled here";
    }
    EXPECT_EQ(outcome.output, "cafopen tMode");
}

TEST(BwLabelNameTest, SplitMnemonicTakesTheCharacterAfterTheFirstAmpersand) {
    const struct {
        const char* label;
        const char* text;
        const char* mnemonic;
    } cases[] = {
        {"Import &Rectangular Masks...", "Import Rectangular Masks...", "R"},
        {"&&", "&", "&"},
        {"Save &As && Quit", "Save As && Quit", "A"},
        {"No marker", "No marker", "<null>"},
        {"&File", "File", "F"},
        {"", "", "<null>"},
        // A marker with nothing after it marks nothing.
        {"Trailing&", "Trailing", "<null>"},
        {"&", "", "<null>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const BwLabelPair pair = BwSplitMnemonic(c.label);
        EXPECT_EQ(shown(pair.text), c.text);
        EXPECT_EQ(shown(pair.mnemonic), c.mnemonic);
    }
    EXPECT_TRUE(BwSplitMnemonic(BtStr()).text.isNull());
    EXPECT_TRUE(BwSplitMnemonic(BtStr()).mnemonic.isNull());
}

TEST(BwLabelNameTest, SplittingLeavesTheCallersLabelUntouched) {
    const BtStr label("E&xit");
    const BwLabelPair pair = BwSplitMnemonic(label);
    EXPECT_EQ(shown(label), "E&xit");
    EXPECT_EQ(shown(pair.text), "Exit");
}
