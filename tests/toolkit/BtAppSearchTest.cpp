// Tests of finding and starting the auxiliary programs. The base directory and PATH are read once
// per process, so each scenario runs in a fresh process with its own environment.
#include "toolkit/BtAppSearch.h"
#include "toolkit/BtRunApplication.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchDir.h"
#include "toolkit/BtExecutable.h"
#include "toolkit/BtPath.h"

namespace {

// Checks how auxiliary programs are found and started. Most outer tests go through runFresh, which
// builds a scratch layout and runs a named fresh test with a chosen environment. The scratch path
// travels in an environment variable, from which the fresh test rebuilds the paths that makeLayout
// created. Shell scripts in the layout leave marker files there, and the tests poll for these to
// learn what a started program received and whether it is still running. Splitting a path list
// needs no such process and is tested directly.
const char kScratchVariable[] = "APP_SEARCH_SCRATCH";
// Shell syntax in a directory name must never reach a shell.
const char kBaseName[] = "base dir;$(touch BASE) 'q'";

std::string scratch() {
    const char* value = std::getenv(kScratchVariable);
    return value != nullptr ? value : "";
}

std::string baseDir() { return scratch() + "/" + kBaseName; }

// Directory of the running test binary, which the search visits after the base directory's bin and
// before PATH.
std::string ownDir() { return BtDirName(BtExecutablePath()).cStr(); }

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// Waits at most ten seconds for the file to appear.
bool waitFor(const std::string& path) {
    for (int i = 0; i < 1000; ++i) {
        if (exists(path)) {
            return true;
        }
        const timespec pause{0, 10 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    return false;
}

// Text after the last newline is dropped: "a\nb" gives only "a". The marker script ends each
// argument with a newline, so nothing is lost there.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        result.push_back(text.substr(start, end - start));
    }
    return result;
}

// The temporary stream is closed at the end of the statement, so the text is on disk before a
// caller changes the mode or runs the file.
void writeText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

void writeProgram(const std::string& path, const std::string& text, mode_t mode) {
    writeText(path, text);
    // A file created through a stream has no execute permission, and chmod sets the exact mode
    // whatever the umask is.
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
}

// A sibling program that writes its arguments, one per line, to a marker file, and one that
// waits until it is released: both written into a scratch layout of bin directory and PATH.
void makeLayout(const ScratchDir& dir) {
    const std::string bin = dir / kBaseName + "/bin";
    ASSERT_EQ(mkdir((dir / kBaseName).c_str(), 0755), 0);
    ASSERT_EQ(mkdir(bin.c_str(), 0755), 0);
    ASSERT_EQ(mkdir((dir / "p1").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((dir / "p2").c_str(), 0755), 0);
    const std::string markers = dir.path();
    // The arguments go to args.tmp first and are then renamed, so a test that sees args exist
    // reads a complete file. The script sets its own PATH because one scenario starts it without
    // any, and it still has to find mv.
    writeProgram(bin + "/calibrate",
                 "#!/bin/sh\nPATH=/usr/bin:/bin\nprintf '%s\\n' \"$0\" \"$@\" > '" + markers +
                     "/args.tmp'\nmv '" + markers + "/args.tmp' '" + markers + "/args'\n",
                 0755);
    // The loop gives up after 1000 sleeps of 0.01 seconds, so the script ends by itself even if a
    // failed test never writes the release file.
    writeProgram(dir / "p2/waiter",
                 "#!/bin/sh\nPATH=/usr/bin:/bin\ntouch '" + markers + "/started'\ni=0\nwhile [ ! -e '" + markers +
                     "/release' ] && [ $i -lt 1000 ]; do sleep 0.01; i=$((i+1)); done\ntouch '" + markers +
                     "/done'\n",
                 0755);
    // The same name exists twice: without execute permission in bin, and with it in p2. A search
    // that looked only at existence would stop at bin.
    writeProgram(bin + "/plain", "#!/bin/sh\n", 0644);
    writeProgram(dir / "p2/plain", "#!/bin/sh\n", 0755);
    // A directory with mode 0755 passes a bare execute check, so the search must also reject
    // directories to reach the script in p1.
    ASSERT_EQ(mkdir((bin + "/dirapp").c_str(), 0755), 0);
    writeProgram(dir / "p1/dirapp", "#!/bin/sh\n", 0755);
    // Execute permission lets the search find this file, but its content cannot be executed. That
    // separates a failure to start from a failure to find.
    writeProgram(dir / "p2/broken", "neither a script nor a program\n", 0755);
}

void runFresh(const std::string& testName, bool withPath) {
    ScratchDir dir;
    makeLayout(dir);
    std::vector<std::string> environment = {std::string(kScratchVariable) + "=" + dir.path(),
                                            "ORVIK_DIR=" + dir / kBaseName, "HOME=" + dir.path()};
    if (withPath) {
        // The doubled and the trailing colon create empty entries. The expected reports list only
        // p1 and p2, so these entries must be dropped.
        environment.push_back("PATH=" + dir / "p1" + "::" + dir / "p2" + ":");
    }
    const ChildOutcome outcome = RunTestFresh(testName, environment);
    EXPECT_TRUE(FreshTestPassed(outcome, testName)) << outcome.output;
    // This file would appear if a shell working in the scratch directory expanded the $(touch
    // BASE) part of the base directory's name.
    EXPECT_FALSE(exists(dir / "BASE"));
}

TEST(BtAppSearchTest, SplitsPathListsDroppingEmptyEntries) {
    const struct {
        const char* label;
        BtStr text;
        std::vector<std::string> expected;
    } cases[] = {
        {"inner empty entry", "/a::/b", {"/a", "/b"}},
        {"empty ends", ":/a:", {"/a"}},
        {"only separators", "::", {}},
        {"empty", "", {}},
        {"null", BtStr(), {}},
        {"relative", "bin:.", {"bin", "."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const BtDArray<BtStr> entries = BtSplitPathList(c.text);
        std::vector<std::string> actual;
        for (int i = 0; i < entries.size; ++i) {
            actual.push_back(entries[i].cStr());
        }
        EXPECT_EQ(actual, c.expected);
    }
}

TEST(BtAppSearchTest, SearchesBinThenOwnDirectoryThenPath) { runFresh("BtAppSearchFresh.SearchOrder", true); }

TEST(BtAppSearchTest, MissingPathIsReportedLikeAMissingApplication) {
    runFresh("BtAppSearchFresh.WithoutPath", false);
}

TEST(BtAppSearchTest, StartsSiblingProgramsInTheBackground) { runFresh("BtAppSearchFresh.Starting", true); }

}  // namespace

FRESH_TEST(BtAppSearchFresh, SearchOrder) {
    // The bin directory is returned with a trailing slash, unlike the directories taken from PATH.
    // The comparison is textual, so the slash matters.
    EXPECT_EQ(BtFindApplication("calibrate"), (baseDir() + "/bin/").c_str());
    EXPECT_EQ(BtFindApplicationPath("calibrate"), (baseDir() + "/bin/calibrate").c_str());
    // Neither a file without execute permission nor a directory counts.
    EXPECT_EQ(BtFindApplication("plain"), (scratch() + "/p2").c_str());
    EXPECT_EQ(BtFindApplication("dirapp"), (scratch() + "/p1").c_str());
    const std::string ownName = BtBaseName(BtExecutablePath()).cStr();
    EXPECT_EQ(BtFindApplication(ownName.c_str()), ownDir().c_str());

    // The list holds only the two fixed directories; those from PATH are searched but do not
    // appear in it.
    const BtDArray<BtStr> searchDirs = BtAppSearchDirs();
    ASSERT_EQ(searchDirs.size, 2);
    EXPECT_EQ(searchDirs[0], (baseDir() + "/bin/").c_str());
    EXPECT_EQ(searchDirs[1], ownDir().c_str());

    testing::internal::CaptureStderr();
    EXPECT_TRUE(BtFindApplication("nothing").isNull());
    EXPECT_TRUE(BtFindApplicationPath("nothing").isNull());
    const std::string report = "Couldn't find application nothing\n  looked in " + baseDir() + "/bin/\n  looked in " +
                               ownDir() + "\n  looked in " + scratch() + "/p1\n  looked in " + scratch() + "/p2\n";
    // Each of the two failed lookups writes the whole report, hence the text twice.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), report + report);
}

FRESH_TEST(BtAppSearchFresh, WithoutPath) {
    testing::internal::CaptureStderr();
    // The only executable copy lies in p2, which cannot be reached without PATH, and the copy in
    // bin lacks execute permission.
    EXPECT_TRUE(BtFindApplication("plain").isNull());
    EXPECT_FALSE(BtRunApplication("plain"));
    const std::string report =
        "Couldn't find application plain\n  looked in " + baseDir() + "/bin/\n  looked in " + ownDir() + "\n";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), report + report);

    // The caller's status gets the same report, as one error.
    BtExceptionHandler status;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(BtRunApplication("plain", status));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), report);
    ASSERT_TRUE(status.newestIsError());
    // The stored message has no final newline while the printed one does, so one is added before
    // comparing.
    EXPECT_EQ(status.top()->text() + "\n", report.c_str());
    EXPECT_FALSE(status.top()->hasNext());

    ASSERT_TRUE(BtRunApplication("calibrate"));
    ASSERT_TRUE(waitFor(scratch() + "/args"));
    EXPECT_EQ(lines(ReadFileText(scratch() + "/args")), std::vector<std::string>{baseDir() + "/bin/calibrate"});
}

