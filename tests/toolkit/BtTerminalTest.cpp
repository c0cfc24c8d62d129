// Tests of running a command in a terminal: stand-in terminal programs record how they were called.
#include "toolkit/BtTerminal.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchDir.h"
#include "toolkit/BtExceptionHandler.h"

namespace {

// A stand-in terminal that writes its arguments, one per line, to <its name>.args beside it.
void makeTerminal(const ScratchDir& dir, const std::string& name) {
    const std::string path = dir / name;
    std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args.tmp\"\nmv \"$0.args.tmp\" \"$0.args\"\n";
    chmod(path.c_str(), 0755);
}

// The arguments the stand-in recorded; "" when it did not run within a few seconds.
std::string recordedArguments(const std::string& path) {
    for (int i = 0; i < 500; ++i) {
        if (access(path.c_str(), F_OK) == 0)
            return ReadFileText(path);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "";
}

// Runs BtRunInTerminal in a child with PATH set to the scratch directory and the system's
// directories; hands back the process-wide handler's newest message.
std::string runIn(const ScratchDir& dir, const char* title, const char* name) {
    const std::string path = dir.path() + ":/usr/bin:/bin";
    const ChildOutcome outcome = ForkChild([&] {
        setenv("PATH", path.c_str(), 1);
        BtRunInTerminal("echo hi", title, name);
        const BtExceptionHandler::Message* top = BtGlobalExceptionHandler.top();
        return std::string(top != nullptr ? top->text().cStr() : "");
    });
    EXPECT_TRUE(outcome.exited);
    return outcome.output;
}

const char* const kShellArguments = "-e\nsh\n-c\necho hi;echo \"Command COMPLETE\";read dummy_read_var\n";

TEST(BtTerminalTest, PrefersKonsoleAndPassesTheTitle) {
    ScratchDir dir;
    makeTerminal(dir, "konsole");
    makeTerminal(dir, "rxvt");
    EXPECT_EQ(runIn(dir, "T", nullptr), "");
    EXPECT_EQ(recordedArguments(dir / "konsole.args"), std::string("--title\nT\n") + kShellArguments);
    EXPECT_NE(access((dir / "rxvt.args").c_str(), F_OK), 0);
}

TEST(BtTerminalTest, FallsBackToRxvtWithItsOwnOptions) {
    ScratchDir dir;
    makeTerminal(dir, "rxvt");
    EXPECT_EQ(runIn(dir, "My Title", "runner"), "");
    EXPECT_EQ(recordedArguments(dir / "rxvt.args"),
              std::string("-title\nMy Title\n-n\nrunner\n") + kShellArguments);
}

TEST(BtTerminalTest, WithoutATerminalNothingRuns) {
    ScratchDir dir;
    EXPECT_EQ(runIn(dir, nullptr, nullptr),
              "Unable to execute terminal program.  Supported terminals are konsole and rxvt.");
}

}  // namespace
