// Tests of the operations that change the file system, on real files in a scratch directory.
#include "toolkit/BtFileOps.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <string>

#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchDir.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtFileInfo.h"

namespace {

// Each test works on real files inside its own ScratchDir and checks three things: the return
// value, the error text and the state left on disk. The helpers shown and messagesOf turn library
// strings and a handler's message chain into std::string, so that whole texts can be compared.
// Steps that depend on or change process-wide state, such as privileges, working directory or
// stderr, run in a forked child, and its output comes back in a ChildOutcome. The copy tests take
// their contents from patterned, because sizes beyond one block matter there.
std::string shown(const BtStr& s) { return s.isNull() ? "<null>" : s.cStr(); }

std::string messagesOf(const BtExceptionHandler& handler) {
    std::string text;
    for (const BtExceptionHandler::Message* m = handler.top(); m != nullptr; m = m->next()) {
        // Prepending reverses the chain. It runs from the newest message to the oldest, so the
        // result lists the messages in the order in which they were reported.
        text = std::string(m->text().cStr()) + "\n" + text;
    }
    return text;
}

// A text of n bytes that differs from position to position, so misplaced blocks show.
std::string patterned(size_t n) {
    std::string text(n, '\0');
    for (size_t i = 0; i < n; ++i) {
        // The step of 7 runs through all 26 letters before repeating, and i / 65536 shifts the
        // pattern once more for each block. Position 65536 gives (458752 + 1) % 26 = 9, so the
        // first four blocks begin with a, j, s and b, and a swapped or repeated block changes the
        // text.
        text[i] = static_cast<char>('a' + (i * 7 + i / 65536) % 26);
    }
    return text;
}

}  // namespace

TEST(BtFileOpsTest, MakeDirectoriesCreatesEveryMissingParent) {
    ScratchDir dir;
    const std::string a = dir / "a";
    // The first parent exists beforehand, so the call has to step over it and create only b and c.
    ASSERT_EQ(mkdir(a.c_str(), 0755), 0);
    BtStr error;
    EXPECT_TRUE(BtMakeDirectories((a + "/b/c").c_str(), &error));
    EXPECT_TRUE(BtIsDirectory((a + "/b/c").c_str()));
    EXPECT_TRUE(error.isNull());
    // A directory that already exists counts as success here, whereas BtMakeDir answers the same
    // situation with code 1.
    EXPECT_TRUE(BtMakeDirectories(a.c_str(), &error));
    // Covers a trailing slash and a call without the error argument.
    EXPECT_TRUE(BtMakeDirectories((dir / "x/y/").c_str()));
    EXPECT_TRUE(BtIsDirectory((dir / "x/y").c_str()));
}

TEST(BtFileOpsTest, MakeDirectoriesStopsAtARegularFile) {
    ScratchDir dir;
    const std::string a = dir / "a";
    ASSERT_EQ(mkdir(a.c_str(), 0755), 0);
    const std::string blocker = dir.writeFile("a/b", "not a directory");
    BtStr error;
    EXPECT_FALSE(BtMakeDirectories((blocker + "/c").c_str(), &error));
    // The message names the component that is in the way, not the longer path that was asked for.
    EXPECT_EQ(shown(error), blocker + " already exists, but is not a directory.");
    EXPECT_FALSE(BtFileExists((blocker + "/c").c_str()));
    // The regular file is now the last component, and the call must still refuse instead of
    // treating the existing name as done.
    EXPECT_FALSE(BtMakeDirectories(blocker.c_str()));
}

TEST(BtFileOpsTest, MakeDirectoriesExplainsAParentWithoutWritePermission) {
    ScratchDir dir;
    const std::string locked = dir / "locked";
    ASSERT_EQ(mkdir(locked.c_str(), 0555), 0);
    bool dropped = false;
    // The superuser may write into a directory of mode 0555, so the refusal can only be seen in a
    // child that has given up its privileges.
    const ChildOutcome child = ForkUnprivileged(
        [&] {
            BtStr error;
            const bool made = BtMakeDirectories((locked + "/new").c_str(), &error);
            const BtMakeDirResult result = BtMakeDir((locked + "/other").c_str());
            return std::string(made ? "made " : "refused ") + shown(error) + " " + std::to_string(result.code) + " " +
                   shown(result.message);
        },
        &dropped);
    // Without the drop the child's output proves nothing, so this check has to come before the
    // assertions on it.
    if (!dropped) {
        GTEST_SKIP() << "cannot run without privileges here";
    }
    ASSERT_TRUE(child.exited);
    // BtMakeDirectories explains the locked parent in words, while BtMakeDir reports the same
    // obstacle as code 2 with a null message, which shown prints as <null>.
    EXPECT_EQ(child.output, "refused " + locked + " is not writable. 2 <null>");
}

