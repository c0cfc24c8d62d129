// Tests of the log file: line layout, creation, rotation and refusal to follow planted links.
#include "toolkit/BtLog.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>
#include <cctype>
#include <string>

#include "tests/support/ScratchDir.h"

namespace {

// The text with every time stamp "(MM/DD/YYYY HH:MM:SS) " replaced by "(T) ".
std::string withoutStamps(const std::string& text) {
    // A '0' stands for any digit, and every other character must match itself.
    const std::string shape = "00/00/0000 00:00:00";
    std::string result;
    size_t i = 0;
    while (i < text.size()) {
        // A whole stamp takes 22 characters: 19 for the shape, one for the opening bracket and two
        // for the closing bracket and space. The length test comes before the second compare,
        // which would throw if its start lay past the end of the text.
        bool stamp = text.compare(i, 1, "(") == 0 && text.size() >= i + shape.size() + 3 &&
                     text.compare(i + 1 + shape.size(), 2, ") ") == 0;
        for (size_t k = 0; stamp && k < shape.size(); ++k) {
            const char c = text[i + 1 + k];
            stamp = shape[k] == '0' ? std::isdigit(static_cast<unsigned char>(c)) != 0 : c == shape[k];
        }
        if (stamp) {
            result += "(T) ";
            i += shape.size() + 3;
        } else {
            // Moving on by a single character lets a stamp be found at any position, such as after
            // a prefix.
            result += text[i++];
        }
    }
    return result;
}

// Points the log into a scratch directory and puts every setting back afterwards, so that no
// test touches the real log in the temporary directory.
class BtLogTest : public testing::Test {
protected:
    // The old paths must be read before the new ones are set, or TearDown would have nothing to
    // put back.
    void SetUp() override {
        savedPath = BtLogPath();
        savedBackup = BtLogBackupPath();
        logPath = dir / "test.log";
        backupPath = dir / "test.last_log";
        BtSetLogPath(logPath.c_str());
        BtSetLogBackupPath(backupPath.c_str());
    }
    // Runs even when an ASSERT ends the test early, so a changed prefix or size limit cannot leak
    // into the next test.
    void TearDown() override {
        BtSetLogPath(savedPath);
        BtSetLogBackupPath(savedBackup);
        BtSetLogPrefix(BtStr());
        BtSetLogMaxSize(kBtLogDefaultMaxSize);
    }

