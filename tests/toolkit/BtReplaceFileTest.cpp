// Tests of replacing a file through a temporary file: contents, attributes, links and failures.
#include "toolkit/BtReplaceFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchDir.h"

namespace {

// Checks that BtReplaceFile either puts the new contents in place or leaves the old state alone,
// and that its BtReplaceResult says which. The tests work in a ScratchDir of their own; this
// listing is sorted because directory iteration has no fixed order, and comparing it reveals a
// leftover temporary file. Cases that need a file-size limit or a user without privileges run in a
// child process, which hands its result back as a number in text form.
std::vector<std::string> entries(const ScratchDir& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The mask drops the file type and keeps the permission bits together with set-user-ID,
// set-group-ID and sticky. stat follows links, so for a link this is the mode of its target.
mode_t modeOf(const std::string& path) {
    struct stat info;
    EXPECT_EQ(0, stat(path.c_str(), &info));
    return info.st_mode & 07777;
}

TEST(BtReplaceFileTest, CreatesANewFileWithTheUsualMode) {
    ScratchDir dir;
    const std::string path = dir / "new.dat";
    // The explicit length carries the text past the embedded NUL, where a conversion from a plain
    // C string would stop.
    const std::string contents("line 1\nline 2 with a NUL \0 inside\n", 33);
    ASSERT_EQ(BtReplaceResult::kReplaced, BtReplaceFile(path.c_str(), contents));
    EXPECT_EQ(contents, ReadFileText(path));
    // umask can be read only by setting it, so it is set to 0 and put back at once. With a mask of
    // 022 the expected mode is 0644.
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(0666 & ~mask, modeOf(path));
    EXPECT_EQ((std::vector<std::string>{"new.dat"}), entries(dir));
}

TEST(BtReplaceFileTest, ReplacesAnExistingFileAndKeepsItsPermissions) {
    ScratchDir dir;
    const std::string path = dir.writeFile("old.dat", "a much longer old text than the new one\n");
    // Differs from the 0644 that a new file gets under a umask of 022, so a replacement that did
    // not take over the old mode would show.
    ASSERT_EQ(0, chmod(path.c_str(), 0640));
    ASSERT_EQ(BtReplaceResult::kReplaced, BtReplaceFile(path.c_str(), "new\n"));
    EXPECT_EQ("new\n", ReadFileText(path));
    EXPECT_EQ(0640u, modeOf(path));
    // Empty contents are a valid replacement and leave an empty file, not a missing one.
    ASSERT_EQ(BtReplaceResult::kReplaced, BtReplaceFile(path.c_str(), ""));
    EXPECT_EQ("", ReadFileText(path));
}

TEST(BtReplaceFileTest, ASymbolicLinkStaysAndItsTargetIsReplaced) {
    ScratchDir dir;
    const std::string target = dir.writeFile("target.dat", "old\n");
    const std::string link = dir / "link.dat";
    // A relative target is resolved from the directory of the link, not from the working directory
    // of the process.
    ASSERT_EQ(0, symlink("target.dat", link.c_str()));
    ASSERT_EQ(BtReplaceResult::kReplaced, BtReplaceFile(link.c_str(), "new\n"));
    struct stat info;
    // lstat looks at the link itself. Renaming a new file onto the link's own path would have
    // turned it into a regular file and left target.dat old.
    ASSERT_EQ(0, lstat(link.c_str(), &info));
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ("new\n", ReadFileText(target));
}

// Also false for a path that does not exist, so a link that was removed fails the checks that
// expect it to stay.
bool isLink(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

TEST(BtReplaceFileTest, ADanglingLinkGetsItsTargetCreatedAndStays) {
    struct Case {
        const char* label;
        std::vector<std::pair<std::string, std::string>> links;  // name, what it points to
        std::string created;                                     // relative to the directory
    };
    // In the chain, link.dat leads to sub/next.dat, whose "../end.dat" is resolved from sub, so
    // the file has to appear as end.dat in the scratch directory itself.
    const Case cases[] = {
        {"relative", {{"link.dat", "target.dat"}}, "target.dat"},
        {"into a directory", {{"link.dat", "sub/target.dat"}}, "sub/target.dat"},
        {"chain", {{"link.dat", "sub/next.dat"}, {"sub/next.dat", "../end.dat"}}, "end.dat"},
        {"absolute", {{"link.dat", "@/abs.dat"}}, "abs.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScratchDir dir;
        ASSERT_EQ(0, mkdir((dir / "sub").c_str(), 0777));
        for (const auto& link : c.links) {
            // A leading "@" stands for the scratch directory, whose path is known only at run
            // time: "@/abs.dat" becomes that path followed by "/abs.dat".
            const std::string to = link.second[0] == '@' ? dir.path() + link.second.substr(1) : link.second;
            ASSERT_EQ(0, symlink(to.c_str(), (dir / link.first).c_str()));
        }
        ASSERT_EQ(BtReplaceResult::kReplaced, BtReplaceFile((dir / "link.dat").c_str(), "new\n"));
        EXPECT_EQ("new\n", ReadFileText(dir / c.created));
        // The end of the chain has to be a regular file, while the loop below requires the links
        // leading to it to remain links.
        EXPECT_FALSE(isLink(dir / c.created));
        for (const auto& link : c.links)
            EXPECT_TRUE(isLink(dir / link.first)) << link.first;
    }
}

TEST(BtReplaceFileTest, ALoopOfLinksIsRefusedAndNothingIsWritten) {
    struct Case {
        const char* label;
        std::vector<std::pair<std::string, std::string>> links;
    };
    // In the last case "../a.dat" is resolved from sub and so leads back to the first link, a loop
    // that comparing the link texts alone would not reveal.
    const Case cases[] = {
        {"itself", {{"a.dat", "a.dat"}}},
        {"two links", {{"a.dat", "b.dat"}, {"b.dat", "a.dat"}}},
        {"through a directory", {{"a.dat", "sub/b.dat"}, {"sub/b.dat", "../a.dat"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScratchDir dir;
        ASSERT_EQ(0, mkdir((dir / "sub").c_str(), 0777));
        for (const auto& link : c.links)
            ASSERT_EQ(0, symlink(link.second.c_str(), (dir / link.first).c_str()));
        // Taken after the links exist, so the later comparison shows both a vanished link and a
        // temporary file left beside them.
        const std::vector<std::string> before = entries(dir);
        EXPECT_EQ(BtReplaceResult::kNotOpened, BtReplaceFile((dir / "a.dat").c_str(), "new\n"));
        EXPECT_EQ(before, entries(dir));
        for (const auto& link : c.links)
            EXPECT_TRUE(isLink(dir / link.first)) << link.first;
    }
}

TEST(BtReplaceFileTest, LeftoversOfEarlierSavesAreSkipped) {
    ScratchDir dir;
    const std::string path = dir / "file.dat";
    // Named after this process's own id with the counter 0, so that it stands in the way of a
    // temporary file of that name. It must be neither overwritten nor removed. The test depends on
    // this naming: with another scheme it would pass without a collision.
    const std::string leftover = dir.writeFile("file.dat.tmp." + std::to_string(getpid()) + ".0", "leftover");
    ASSERT_EQ(BtReplaceResult::kReplaced, BtReplaceFile(path.c_str(), "fresh"));
    EXPECT_EQ("fresh", ReadFileText(path));
    EXPECT_EQ("leftover", ReadFileText(leftover));
}

TEST(BtReplaceFileTest, AMissingDirectoryIsNotOpened) {
    ScratchDir dir;
    EXPECT_EQ(BtReplaceResult::kNotOpened, BtReplaceFile((dir / "missing/file.dat").c_str(), "x"));
    // The missing directory is not created on the way.
    EXPECT_TRUE(entries(dir).empty());
}

TEST(BtReplaceFileTest, AnUnwritableDirectoryIsNotOpenedAndTheFileStays) {
    ScratchDir dir;
    const std::string path = dir.writeFile("file.dat", "old\n");
    // Lets everyone write the file, so the refusal cannot come from the file's own mode.
    ASSERT_EQ(0, chmod(path.c_str(), 0666));
    bool dropped = false;
    const ChildOutcome outcome =
        ForkUnprivileged([&] { return std::to_string(static_cast<int>(BtReplaceFile(path.c_str(), "new\n"))); }, &dropped);
    // Root is not held back by permission bits, so the case means something only if the child
    // really gave up its privileges; this has to be tested before its outcome is read.
    if (!dropped) {
        GTEST_SKIP() << "cannot run as an unprivileged user";
    }
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ(std::to_string(static_cast<int>(BtReplaceResult::kNotOpened)), outcome.output);
    EXPECT_EQ("old\n", ReadFileText(path));
}

TEST(BtReplaceFileTest, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
    ScratchDir dir;
    const std::string path = dir.writeFile("file.dat", "old\n");
    const ChildOutcome outcome = ForkChild([&] {
        // Exceeding the size limit raises SIGXFSZ, which ends the process by default; with the
        // signal ignored, the write fails with an error that BtReplaceFile can report.
        signal(SIGXFSZ, SIG_IGN);
        // At most 16 bytes per file, so the 100 bytes below cannot be written in full. The limit
        // applies to the child alone.
        const rlimit limit = {16, 16};
        setrlimit(RLIMIT_FSIZE, &limit);
        return std::to_string(static_cast<int>(BtReplaceFile(path.c_str(), std::string(100, 'x'))));
    });
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ(std::to_string(static_cast<int>(BtReplaceResult::kNotWritten)), outcome.output);
    EXPECT_EQ("old\n", ReadFileText(path));
    EXPECT_EQ((std::vector<std::string>{"file.dat"}), entries(dir));
}

TEST(BtReplaceFileTest, ADirectoryIsNotReplaced) {
    ScratchDir dir;
    const std::string path = dir / "taken";
    ASSERT_EQ(0, mkdir(path.c_str(), 0755));
    // The file inside would show if the directory had been emptied or moved away.
    dir.writeFile("taken/inner", "kept");
    EXPECT_EQ(BtReplaceResult::kNotOpened, BtReplaceFile(path.c_str(), "x"));
    EXPECT_EQ("kept", ReadFileText(dir / "taken/inner"));
    EXPECT_EQ((std::vector<std::string>{"taken"}), entries(dir));
}

TEST(BtReplaceFileTest, AFileThatMayNotBeWrittenIsNotReplaced) {
    ScratchDir dir;
    // Lets the unprivileged user create and rename files here, which leaves the mode 0444 set
    // below as the reason for a refusal.
    ASSERT_EQ(0, chmod(dir.path().c_str(), 0777));
    const std::string path = dir.writeFile("read-only.dat", "old\n");
    ASSERT_EQ(0, chmod(path.c_str(), 0444));
    bool dropped = false;
    const ChildOutcome outcome =
        ForkUnprivileged([&] { return std::to_string(static_cast<int>(BtReplaceFile(path.c_str(), "new\n"))); }, &dropped);
    if (!dropped) {
        GTEST_SKIP() << "cannot run as an unprivileged user";
    }
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ(std::to_string(static_cast<int>(BtReplaceResult::kNotOpened)), outcome.output)
        << "the directory would allow a rename, the file's mode does not";
    EXPECT_EQ("old\n", ReadFileText(path));
    EXPECT_EQ((std::vector<std::string>{"read-only.dat"}), entries(dir));
}

}  // namespace