// Code 0 means created and 1 means the name already exists, both without a message. Code 3 comes
// with the system's error text, here for a missing parent. Code 2 needs a parent without write
// permission and is covered by the test above.
TEST(BtFileOpsTest, MakeDirReportsItsOutcome) {
    ScratchDir dir;
    const BtMakeDirResult created = BtMakeDir((dir / "d").c_str());
    EXPECT_EQ(created.code, 0);
    EXPECT_TRUE(created.message.isNull());
    const BtMakeDirResult again = BtMakeDir((dir / "d").c_str());
    EXPECT_EQ(again.code, 1);
    EXPECT_TRUE(again.message.isNull());
    const BtMakeDirResult orphan = BtMakeDir((dir / "none/d").c_str());
    EXPECT_EQ(orphan.code, 3);
    EXPECT_EQ(shown(orphan.message), "No such file or directory");
}

TEST(BtFileOpsTest, RemoveLinkAndChangeDirectory) {
    ScratchDir dir;
    const std::string file = dir.writeFile("f", "x");
    const std::string sub = dir / "sub";
    ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
    EXPECT_TRUE(BtMakeSymlink(file.c_str(), (dir / "l").c_str()));
    EXPECT_TRUE(BtIsSymlink((dir / "l").c_str()));
    // The name l is taken by the first link, so the second attempt must fail and not replace it.
    EXPECT_FALSE(BtMakeSymlink(file.c_str(), (dir / "l").c_str()));
    EXPECT_TRUE(BtRemoveFile((dir / "l").c_str()));
    // Removing the link must leave the file it points to in place.
    EXPECT_TRUE(BtFileExists(file.c_str()));
    EXPECT_FALSE(BtRemoveFile((dir / "l").c_str()));
    // The scratch directory still holds f and sub, and a directory with entries must not be
    // removed.
    EXPECT_FALSE(BtRemoveDir(dir.path().c_str()));
    EXPECT_TRUE(BtRemoveDir(sub.c_str()));
    EXPECT_FALSE(BtFileExists(sub.c_str()));
    // The working directory belongs to the whole process, so it is changed in a child and later
    // tests keep theirs.
    const ChildOutcome child = ForkChild([&] {
        char buffer[4096];
        const bool changed = BtChangeDir(dir.path().c_str());
        return std::string(changed ? "changed " : "stayed ") + (getcwd(buffer, sizeof buffer) ? buffer : "?") +
               (BtChangeDir((dir / "none").c_str()) ? " changed" : " stayed");
    });
    ASSERT_TRUE(child.exited);
    // getcwd returns a path with symbolic links resolved, so this comparison holds only if the
    // scratch path is already in that form.
    EXPECT_EQ(child.output, "changed " + dir.path() + " stayed");
}

TEST(BtFileOpsTest, TouchSetsTheModificationTimeAndKeepsTheAccessTime) {
    ScratchDir dir;
    const std::string file = dir.writeFile("f", "x");
    // Both times are set far in the past, so a changed access time or an unchanged modification
    // time is certain to show.
    utimbuf old{1000000000, 1000000000};
    ASSERT_EQ(utime(file.c_str(), &old), 0);
    // Taken before the call as a lower bound, because the exact second of the touch cannot be
    // predicted.
    const time_t before = time(nullptr);
    BtTouchFile(file.c_str());
    struct stat info;
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_atime, 1000000000);
    EXPECT_GE(info.st_mtime, before);
    BtTouchFile((dir / "missing").c_str());
    // Unlike the touch command, BtTouchFile must not create a missing file.
    EXPECT_FALSE(BtFileExists((dir / "missing").c_str()));
}

