// Tests of the readable and writable checks on real files, directories and FIFOs.
#include "toolkit/BtFileCheck.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchDir.h"
#include "toolkit/BtExceptionHandler.h"

namespace {

// "E:" or "W:" and the text of every message, oldest first, one per line.
std::string messagesOf(const BtExceptionHandler& handler) {
    std::string text;
    for (const BtExceptionHandler::Message* m = handler.top(); m != nullptr; m = m->next()) {
        // The chain runs newest first, so each text goes in front of those gathered so far, which
        // leaves the oldest at the start.
        text = std::string(m->isError() ? "E:" : "W:") + m->text().cStr() + "\n" + text;
    }
    return text;
}

// The check's result and messages as one text.
std::string readable(const std::string& path) {
    // A new handler for each call keeps messages of earlier checks out of the result.
    BtExceptionHandler handler;
    const bool ok = BtCheckReadable(path.c_str(), handler);
    return (ok ? "true\n" : "false\n") + messagesOf(handler);
}

std::string writable(const std::string& path) {
    BtExceptionHandler handler;
    // The path is passed as given, so relative names are resolved against the working directory of
    // the process that runs the check.
    const bool ok = BtCheckWritable(path.c_str(), handler);
    return (ok ? "true\n" : "false\n") + messagesOf(handler);
}

}  // namespace

TEST(BtFileCheckTest, ReadableExplainsDirectoriesAndMissingFiles) {
    ScratchDir dir;
    const std::string file = dir.writeFile("data.thr", "x");
    const std::string missing = dir / "missing.thr";
    EXPECT_EQ(readable(file), "true\n");
    EXPECT_EQ(readable(dir.path()), "false\nE:" + dir.path() + " is a directory.\n");
    // The cause is pushed first and the general message after it, so the cause reads first in this
    // oldest-first text.
    EXPECT_EQ(readable(missing), "false\nE:File does not exist.\nE:Unable to open \"" + missing + "\".\n");
}

TEST(BtFileCheckTest, ReadableNeverWaitsForTheWriterOfAFifo) {
    ScratchDir dir;
    const std::string fifo = dir / "pipe";
    // Opening a FIFO for reading normally waits until some process opens it for writing, and no
    // writer exists here.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const ChildOutcome child = ForkChild(
        [&] {
            // If the check does block, SIGALRM ends the child after five seconds, so the test
            // fails instead of hanging.
            alarm(5);
            return readable(fifo);
        },
        10);
    ASSERT_TRUE(child.exited) << "the check blocked on the FIFO";
    EXPECT_EQ(child.output, "true\n");
}

TEST(BtFileCheckTest, ReadableExplainsMissingReadPermission) {
    ScratchDir dir;
    const std::string file = dir.writeFile("secret", "x");
    // Mode 0200 lets the owner write but not read. A privileged user could read the file
    // regardless, so the check has to run in a child without privileges.
    ASSERT_EQ(chmod(file.c_str(), 0200), 0);
    bool dropped = false;
    const ChildOutcome child = ForkUnprivileged([&] { return readable(file); }, &dropped);
    // The flag stays false when the privileges could not be given up; the outcome would then say
    // nothing about permissions, so the test is skipped.
    if (!dropped) {
        GTEST_SKIP() << "cannot run without privileges here";
    }
    ASSERT_TRUE(child.exited);
    EXPECT_EQ(child.output, "false\nE:Insufficient access to read file.  Check permissions.\nE:Unable to read \"" +
                                file + "\".\n");
}

TEST(BtFileCheckTest, WritableAcceptsExistingFilesAndNewNamesInWritableDirectories) {
    ScratchDir dir;
    const std::string file = dir.writeFile("data.thr", "x");
    EXPECT_EQ(writable(file), "true\n");
    EXPECT_EQ(writable(dir / "new.thr"), "true\n");
    const ChildOutcome child = ForkChild([&] {
        // Names without a directory part are judged by the working directory, and changing it in a
        // child leaves the test process where it was. One name is new and one exists; both must
        // give the same text, so the order of the two calls does not matter.
        return chdir(dir.path().c_str()) == 0 ? writable("bare.thr") + writable("data.thr") : "chdir failed";
    });
    ASSERT_TRUE(child.exited);
    EXPECT_EQ(child.output, "true\ntrue\n");
}

