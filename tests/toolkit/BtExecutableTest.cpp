// Tests of the running program's own path and the search for executables along PATH.
#include "toolkit/BtExecutable.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchDir.h"

namespace {

// Gives a null result a visible form, so it can be compared and sent back from a child as text.
std::string shown(const BtStr& s) { return s.isNull() ? "<null>" : s.cStr(); }

}  // namespace

TEST(BtExecutableTest, ExecutablePathIsTheRunningProgram) {
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer);
    ASSERT_GT(n, 10) << "the link must outgrow the first buffer";
    // readlink does not terminate the buffer, so the string is built from the returned length.
    EXPECT_EQ(shown(BtExecutablePath()), std::string(buffer, static_cast<size_t>(n)));
}

TEST(BtExecutableTest, FindExecutableInPathTakesTheFirstExecutableRegularFile) {
    ScratchDir dir;
    for (const char* sub : {"a", "b", "c"}) {
        ASSERT_EQ(mkdir((dir / sub).c_str(), 0755), 0);
    }
    dir.writeFile("a/tool", "not executable");
    // A directory with execute permission passes a plain access test, so the search must also
    // require a regular file.
    ASSERT_EQ(mkdir((dir / "b/tool").c_str(), 0755), 0);
    const std::string found = dir.writeFile("c/tool", "#!/bin/sh\n");
    ASSERT_EQ(chmod(found.c_str(), 0755), 0);
    // The doubled colon and the trailing one add empty elements to PATH, which the search has to
    // get past to reach the tool in "c".
    const std::string path = dir / "a" + "::" + dir / "b" + ":" + dir / "c" + ":";
    // PATH is changed in a child, so the other tests keep their environment. With PATH unset the
    // search gives null.
    const ChildOutcome child = ForkChild([&] {
        setenv("PATH", path.c_str(), 1);
        const std::string first = shown(BtFindExecutableInPath("tool"));
        const std::string absent = shown(BtFindExecutableInPath("absent"));
        unsetenv("PATH");
        return first + " " + absent + " " + shown(BtFindExecutableInPath("tool"));
    });
    ASSERT_TRUE(child.exited);
    EXPECT_EQ(child.output, found + " <null> <null>");
}
