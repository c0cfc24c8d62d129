// Tests of the simulated host's log of commands received and changes made.
#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/ScratchDir.h"
#include "tests/support/SimHostProcess.h"

using namespace simhosttest;

namespace {

// Runs the host program with a log file, sends it byte and config commands over a socket, and
// polls the file until the exact lines they must leave have appeared. Each expected line starts
// with the host's port, so the port is read from the running process before the texts are built. A
// second test lets the program fail to open its log and checks how it ends.
const char* const kProgram = SIMHOST_PROGRAM;

// Waits up to kReplySeconds for text to appear in the file.
bool awaitInFile(const std::string& path, const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kReplySeconds);
    while (std::chrono::steady_clock::now() < deadline) {
        // The host writes from another process in its own time, so the whole file is read again on
        // each pass.
        if (ReadFileText(path).find(text) != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

}  // namespace

TEST(SimHostLogTest, EveryCommandAndChangeIsOneLineUnderTheHostsPort) {
    ScratchDir dir;
    const std::string log = dir / "host.log";
    SimHostProcess host(kProgram, {"--log", log, "--port", "0", "--cameras", "2", "--names", "left,right",
                                   "--setting", "gain=1,0,2"});
    const std::string port = std::to_string(host.port());
    HostClient client(host.port());
    client.send("cgc");
    EXPECT_EQ(4u, client.receive(4).size());
    EXPECT_EQ("\"ok\"", client.command("[\"want_cameras\",[\"right\",\"left\"]]"));
    // The index counts within the wanted cameras, so after the order right, left index 0 is right,
    // as the log line must say.
    client.send("t" + u16(0) + u16(42));
    // The answer is ok although 5 exceeds the limit of 2; the log holds the value in force, 2.
    EXPECT_EQ("\"ok\"", client.command("[\"change_setting\",\"gain\",5]"));

    struct Case {
        const char* label;
        std::string line;
    } cases[] = {
        {"byte command", port + " command cgc cgc\n"},
        {"config command", port + " config [\"want_cameras\",[\"right\",\"left\"]]\n"},
        {"threshold of the first wanted camera", port + " threshold right 42\n"},
        {"setting held at its maximum", port + " setting right gain 2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_TRUE(awaitInFile(log, c.line)) << ReadFileText(log);
    }
}

TEST(SimHostLogTest, ALogFileThatCannotBeMadeStopsTheHost) {
    const ProgramRun run = runProgram(kProgram, {"--log", "/nonexistent-dir/host.log", "--port", "0"});
    EXPECT_EQ(1, run.status);
    EXPECT_NE(std::string::npos, run.errors.find("cannot open log file")) << run.errors;
}