TEST(BtFileCheckTest, WritableExplainsWhyAPathCannotBeWritten) {
    ScratchDir dir;
    const std::string none = dir / "none";
    // Each expected text holds the specific cause followed by the general message naming the path.
    // The name "x/" ends in a slash and so has no file part, which is reported as an undetermined
    // directory.
    const struct {
        const char* label;
        std::string path;
        std::string expected;
    } cases[] = {
        {"directory", dir.path(), "false\nE:File is a directory.\nE:File \"" + dir.path() + "\" is unwritable.\n"},
        {"missing parent", none + "/new.thr",
         "false\nE:Parent directory \"" + none + "\" does not exist.\nE:File \"" + none +
             "/new.thr\" is unwritable.\n"},
        {"no directory part", "x/",
         "false\nE:Unable to determine the directory for \"x/\".\nE:File \"x/\" is unwritable.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(writable(c.path), c.expected);
    }
}

TEST(BtFileCheckTest, WritableExplainsMissingWritePermission) {
    ScratchDir dir;
    const std::string locked = dir / "locked";
    // Mode 0555 lets a process enter and list the directory but not create files in it.
    ASSERT_EQ(mkdir(locked.c_str(), 0555), 0);
    // This file lies outside the locked directory, so its own mode is the reason for the refusal
    // and not that of its parent.
    const std::string file = dir.writeFile("readonly.thr", "x");
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    bool dropped = false;
    const ChildOutcome child = ForkUnprivileged(
        [&] {
            const std::string existing = writable(file);
            const std::string inside = writable(locked + "/new.thr");
            // The bare name is tried from inside the locked directory, which 0555 permits
            // entering. The message must then name the directory by its full path although the
            // caller gave none.
            return existing + inside + (chdir(locked.c_str()) == 0 ? writable("bare.thr") : "chdir failed");
        },
        &dropped);
    if (!dropped) {
        GTEST_SKIP() << "cannot run without privileges here";
    }
    ASSERT_TRUE(child.exited);
    EXPECT_EQ(child.output,
              "false\nE:Insufficient access to write to existing file.  Check permissions.\nE:File \"" + file +
                  "\" is unwritable.\n"
                  "false\nE:Insufficient access to create file in \"" + locked +
                  "\".  Check permissions.\nE:File \"" + locked + "/new.thr\" is unwritable.\n"
                  "false\nE:Insufficient access to create file in \"" + locked +
                  "\".  Check permissions.\nE:File \"bare.thr\" is unwritable.\n");
}

TEST(BtFileCheckTest, WritableOfABareNameInADeletedWorkingDirectoryExplainsInsteadOfGuessing) {
    ScratchDir dir;
    const std::string gone = dir / "gone";
    const ChildOutcome child = ForkChild([&] {
        // The order matters: the child enters the directory before removing it, and is left in a
        // working directory that no longer has a path. Asking for that path fails, and the check
        // has to report this.
        if (mkdir(gone.c_str(), 0755) != 0 || chdir(gone.c_str()) != 0 || rmdir(gone.c_str()) != 0) {
            return std::string("setup failed");
        }
        return writable("bare.thr");
    });
    ASSERT_TRUE(child.exited);
    EXPECT_EQ(child.output,
              "false\nE:Unable to determine the directory for \"bare.thr\".\nE:File \"bare.thr\" is unwritable.\n");
}

TEST(BtFileCheckTest, GlobalFormsReportOnTheProcessWideHandler) {
    ScratchDir dir;
    const std::string missing = dir / "missing";
    // The process-wide handler keeps its messages after a call, so a child is used to leave the
    // test process's handler untouched.
    const ChildOutcome child = ForkChild([&] {
        // The checks run as separate statements, which fixes their order and makes sure that both
        // run. Neither clears the handler, so the result holds two messages from each, four in
        // all.
        const bool read = BtCheckReadableGlobal(missing.c_str());
        const bool written = BtCheckWritableGlobal((missing + "/x").c_str());
        return std::string(read || written ? "true\n" : "false\n") + messagesOf(BtGlobalExceptionHandler);
    });
    ASSERT_TRUE(child.exited);
    EXPECT_EQ(child.output, "false\nE:File does not exist.\nE:Unable to open \"" + missing +
                                "\".\nE:Parent directory \"" + missing + "\" does not exist.\nE:File \"" + missing +
                                "/x\" is unwritable.\n");
}