    ScratchDir dir;
    std::string logPath;
    std::string backupPath;
    BtStr savedPath;
    BtStr savedBackup;
};

// Uses no fixture, because SetUp would replace the very paths checked here.
TEST(BtLogDefaultsTest, LogLivesInTheTemporaryDirectory) {
    EXPECT_EQ(BtLogPath(), "/var/tmp/default.log");
    EXPECT_EQ(BtLogBackupPath(), "/var/tmp/default.last_log");
}

TEST_F(BtLogTest, LinesCarryTheTimeStampAndTheOptionalPrefix) {
    BtLogPrintf("first %d", 1);
    BtSetLogPrefix("X");
    BtLogPrintf("second %s", "two");
    std::ostringstream prefix;
    BtLogWritePrefix(prefix);
    EXPECT_EQ(prefix.str(), "X: ");

    // The prefix applies only from the moment it is set: the first line has none, and the second
    // has it ahead of the stamp.
    const std::string text = ReadFileText(logPath);
    EXPECT_EQ(withoutStamps(text), "(T) first 1\nX: (T) second two\n");
}

TEST_F(BtLogTest, MissingFileIsCreatedPrivatelyByEitherWriter) {
    BtLogAppendLine("appended");
    struct stat info;
    ASSERT_EQ(stat(logPath.c_str(), &info), 0);
    // The mask drops the file type bits and keeps the permissions, which must let only the owner
    // read and write.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(withoutStamps(ReadFileText(logPath)), "(T) appended\n");

    // Removes the log so that the other writer has to create it too. The result is 0 although no
    // backup was ever made.
    ASSERT_EQ(BtRemoveLogFiles(), 0);
    BtLogPrintf("printed");
    ASSERT_EQ(stat(logPath.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(withoutStamps(ReadFileText(logPath)), "(T) printed\n");
}

TEST_F(BtLogTest, LongMessagesAreCutAt1023Characters) {
    // The limit covers the message alone: the stamp and the line feed come on top of the 1023
    // characters.
    const std::string longText(1500, 'm');
    BtLogPrintf("%s", longText.c_str());
    const std::string text = ReadFileText(logPath);
    EXPECT_EQ(withoutStamps(text), "(T) " + std::string(1023, 'm') + "\n");
}

TEST_F(BtLogTest, RotatesOnlyAboveTheSizeLimit) {
    dir.writeFile("test.last_log", "older backup\n");
    // Exactly 100000 bytes is still within the default limit. The size that counts is the one
    // before the write, so the new line may take the file past it.
    const std::string full(100000, 'a');
    dir.writeFile("test.log", full);
    BtLogPrintf("kept");
    std::string text = ReadFileText(logPath);
    ASSERT_EQ(text.compare(0, full.size(), full), 0);
    EXPECT_EQ(withoutStamps(text.substr(full.size())), "(T) kept\n");
    EXPECT_EQ(ReadFileText(backupPath), "older backup\n");

    // One byte more moves the old content to the backup path, replacing the older backup, and the
    // new line starts a fresh log.
    const std::string over(100001, 'b');
    dir.writeFile("test.log", over);
    BtLogPrintf("fresh");
    EXPECT_EQ(ReadFileText(backupPath), over);
    EXPECT_EQ(withoutStamps(ReadFileText(logPath)), "(T) fresh\n");
}

TEST_F(BtLogTest, SizeLimitCanBeChanged) {
    BtSetLogMaxSize(10);
    // Eleven bytes against a limit of ten.
    dir.writeFile("test.log", "0123456789A");
    BtLogPrintf("after");
    EXPECT_EQ(ReadFileText(backupPath), "0123456789A");
}

TEST_F(BtLogTest, PlantedLinksAreNeverFollowed) {
    const std::string victim = dir.writeFile("victim", "precious\n");
    ASSERT_EQ(symlink(victim.c_str(), logPath.c_str()), 0);

    testing::internal::CaptureStderr();
    BtLogAppendLine("appended");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Unable to open log file.\n");
    EXPECT_EQ(ReadFileText(victim), "precious\n");

    // A link to a missing file does not count as an existing log, and is not followed to create
    // that file.
    ASSERT_EQ(unlink(logPath.c_str()), 0);
    const std::string target = dir / "created-elsewhere";
    ASSERT_EQ(symlink(target.c_str(), logPath.c_str()), 0);
    BtSetLogPrefix("P");
    testing::internal::CaptureStderr();
    BtLogPrintf("printed");
    // Both messages carry the prefix: the first comes from the failed creation, the second from
    // the print call that needed the file.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "P: Unable to create \"" + logPath + "\".\nP: Unable to create log file.\n");
    EXPECT_NE(access(target.c_str(), F_OK), 0);

    // Nor can a FIFO at the log path hold the program up.
    ASSERT_EQ(unlink(logPath.c_str()), 0);
    // Opening a FIFO for writing normally waits for a reader. There is none here, so a blocking
    // open would hang the test instead of failing it.
    ASSERT_EQ(mkfifo(logPath.c_str(), 0666), 0);
    testing::internal::CaptureStderr();
    BtLogAppendLine("blocked?");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "P: Unable to open log file.\n");
}

TEST_F(BtLogTest, AFileOfAnotherUserOrWithASecondNameIsRefused) {
    const std::string other = dir.writeFile("elsewhere", "kept\n");
    struct Case {
        const char* label;
        bool needsRoot;
        // Puts a file at the log path and returns the path of the file whose content must stay
        // unchanged.
        std::string (*plant)(const std::string& logPath, const std::string& other);
    };
    const Case cases[] = {
        {"a second name of another file", false,
         [](const std::string& path, const std::string& target) {
             // A hard link is an ordinary file under a second name, so refusing symbolic links
             // does not catch it.
             EXPECT_EQ(0, link(target.c_str(), path.c_str()));
             return target;
         }},
        {"a file another user planted", true,
         [](const std::string& path, const std::string&) {
             EXPECT_EQ(0, close(open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666)));
             // The umask may have cleared bits of the mode given to open, so the mode is set again
             // to make the file writable for everyone.
             EXPECT_EQ(0, chmod(path.c_str(), 0666));
             EXPECT_EQ(0, chown(path.c_str(), 65534, 65534));
             return path;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Giving a file to another user takes root rights, so without them this case is skipped.
        if (c.needsRoot && geteuid() != 0)
            continue;
        // Clears what the previous case planted, since link and O_EXCL both fail on an existing
        // name. On the first pass there is nothing to remove, and the result is ignored.
        unlink(logPath.c_str());
        const std::string watched = c.plant(logPath, other);
        const std::string before = ReadFileText(watched);
        testing::internal::CaptureStderr();
        BtLogAppendLine("secret");
        EXPECT_EQ("Unable to open log file.\n", testing::internal::GetCapturedStderr());
        testing::internal::CaptureStderr();
        // Explicit creation must refuse the planted file as well, not take it for a usable log.
        EXPECT_FALSE(BtCreateLogFile());
        EXPECT_EQ("Unable to create \"" + logPath + "\".\n", testing::internal::GetCapturedStderr());
        EXPECT_EQ(before, ReadFileText(watched));
    }
}

TEST_F(BtLogTest, FailedRenameTruncatesTheLogInPlace) {
    const std::string over(100001, 'c');
    dir.writeFile("test.log", over);
    // A non-empty directory at the backup path can neither be removed as a file nor replaced.
    ASSERT_EQ(mkdir(backupPath.c_str(), 0755), 0);
    dir.writeFile("test.last_log/keep", "");
    testing::internal::CaptureStderr();
    BtLogPrintf("after");
    // The failed rename goes unreported; the old content is dropped and only the new line remains.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(withoutStamps(ReadFileText(logPath)), "(T) after\n");
}

TEST_F(BtLogTest, UnwritableDirectoryIsReportedOnTheErrorStream) {
    // The parent directories do not exist, and the log does not create them.
    BtSetLogPath((dir / "missing/dir/test.log").c_str());
    testing::internal::CaptureStderr();
    BtLogPrintf("nowhere");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Unable to create \"" + dir / "missing/dir/test.log" + "\".\nUnable to create log file.\n");
    testing::internal::CaptureStderr();
    BtLogAppendLine("nowhere");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Unable to open log file.\n");
}

TEST_F(BtLogTest, RemovingTheFilesReportsTheLogRemoval) {
    BtLogPrintf("x");
    dir.writeFile("test.last_log", "b");
    EXPECT_EQ(BtRemoveLogFiles(), 0);
    EXPECT_NE(access(logPath.c_str(), F_OK), 0);
    EXPECT_NE(access(backupPath.c_str(), F_OK), 0);
    // The log is already gone, so its removal fails this time.
    EXPECT_EQ(BtRemoveLogFiles(), -1);
}

}  // namespace
