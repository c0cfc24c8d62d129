// Tests that the program removes from its command line exactly what Xt's own initialisation takes.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ProgramEntry.h"
#include "tests/support/XtTestApp.h"

namespace {

/// argv of the program with words after its name, null-terminated; the words stay owned here.
class Arguments {
public:
    // The parameter hides the member of the same name. The loop below goes through this->words
    // because argv must point into the copy that this object owns, not into the caller's strings.
    explicit Arguments(const std::vector<std::string>& words) : words(words) {
        argv.push_back(program);
        for (std::string& word : this->words)
            argv.push_back(&word[0]);
        argv.push_back(nullptr);
    }
    // The closing null pointer is not counted, as in the argc of main.
    int count() const { return static_cast<int>(argv.size()) - 1; }
    char** data() { return argv.data(); }
    /// The words after the name among the first count arguments.
    std::vector<std::string> after(int n) const { return std::vector<std::string>(argv.begin() + 1, argv.begin() + n); }

private:
    // Eight letters and the terminating null. argv points into this array and into words, so a
    // copied object would still refer to the characters of the one it was copied from.
    char program[9] = "rigvista";
    std::vector<std::string> words;
    std::vector<char*> argv;
};

}  // namespace

// Each case is run twice, through removeXtOptions and through Xt itself, and both must leave the
// same words. The second run guards the expected lists: if they misjudged Xt, the case would fail
// there.
TEST(ProgramEntryXtOptionsTest, WhatIsLeftForTheProgramIsWhatXtLeaves) {
    struct Case {
        const char* label;
        std::vector<std::string> words;
        std::vector<std::string> left;
    } cases[] = {
        {"display before the host", {"-display", ":5", "hostA"}, {"hostA"}},
        {"geometry and title", {"-geometry", "640x480+5+6", "-title", "Rig Title", "hostA"}, {"hostA"}},
        {"a resource line, iconic and a name", {"-xrm", "rigvista*background: red", "-iconic", "-name", "n"}, {}},
        {"colours among the program's flags",
         {"-fg", "yellow", "-debug", "-bg", "blue", "-log_x_events", "hostA"},
         {"-debug", "-log_x_events", "hostA"}},
        {"every other option of the table",
         {"-background", "a", "-bd", "b", "-bordercolor", "c", "-borderwidth", "1", "-bw", "2", "-fn", "fixed",
          "-font", "fixed", "-foreground", "d", "-reverse", "-rv", "+rv", "-synchronous", "+synchronous",
          "-selectionTimeout", "100", "-xnllanguage", "C", "-xtsessionID", "s"},
         {}},
        {"options after the host", {"hostA", "-geometry", "10x10", "-debug"}, {"hostA", "-debug"}},
        {"unique abbreviations", {"-geom", "10x10", "-disp", ":5", "-ti", "t"}, {}},
        {"an ambiguous abbreviation stays", {"-b", "blue"}, {"-b", "blue"}},
        {"a value that begins with a minus", {"-xrm", "-x", "-title", "-v"}, {}},
        {"the program's own and unknown options stay", {"-v", "-h", "-?", "-x", "--display"},
         {"-v", "-h", "-?", "-x", "--display"}},
        {"an option without its value stays", {"hostA", "-display"}, {"hostA", "-display"}},
    };
    Display* display = TestApp().display;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Both parses rearrange the argv they are given, so each gets a fresh one.
        Arguments ours(c.words);
        const int left = removeXtOptions(ours.count(), ours.data());
        EXPECT_EQ(c.left, ours.after(left));
        // The shortened argv must again end with a null pointer, right after the words that are
        // left.
        EXPECT_EQ(nullptr, ours.data()[left]);

        Arguments xts(c.words);
        // Goes in as the full count and comes back as the count of what Xt did not take.
        int xtCount = xts.count();
        // The display is named explicitly, so ":5" in a case is parsed and removed but does not
        // decide which server is opened.
        Display* opened = XtOpenDisplay(TestApp().context, DisplayString(display), nullptr, "Rigvista", nullptr, 0,
                                        &xtCount, xts.data());
        ASSERT_NE(nullptr, opened);
        // Closed in every pass so that connections do not pile up; the words compared below belong
        // to the Arguments object, not to the display.
        XtCloseDisplay(opened);
        EXPECT_EQ(c.left, xts.after(xtCount)) << "Xt's own parse";
    }
}
