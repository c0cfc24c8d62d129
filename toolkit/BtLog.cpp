// BtLog*: the process-wide diagnostic log file with one generation of backup.
#include "toolkit/BtLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <string>

#include "toolkit/BtDescriptorIO.h"
#include "toolkit/BtFileInfo.h"
#include "toolkit/BtLocalTime.h"
#include "toolkit/BtOS.h"

namespace {

constexpr int kMessageBufferSize = 1024;
constexpr int kTimeBufferSize = 80;
constexpr char kTimeFormat[] = "%m/%d/%Y %T";
constexpr mode_t kLogFileMode = 0600;
// No link is followed and no FIFO can block the opening; the descriptor does not leak into
// programs started later.
constexpr int kOpenFlags = O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

struct LogSettings {
    BtStr prefix;
    BtStr path = BtStr(BtTempDir()) + "/default.log";
    BtStr backupPath = BtStr(BtTempDir()) + "/default.last_log";
    int64_t maxSize = kBtLogDefaultMaxSize;
};

LogSettings& settings() {
    static LogSettings values;
    return values;
}

// Set up before main, as the settings of a process are expected to be.
[[maybe_unused]] const LogSettings& kEarlySettings = settings();

// Opens the log path with the given extra flags, emptied when truncate is set; -1 unless a
// regular file of this user's with no other name was opened. The temporary directory is shared:
// a file planted there by someone else, or a second name of another file, would let them read the
// log or make it write elsewhere.
int openLogFile(int extraFlags, bool truncate) {
    int fd;
    do {
        fd = open(settings().path.cStr(), kOpenFlags | extraFlags, kLogFileMode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return -1;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid() || info.st_nlink > 1 ||
        (truncate && ftruncate(fd, 0) != 0)) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

void BtLogWritePrefix(std::ostream& out) {
    if (!settings().prefix.isNull()) {
        out << settings().prefix << ": ";
    }
}

bool BtCreateLogFile() {
    const int fd = openLogFile(O_CREAT, true);
    if (fd >= 0) {
        close(fd);
        return true;
    }
    BtLogWritePrefix(std::cerr);
    std::cerr << "Unable to create \"" << settings().path << "\".\n";
    return false;
}

void BtLogAppendLine(const char* message) {
    std::tm now;
    BtLocalTimeNow(now);
    char timeText[kTimeBufferSize];
    if (std::strftime(timeText, sizeof timeText, kTimeFormat, &now) == 0) {
        timeText[0] = '\0';
    }

    const int fd = openLogFile(O_CREAT | O_APPEND, false);
    if (fd < 0) {
        BtLogWritePrefix(std::cerr);
        std::cerr << "Unable to open log file.\n";
        return;
    }
    std::string line;
    if (!settings().prefix.isNull()) {
        line.append(settings().prefix.cStr()).append(": ");
    }
    line.append("(").append(timeText).append(") ");
    if (message != nullptr) {
        line.append(message).append("\n");
    }
    BtWriteAll(fd, line.data(), line.size());
    close(fd);
}

void BtLogPrintf(const char* format, ...) {
    const LogSettings& s = settings();
    if (!BtFileExists(s.path.cStr()) && !BtCreateLogFile()) {
        BtLogWritePrefix(std::cerr);
        std::cerr << "Unable to create log file.\n";
        return;
    }
    if (static_cast<int64_t>(BtFileSize(s.path.cStr())) > s.maxSize) {
        if (BtFileExists(s.backupPath.cStr())) {
            unlink(s.backupPath.cStr());
        }
        rename(s.path.cStr(), s.backupPath.cStr());
        if (!BtCreateLogFile()) {
            BtLogWritePrefix(std::cerr);
            std::cerr << "Unable to rename log file.\n";
            return;
        }
    }
    char message[kMessageBufferSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    BtLogAppendLine(message);
}

int BtRemoveLogFiles() {
    unlink(settings().backupPath.cStr());
    return unlink(settings().path.cStr());
}

void BtSetLogPrefix(const BtStr& prefix) { settings().prefix = prefix; }

void BtSetLogPath(const BtStr& path) { settings().path = path; }

const BtStr& BtLogPath() { return settings().path; }

void BtSetLogBackupPath(const BtStr& path) { settings().backupPath = path; }

BtStr BtLogBackupPath() { return settings().backupPath; }

void BtSetLogMaxSize(int64_t bytes) { settings().maxSize = bytes; }
