// Tests of the program's command line, its log time stamps and event names, and its fallback resources.
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ProgramEntry.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwX11.h"

#include <X11/Xresource.h>

namespace {

// The words are taken by value so that argv can point at writable characters of this function's
// own. They are gone by the time a test looks at the result, so what the parser returns must not
// point into them.
ProgramArguments parse(std::vector<std::string> words) {
    std::vector<char*> argv;
    // An array rather than a string literal, because argv holds pointers to non-const characters.
    static char program[] = "rigvista";
    argv.push_back(program);
    // The loop variable has to be a reference: pointers into a copy would dangle after each pass.
    for (std::string& word : words)
        argv.push_back(&word[0]);
    // No null pointer ends this array, so the parser has only the count to tell it where the words
    // stop.
    return parseProgramArguments(static_cast<int>(argv.size()), argv.data());
}

}  // namespace

// Flags count only before the host, and a request for the version or the usage ends the reading at
// once. With "hostA -debug" the debug flag stays false and the second word only sets
// tooManyParameters; with "-v hostA" the host is never read.
TEST(ProgramEntryTest, ArgumentsAreReadInOrderUntilTheHostOrARequest) {
    struct Case {
        const char* label;
        std::vector<std::string> words;
        ProgramArguments::Request request;
        bool debug;
        bool log;
        // A null pointer means that no host was read.
        const char* host;
        // True when something follows the host, whatever it is: even "-x" there leaves the request
        // at kRun instead of making it an unknown option.
        bool tooMany;
    } cases[] = {
        {"nothing", {}, ProgramArguments::kRun, false, false, nullptr, false},
        {"flags then host", {"-debug", "-log_x_events", "hostA"}, ProgramArguments::kRun, true, true, "hostA", false},
        {"host then flag", {"hostA", "-debug"}, ProgramArguments::kRun, false, false, "hostA", true},
        {"version first", {"-v", "hostA"}, ProgramArguments::kPrintVersion, false, false, nullptr, false},
        {"version after host", {"hostA", "-v"}, ProgramArguments::kRun, false, false, "hostA", true},
        {"help", {"-h"}, ProgramArguments::kPrintUsage, false, false, nullptr, false},
        {"question mark", {"-debug", "-?"}, ProgramArguments::kPrintUsage, true, false, nullptr, false},
        {"host list", {"2#hostA:4001,hostB"}, ProgramArguments::kRun, false, false, "2#hostA:4001,hostB", false},
        {"an option after the host is ignored", {"hostA", "-x"}, ProgramArguments::kRun, false, false, "hostA", true},
        {"a host text that cannot be parsed is for the window to refuse", {"127.0.0.1:abc"}, ProgramArguments::kRun,
         false, false, "127.0.0.1:abc", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const ProgramArguments arguments = parse(c.words);
        EXPECT_EQ(c.request, arguments.request);
        EXPECT_EQ(c.debug, arguments.debug);
        EXPECT_EQ(c.log, arguments.logXEvents);
        // No host is a null string, which is told apart from an empty one by isNull.
        if (c.host == nullptr) {
            EXPECT_TRUE(arguments.host.isNull());
        } else {
            EXPECT_STREQ(c.host, arguments.host.cStr());
        }
        EXPECT_EQ(c.tooMany, arguments.tooManyParameters);
    }
}

// An option must match as a whole, so "-debugx" is not taken for "-debug". What was read before
// the unknown word is kept and what follows is not read: "-debug -x hostA" gives debug true, the
// option "-x" and no host.
TEST(ProgramEntryTest, AnArgumentBeginningWithAMinusThatIsNoOptionEndsTheReadingAsUnknown) {
    struct Case {
        const char* label;
        std::vector<std::string> words;
        const char* option;
        bool debug;
    } cases[] = {
        {"a letter", {"-x"}, "-x", false},
        {"flags match exactly", {"-debugx"}, "-debugx", false},
        {"after a flag, before a host", {"-debug", "-x", "hostA"}, "-x", true},
        {"a minus alone", {"-"}, "-", false},
        {"two minuses", {"--debug"}, "--debug", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const ProgramArguments arguments = parse(c.words);
        EXPECT_EQ(ProgramArguments::kUnknownOption, arguments.request);
        EXPECT_STREQ(c.option, arguments.unknownOption.cStr());
        EXPECT_EQ(c.debug, arguments.debug);
        EXPECT_TRUE(arguments.host.isNull());
    }
    // The message quotes the option as typed, minus included, and ends with a newline of its own.
    EXPECT_STREQ("Unknown option \"-x\".\nUsage: rigvista [<acquisition host>]\n   or: rigvista -v\n",
                 unknownOptionText("-x").cStr());
}

// The second argument is the microseconds within the second. 9999 has to give .009, where rounding
// would give .010, and 999999 has to give .999, where rounding would carry into the next second.
TEST(ProgramEntryTest, TimeStampsAreLocalTimeWithMillisecondsCutNotRounded) {
    std::tm local{};
    // The year counts from 1900 and the month from 0, so 2 below is March.
    local.tm_year = 2021 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 4;
    local.tm_hour = 5;
    local.tm_min = 6;
    local.tm_sec = 7;
    // A negative value lets mktime find out whether daylight saving time applies.
    local.tm_isdst = -1;
    // mktime reads the fields as local time, so the texts expected below do not depend on the time
    // zone of the machine.
    const int64_t seconds = static_cast<int64_t>(std::mktime(&local));
    EXPECT_STREQ("2021-03-04 05:06:07.009", formatLogTimeStamp(seconds, 9999).cStr());
    EXPECT_STREQ("2021-03-04 05:06:07.999", formatLogTimeStamp(seconds, 999999).cStr());
    // Less than a full millisecond still prints three digits.
    EXPECT_STREQ("2021-03-04 05:06:07.000", formatLogTimeStamp(seconds, 999).cStr());
}

// The X protocol keeps 0 and 1 for errors and replies, so event types begin at 2 with KeyPress;
// GenericEvent, 35, is the last core type. The cases lie on both sides of these limits, and a
// negative type must not be used as an index.
TEST(ProgramEntryTest, EventTypesHaveTheirProtocolNames) {
    struct Case {
        int type;
        const char* name;
    } cases[] = {{0, "UnknownEvent"},  {1, "UnknownEvent"},   {2, "KeyPress"},     {12, "Expose"},
                 {22, "ConfigureNotify"}, {33, "ClientMessage"}, {35, "GenericEvent"}, {36, "UnknownEvent"},
                 {-1, "UnknownEvent"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_STREQ(c.name, xEventTypeName(c.type));
    }
}

TEST(ProgramEntryTest, FallbackResourcesGiveTheirReadersTheirValues) {
    std::string lines;
    // The table ends with a null pointer, as Xt requires of fallback resources. Each entry needs
    // its own newline, since the string database is parsed line by line.
    for (int i = 0; kRigvistaFallbackResources[i] != nullptr; ++i)
        lines += std::string(kRigvistaFallbackResources[i]) + "\n";
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(lines.c_str());
    // Each resource where its reader asks for it: the program on its top-level widget, Motif's
    // drag protocol on the display object named after the program, a toggle and a dialog anywhere
    // below the main window.
    const struct {
        // The name and the class must have equally many parts, because the lookup goes through
        // them level by level: "rigvista.mainWindow.browseDialog.width" pairs with the four parts
        // of its class.
        const char* name;
        const char* className;
        const char* value;
    } cases[] = {
        {"rigvista.colorMapMode", "Rigvista.ColorMapMode", "false"},
        {"rigvista.zoomFactor", "Rigvista.ZoomFactor", "3"},
        {"rigvista.dragInitiatorProtocolStyle", "Rigvista.DragInitiatorProtocolStyle", "DRAG_NONE"},
        {"rigvista.dragReceiverProtocolStyle", "Rigvista.DragReceiverProtocolStyle", "DRAG_NONE"},
        {"rigvista.mainWindow.browseDialog.width", "Rigvista.XmForm.XmFileSelectionBox.Width", "475"},
        {"rigvista.defaultImageWidth", "Rigvista.DefaultImageWidth", "1024"},
        {"rigvista.defaultImageHeight", "Rigvista.DefaultImageHeight", "726"},
        {"rigvista.defaultErrorTolerance", "Rigvista.DefaultErrorTolerance", "0.4"},
        {"rigvista.mainWindow.bottomForm.cam1Btn.fillOnSelect", "Rigvista.XmForm.XmForm.XmToggleButton.FillOnSelect",
         "True"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        char* type = nullptr;
        XrmValue value = {0, nullptr};
        if (!XrmGetResource(database, c.name, c.className, &type, &value)) {
            // The loop goes on after a miss, so the other resources are still checked and the
            // database is still destroyed.
            ADD_FAILURE() << "not found";
            continue;
        }
        // The size counts the terminating null, so "475" has size 4 and three characters are
        // compared. The address points into the database, which must therefore live until the loop
        // is done.
        EXPECT_EQ(std::string(c.value), std::string(value.addr, value.size - 1));
    }
    XrmDestroyDatabase(database);
}