TEST(BtFileOpsTest, RemovePermissionClearsOnlyTheGivenBits) {
    ScratchDir dir;
    const std::string file = dir.writeFile("f", "x");
    ASSERT_EQ(chmod(file.c_str(), 0764), 0);
    struct stat info;
    EXPECT_TRUE(BtRemoveOwnerWrite(file.c_str()));
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    // Taking the owner's write bit 0200 from 0764 leaves 0564, and taking 0400 from that leaves
    // 0164. The mask 07777 drops the file type bits that st_mode also holds.
    EXPECT_EQ(info.st_mode & 07777, 0564u);
    EXPECT_TRUE(BtRemoveOwnerRead(file.c_str()));
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0164u);
    const std::string missing = dir / "missing";
    // The failure text goes to stderr, which the child's outcome captures apart from the returned
    // "f".
    const ChildOutcome child =
        ForkChild([&] { return std::string(BtRemovePermission(missing.c_str(), 0400) ? "t" : "f"); });
    EXPECT_EQ(child.output, "f");
    EXPECT_EQ(child.errors, "Unable to stat file " + missing + "\n");
}

TEST(BtFileOpsTest, CopyFileCopiesEveryBlock) {
    ScratchDir dir;
    // Three full blocks of 65536 bytes and a rest of 123 make the copy loop handle both whole
    // blocks and a short last one.
    const std::string contents = patterned(3 * 65536 + 123);
    const std::string source = dir.writeFile("source", contents);
    // The old destination is longer than the source, so any bytes that survive past the new end
    // would break the comparison.
    const std::string destination = dir.writeFile("destination", patterned(5 * 65536));
    BtExceptionHandler handler;
    EXPECT_TRUE(BtCopyFile(source.c_str(), destination.c_str(), handler));
    EXPECT_FALSE(handler.hasMessages());
    EXPECT_EQ(ReadFileText(destination), contents);
    struct stat info;
    ASSERT_EQ(stat(destination.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    EXPECT_TRUE(BtCopyFile(source.c_str(), (dir / "fresh").c_str(), handler));
    EXPECT_EQ(ReadFileText(dir / "fresh"), contents);
}

// Opening the destination for writing would truncate the source before it is read. The alias has a
// different path but is the same file, so comparing path strings would not be enough to notice it.
TEST(BtFileOpsTest, CopyFileOntoItselfLeavesItIntact) {
    ScratchDir dir;
    const std::string contents = patterned(2 * 65536 + 5);
    const std::string file = dir.writeFile("f", contents);
    const std::string alias = dir / "alias";
    ASSERT_EQ(symlink(file.c_str(), alias.c_str()), 0);
    BtExceptionHandler handler;
    EXPECT_TRUE(BtCopyFile(file.c_str(), file.c_str(), handler));
    EXPECT_TRUE(BtCopyFile(file.c_str(), alias.c_str(), handler));
    EXPECT_EQ(ReadFileText(file), contents);
    EXPECT_FALSE(handler.hasMessages());
}

TEST(BtFileOpsTest, CopyFileNamesTheFileThatFailed) {
    ScratchDir dir;
    const std::string source = dir.writeFile("source", "abc");
    const std::string missing = dir / "missing";
    const std::string uncreatable = dir / "none/destination";
    BtExceptionHandler handler;
    EXPECT_FALSE(BtCopyFile(missing.c_str(), (dir / "d").c_str(), handler));
    // A source that cannot be opened must not leave an empty destination behind, so the source has
    // to be opened first.
    EXPECT_FALSE(BtFileExists((dir / "d").c_str()));
    EXPECT_FALSE(BtCopyFile(source.c_str(), uncreatable.c_str(), handler));
    // A directory can be opened for reading, but reading from it fails, so this case reaches the
    // read error and not the open error.
    EXPECT_FALSE(BtCopyFile(dir.path().c_str(), (dir / "d2").c_str(), handler));
    EXPECT_EQ(messagesOf(handler), "Couldn't open " + missing + "\nCouldn't create " + uncreatable +
                                       "\nError reading from " + dir.path() + ".\n");
    // On Linux each write to /dev/full fails for lack of space. The device is missing on some
    // systems, hence the check.
    if (BtFileExists("/dev/full")) {
        BtExceptionHandler full;
        EXPECT_FALSE(BtCopyFile(source.c_str(), "/dev/full", full));
        EXPECT_EQ(messagesOf(full), "Error writing to /dev/full.\n");
    }
}

TEST(BtFileOpsTest, FileOpenIsFopen) {
    ScratchDir dir;
    FILE* file = BtFileOpen((dir / "f").c_str(), "w");
    // Must be an ASSERT, as the following lines would use a null stream.
    ASSERT_NE(file, nullptr);
    std::fputs("text", file);
    std::fclose(file);
    EXPECT_EQ(ReadFileText(dir / "f"), "text");
    EXPECT_EQ(BtFileOpen((dir / "missing").c_str(), "r"), nullptr);
}