FRESH_TEST(BtAppSearchFresh, Starting) {
    // Every word is one argument, taken literally.
    ASSERT_TRUE(BtRunApplication("calibrate  one\t'two words' $HOME;touch\r\nPWNED"));
    ASSERT_TRUE(waitFor(scratch() + "/args"));
    EXPECT_EQ(lines(ReadFileText(scratch() + "/args")),
              (std::vector<std::string>{baseDir() + "/bin/calibrate", "one", "'two", "words'", "$HOME;touch",
                                        "PWNED"}));

    // The call returns while the program still runs.
    ASSERT_TRUE(BtRunApplication("waiter"));
    ASSERT_TRUE(waitFor(scratch() + "/started"));
    // The waiter creates done only after release exists or its loop runs out, so its absence here
    // shows that the call did not wait.
    EXPECT_FALSE(exists(scratch() + "/done"));
    writeText(scratch() + "/release", "");
    EXPECT_TRUE(waitFor(scratch() + "/done"));

    testing::internal::CaptureStderr();
    EXPECT_FALSE(BtRunApplication("broken with arguments"));
    // A command of blanks has no first word, so the application name in the report is empty.
    EXPECT_FALSE(BtRunApplication("   "));
    const std::string errors = testing::internal::GetCapturedStderr();
    // Searching backwards from position 0 is a prefix test; the list of searched directories that
    // follows is not compared.
    EXPECT_EQ(errors.rfind("Couldn't execute broken with arguments\nCouldn't find application \n", 0), 0u) << errors;

    BtExceptionHandler status;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(BtRunApplication("broken with arguments", status));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Couldn't execute broken with arguments\n");
    ASSERT_TRUE(status.newestIsError());
    EXPECT_STREQ("Couldn't execute broken with arguments", status.top()->text().cStr());
}
