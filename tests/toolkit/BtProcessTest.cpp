// Tests of the process utilities: environment values, names and the PATH search.
#include "toolkit/BtProcess.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchDir.h"
#include "toolkit/BtStr.h"

namespace {

// Runs body in a child whose PATH is path ("" for none); the child hands back body's result.
ChildOutcome withPath(const char* path, std::string (*body)()) {
    // The empty string stands for an unset PATH, so a PATH that is set but empty cannot be tried
    // through this helper.
    const std::string value = path;
    return ForkChild([value, body] {
        if (value.empty())
            unsetenv("PATH");
        else
            setenv("PATH", value.c_str(), 1);
        return body();
    });
}

std::string findProg() {
    // The starting text shows whether a failed search writes to its output: it must report
    // "missing untouched".
    BtStr found("untouched");
    const bool ok = BtFindInPath("prog", &found);
    return (ok ? "found " : "missing ") + std::string(found.cStr());
}

void makeProgram(const std::string& path, mode_t mode) {
    // The temporary stream is destroyed at the end of this statement, so the file is complete
    // before its mode is set. chmod then gives the exact mode, which the process's umask does not
    // reduce.
    std::ofstream(path) << "#!/bin/sh\n";
    chmod(path.c_str(), mode);
}

TEST(BtProcessTest, EnvValueTellsUnsetFromEmpty) {
    // Run in a child, so that the changed environment does not reach other tests.
    const ChildOutcome outcome = ForkChild([] {
        setenv("RIGVISTA_EMPTY", "", 1);
        setenv("RIGVISTA_SET", "value", 1);
        unsetenv("RIGVISTA_UNSET");
        // empty and unset start with a text, so a call that left them alone would print "[x]" or
        // "set" instead of "[]" and "null".
        BtStr empty("x");
        BtStr set;
        BtStr unset("x");
        BtEnvValue(empty, "RIGVISTA_EMPTY");
        BtEnvValue(set, "RIGVISTA_SET");
        BtEnvValue(unset, "RIGVISTA_UNSET");
        return std::string(empty.isNull() ? "null" : "[" + std::string(empty.cStr()) + "]") + " " +
               set.cStr() + " " + (unset.isNull() ? "null" : "set");
    });
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.output, "[] value null");
}

TEST(BtProcessTest, RequiredEnvValueEndsTheProcessWhenUnset) {
    const ChildOutcome outcome = ForkChild([] {
        setenv("RIGVISTA_SET", "here", 1);
        unsetenv("RIGVISTA_UNSET");
        BtStr value;
        BtRequiredEnvValue(value, "RIGVISTA_SET");
        std::string seen = value.cStr();
        // The process ends inside this call with exit code 1, so the string returned below is
        // never handed back.
        BtRequiredEnvValue(value, "RIGVISTA_UNSET");
        return seen + " not reached";
    });
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.code, 1);
    EXPECT_EQ(outcome.errors, "Environment variable 'RIGVISTA_UNSET' not defined.\n");
}

TEST(BtProcessTest, HostNameIsTheMachinesName) {
    // Zeroed, with one byte less offered to gethostname, so the name is terminated even if it
    // fills the space.
    char expected[256] = {};
    ASSERT_EQ(gethostname(expected, sizeof expected - 1), 0);
    BtStr name;
    BtHostName(name);
    EXPECT_FALSE(name.isNull());
    EXPECT_STREQ(name.cStr(), expected);
}

TEST(BtProcessTest, UserNamesComeFromThePasswordEntry) {
    const passwd* entry = getpwuid(geteuid());
    if (entry == nullptr)
        GTEST_SKIP() << "the effective user has no password entry";
    // Both outputs may be null; the call then still reports whether it succeeded.
    EXPECT_TRUE(BtUserNames(nullptr, nullptr));
    BtStr login;
    BtStr fullName;
    ASSERT_TRUE(BtUserNames(&login, &fullName));
    EXPECT_STREQ(login.cStr(), entry->pw_name);
    // An entry without a full-name field is expected to give an empty text, not null.
    EXPECT_STREQ(fullName.cStr(), entry->pw_gecos != nullptr ? entry->pw_gecos : "");
}

TEST(BtProcessTest, FindsProgramsAlongPath) {
    ScratchDir dir;
    mkdir((dir / "empty").c_str(), 0755);
    mkdir((dir / "bin").c_str(), 0755);
    mkdir((dir / "plain").c_str(), 0755);
    mkdir((dir / "dirs").c_str(), 0755);
    // A directory with mode 0755 has execute bits too, so a check of permissions alone would
    // accept it; the search has to pass over it and go on to bin.
    mkdir((dir / "dirs/prog").c_str(), 0755);
    makeProgram(dir / "bin/prog", 0755);
    // With no execute bit set at all, the file is not executable even for root, so the case holds
    // for whichever user runs the tests.
    makeProgram(dir / "plain/prog", 0644);

    struct Case {
        const char* label;
        std::string path;
        std::string result;
    };
    // The / operator binds tighter than +, so each path is joined to the scratch directory before
    // the colons are added. In the second case the leading colon makes an empty entry, and "bin/"
    // must not produce a doubled slash.
    const Case cases[] = {
        {"empty entries skipped", dir / "empty" + "::" + dir / "bin", "found " + dir / "bin/prog"},
        {"entry ending in a slash", ":" + dir / "bin/", "found " + dir / "bin/prog"},
        {"file without execute permission", dir / "plain", "missing untouched"},
        {"directory of the same name", dir / "dirs" + ":" + dir / "bin", "found " + dir / "bin/prog"},
        {"not on the path", dir / "empty", "missing untouched"},
        {"no PATH", "", "missing untouched"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const ChildOutcome outcome = withPath(c.path.c_str(), findProg);
        ASSERT_TRUE(outcome.exited);
        EXPECT_EQ(outcome.output, c.result);
    }
}

}  // namespace
