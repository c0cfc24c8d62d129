// Tests of the script search and the script library directories. The directory layout is read
// once per process, so the scenarios run in fresh processes with their own environment.
#include "toolkit/BtTclScriptFinder.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchDir.h"
#include "toolkit/BtDirSettings.h"
#include "toolkit/BtExecutable.h"
#include "toolkit/BtPath.h"

namespace {

// Carries the scratch directory's path from runFresh into the fresh process, whose test body has
// no ScratchDir object of its own.
const char kScratchVariable[] = "TCL_FINDER_SCRATCH";

// An unset variable gives an empty string, because constructing a std::string from a null pointer
// is undefined.
std::string scratch() {
    const char* value = getenv(kScratchVariable);
    return value != nullptr ? value : "";
}

// Pins the program's path so that the root near the executable is known: without "prog" and "bin",
// /opt/app/bin/prog leads to /opt/app/lib/tcl.
class FixedExecutable : public BtTclScriptFinder::ExecutableFinder {
public:
    BtStr executablePath() override { return "/opt/app/bin/prog"; }
};

// Records every candidate and accepts only the one given.
class RecordingChecker : public BtTclScriptFinder::ExistenceChecker {
public:
    explicit RecordingChecker(std::string accepted) : accepted(std::move(accepted)) {}
    bool exists(const BtStr& path) override {
        // Recorded before the comparison, so the accepted path is also the last entry of asked.
        asked.push_back(path.cStr());
        return asked.back() == accepted;
    }
    std::string accepted;
    std::vector<std::string> asked;
};

void runFresh(const std::string& testName) {
    // Must stay in scope until the child has finished, since the child creates its files below
    // this directory.
    ScratchDir dir;
    const ChildOutcome outcome =
        RunTestFresh(testName, {std::string(kScratchVariable) + "=" + dir.path(), "ORVIK_DIR=" + dir / "base",
                                "ORVIK_DATA_DIR=" + dir / "data/", "HOME=/home/tester"});
    EXPECT_TRUE(FreshTestPassed(outcome, testName)) << outcome.output;
}

// The file name and its directory are taken off and lib/tcl is added. A bare name counts as lying
// in ".", and a null path gives the same result plus a message on stderr.
TEST(BtTclScriptFinderTest, LibraryNextToTheExecutableIsOneLevelUp) {
    EXPECT_EQ(BtTclLibDirNearExecutable("/usr/local/bin/rigvista"), "/usr/local/lib/tcl");
    EXPECT_EQ(BtTclLibDirNearExecutable("prog"), "./lib/tcl");
    testing::internal::CaptureStderr();
    EXPECT_EQ(BtTclLibDirNearExecutable(BtStr()), "./lib/tcl");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Could not get path of executable\n");
}

TEST(BtTclScriptFinderTest, DefaultRootsEndNearTheExecutable) { runFresh("BtTclScriptFinderFresh.DefaultRoots"); }

TEST(BtTclScriptFinderTest, LibraryDirectoriesFollowTheLayout) { runFresh("BtTclScriptFinderFresh.LibraryDirs"); }

}  // namespace

FRESH_TEST(BtTclScriptFinderFresh, DefaultRoots) {
    FixedExecutable executable;
    BtTclScriptFinder finder(&BtDirSettings::process(), &executable);
    RecordingChecker none("");
    // Every candidate is refused, so asked holds the whole search order: data, base, then near the
    // executable. With the third argument true, each root is tried with the subdirectory as given,
    // in upper case, and without it.
    EXPECT_TRUE(finder.find("x.tcl", "Sub", true, &none).isNull());
    const std::string data = scratch() + "/data/tcl";
    const std::string base = scratch() + "/base/lib/tcl";
    EXPECT_EQ(none.asked, (std::vector<std::string>{data + "/Sub/x.tcl", data + "/SUB/x.tcl", data + "/x.tcl",
                                                   base + "/Sub/x.tcl", base + "/SUB/x.tcl", base + "/x.tcl",
                                                   "/opt/app/lib/tcl/Sub/x.tcl", "/opt/app/lib/tcl/SUB/x.tcl",
                                                   "/opt/app/lib/tcl/x.tcl"}));

    RecordingChecker second(base + "/Sub/x.tcl");
    // With false the upper case form is left out. The search stops at the first accepted path, so
    // the root near the executable is not asked.
    EXPECT_EQ(finder.find("x.tcl", "Sub", false, &second), (base + "/Sub/x.tcl").c_str());
    EXPECT_EQ(second.asked, (std::vector<std::string>{data + "/Sub/x.tcl", data + "/x.tcl", base + "/Sub/x.tcl"}));

    // ORVIK_TCL replaces the whole list, with its references expanded and empty entries dropped.
    ASSERT_EQ(setenv("ORVIK_TCL", "$HOME/t1::$ORVIK_DIR/t2", 1), 0);
    // The variable was set after two searches with this same finder, so a list of roots kept from
    // those would fail here.
    RecordingChecker given("");
    EXPECT_TRUE(finder.find("y.tcl", "s", false, &given).isNull());
    EXPECT_EQ(given.asked, (std::vector<std::string>{"/home/tester/t1/s/y.tcl", "/home/tester/t1/y.tcl",
                                                    scratch() + "/base/t2/s/y.tcl", scratch() + "/base/t2/y.tcl"}));

    // The file system decides without a checker.
    ASSERT_EQ(mkdir((scratch() + "/base").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((scratch() + "/base/t2").c_str(), 0755), 0);
    // The temporary stream closes at the end of the statement, so the file exists before the
    // search. It lies directly in t2, so the candidates in t1 and in t2/s have to fail first.
    std::ofstream(scratch() + "/base/t2/y.tcl") << "";
    EXPECT_EQ(finder.find("y.tcl", "s", false), (scratch() + "/base/t2/y.tcl").c_str());
}

FRESH_TEST(BtTclScriptFinderFresh, LibraryDirs) {
    // The path is returned although nothing exists below the scratch directory yet.
    EXPECT_EQ(BtTclLibDirUnderBase(), (scratch() + "/base/tcllib/").c_str());
    const BtStr nearExecutable = BtJoinPath(BtJoinPath(BtDirName(BtDirName(BtExecutablePath())), "lib"), "tcl") + "/";
    // Without base/lib/tcl the directory near the executable is used. Once it has been created the
    // same call returns it, so the choice must not be kept from the first call.
    EXPECT_EQ(BtTclLibDir(), nearExecutable);
    ASSERT_EQ(mkdir((scratch() + "/base").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((scratch() + "/base/lib").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((scratch() + "/base/lib/tcl").c_str(), 0755), 0);
    EXPECT_EQ(BtTclLibDir(), (scratch() + "/base/lib/tcl/").c_str());
    RealExecutableFinder real;
    EXPECT_EQ(real.executablePath(), BtExecutablePath());
}
