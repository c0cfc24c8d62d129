// Tests of reading and writing whole files through a byte buffer.
#include "toolkit/BtWholeFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchDir.h"
#include "toolkit/BtByteBuffer.h"
#include "toolkit/BtExceptionHandler.h"

namespace {

// A buffer that holds nothing may have a null begin, which is turned into an empty string without
// building one from null pointers.
std::string bytesOf(const BtByteBuffer& buffer) {
    return buffer.begin() == nullptr ? std::string() : std::string(buffer.begin(), buffer.end());
}

// Each message goes in front of those already gathered, so the top of the handler ends up last.
// Clearing the handler at the end makes each call return just what was reported since the one
// before.
std::string globalMessages() {
    std::string text;
    for (const BtExceptionHandler::Message* m = BtGlobalExceptionHandler.top(); m != nullptr; m = m->next()) {
        text = std::string(m->text().cStr()) + "\n" + text;
    }
    BtGlobalExceptionHandler.clear();
    return text;
}

}  // namespace

TEST(BtWholeFileTest, ReadAndWriteRoundTrip) {
    ScratchDir dir;
    std::string contents(100000, '\0');
    for (size_t i = 0; i < contents.size(); ++i) {
        // As 31 is odd, every run of 256 bytes holds each byte value once, zeros and line ends
        // included, so text handling or a stop at a zero byte would show.
        contents[i] = static_cast<char>(i * 31);
    }
    const std::string source = dir.writeFile("source", contents);
    BtByteBuffer buffer;
    ASSERT_TRUE(BtReadWholeFile(buffer, source.c_str()));
    EXPECT_EQ(bytesOf(buffer), contents);
    // The target already exists, so the write must replace its contents rather than add to them.
    dir.writeFile("target", "old contents that are longer than nothing");
    ASSERT_TRUE(BtWriteWholeFile(buffer, (dir / "target").c_str()));
    EXPECT_EQ(ReadFileText(dir / "target"), contents);

    const std::string empty = dir.writeFile("empty", "");
    BtByteBuffer nothing;
    ASSERT_TRUE(BtReadWholeFile(nothing, empty.c_str()));
    EXPECT_EQ(bytesOf(nothing), "");
    // A buffer that was never filled still writes a file, an empty one.
    BtByteBuffer unused;
    ASSERT_TRUE(BtWriteWholeFile(unused, (dir / "fresh").c_str()));
    EXPECT_EQ(ReadFileText(dir / "fresh"), "");
    EXPECT_EQ(globalMessages(), "");
}

TEST(BtWholeFileTest, FailuresLeaveTheirReasonsOnTheProcessWideHandler) {
    ScratchDir dir;
    const std::string missing = dir / "missing";
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    // Opening a FIFO that has no writer can block for good, so the calls run in a child process
    // and a hang cannot stop the test program.
    const ChildOutcome child = ForkChild(
        [&] {
            // SIGALRM ends the child if a read is still blocked after 5 seconds.
            alarm(5);
            BtByteBuffer buffer;
            std::string text = BtReadWholeFile(buffer, missing.c_str()) ? "read\n" : "refused\n";
            text += globalMessages();
            text += BtReadWholeFile(buffer, fifo.c_str()) ? "read\n" : "refused\n";
            text += globalMessages();
            // The parent directory of this path is itself missing, which gives the write its own
            // reason.
            text += BtWriteWholeFile(buffer, (missing + "/x").c_str()) ? "written\n" : "refused\n";
            return text + globalMessages();
        },
        10);
    ASSERT_TRUE(child.exited) << "reading the FIFO blocked";
    // Each failure lists its cause first and then the file it concerns.
    EXPECT_EQ(child.output, "refused\nFile does not exist.\nUnable to open \"" + missing +
                                "\".\nrefused\nUnable to open file.\nrefused\nParent directory \"" + missing +
                                "\" does not exist.\nFile \"" + missing + "/x\" is unwritable.\n");
}
