// Tests of the questions about a file: access, file type, size and modification time.
#include "toolkit/BtFileInfo.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utime.h>

#include <cstring>
#include <string>

#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchDir.h"

TEST(BtFileInfoTest, FileTypesFollowLinksOnlyWhereAsked) {
    ScratchDir dir;
    const std::string file = dir.writeFile("plain", "abc");
    const std::string script = dir.writeFile("script", "#!/bin/sh\n");
    ASSERT_EQ(chmod(script.c_str(), 0755), 0);
    const std::string sub = dir / "sub";
    ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
    const std::string linkToSub = dir / "link";
    ASSERT_EQ(symlink(sub.c_str(), linkToSub.c_str()), 0);
    const std::string dangling = dir / "dangling";
    // The target of this link does not exist, so questions that follow links must answer no while
    // BtIsSymlink still answers yes.
    ASSERT_EQ(symlink((dir / "nothing").c_str(), dangling.c_str()), 0);
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const std::string socketPath = dir / "sock";
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address was zeroed and at most its size minus one bytes are copied, so the last byte
    // stays zero and ends the path.
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    // Binding creates the socket's entry in the directory, which is what the table below asks
    // about.
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    // The rows differ where links count. The link to "sub" is a directory only when followed, and
    // the dangling link is a symlink that does not exist. "sub" has execute permission but is not
    // an executable file, because it is not a regular one.
    const struct {
        std::string path;
        bool directory, directoryNoFollow, symlink, fifo, executable;
        int exists;
    } cases[] = {
        {file, false, false, false, false, false, 1},
        {script, false, false, false, false, true, 1},
        {sub, true, true, false, false, false, 1},
        {linkToSub, true, false, true, false, false, 1},
        {dangling, false, false, true, false, false, 0},
        {fifo, false, false, false, true, false, 1},
        {socketPath, false, false, false, false, false, 1},
        {dir / "missing", false, false, false, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(BtIsDirectory(c.path.c_str()), c.directory);
        // Passing false asks about the path itself, so a link to a directory is not a directory
        // here.
        EXPECT_EQ(BtIsDirectory(c.path.c_str(), false), c.directoryNoFollow);
        EXPECT_EQ(BtIsSymlink(c.path.c_str()), c.symlink);
        EXPECT_EQ(BtIsFifo(c.path.c_str()), c.fifo);
        EXPECT_EQ(BtIsExecutableFile(c.path.c_str()), c.executable);
        EXPECT_EQ(BtFileExists(c.path.c_str()), c.exists);
    }
    close(fd);
    EXPECT_FALSE(BtIsDirectory(nullptr));
    EXPECT_EQ(BtFileExists(nullptr), 0);
    // The type bits of a block device, 0060000, include the directory bit 0040000, so testing that
    // bit alone would take the device for a directory. The device may be absent, hence the
    // condition.
    if (BtFileExists("/dev/loop0")) {
        EXPECT_FALSE(BtIsDirectory("/dev/loop0"));
    }
}

TEST(BtFileInfoTest, AccessTestsFollowTheModeForAnUnprivilegedUser) {
    ScratchDir dir;
    const std::string file = dir.writeFile("f", "x");
    // Everyone may read and nobody may write or execute. A privileged user could write anyway, so
    // the answers are taken in a child without privileges.
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    bool dropped = false;
    const ChildOutcome child = ForkUnprivileged(
        [&] {
            // Each answer becomes one digit in the order read, write, execute, so "100" means
            // readable only.
            return std::to_string(BtFileIsReadable(file.c_str())) + std::to_string(BtFileIsWritable(file.c_str())) +
                   std::to_string(BtFileIsExecutable(file.c_str()));
        },
        &dropped);
    if (!dropped) {
        GTEST_SKIP() << "cannot run without privileges here";
    }
    ASSERT_TRUE(child.exited);
    EXPECT_EQ(child.output, "100");
}

TEST(BtFileInfoTest, SizeAndModificationTime) {
    ScratchDir dir;
    const std::string file = dir.writeFile("data", std::string(1234, 'x'));
    EXPECT_EQ(BtFileSize(file.c_str()), 1234);
    // A missing file gives 0, the same as an empty one, so the size alone does not show whether a
    // file exists.
    EXPECT_EQ(BtFileSize((dir / "missing").c_str()), 0);

    // The access time comes first and the modification time second; the two differ widely, so
    // returning the wrong one would be noticed.
    utimbuf times{1000, 1600000000};
    ASSERT_EQ(utime(file.c_str(), &times), 0);
    EXPECT_EQ(BtFileModTime(file.c_str()), 1600000000);
    EXPECT_EQ(BtFileModTime((dir / "missing").c_str()), 0);
    EXPECT_EQ(BtFileModTime(nullptr), 0);
}

TEST(BtFileInfoTest, OpeningForReadingNeverWaitsOnAFifo) {
    ScratchDir dir;
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const ChildOutcome child = ForkChild(
        [&] {
            alarm(5);
            // The digit after the word shows that the modification time of a FIFO can be read as
            // well, without waiting for a writer.
            return std::string(BtFileOpensForReading(fifo.c_str()) ? "opens" : "refused") + " " +
                   std::to_string(BtFileModTime(fifo.c_str()) > 0);
        },
        10);
    ASSERT_TRUE(child.exited) << "opening the FIFO blocked";
    EXPECT_EQ(child.output, "opens 1");
    // Not waiting must not turn into accepting everything: a missing file is still refused.
    EXPECT_FALSE(BtFileOpensForReading((dir / "missing").c_str()));
}
