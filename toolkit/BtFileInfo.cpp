// BtFileInfo: questions about a file: access, file type, size and modification time.
#include "toolkit/BtFileInfo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>


namespace {

// Answers questions about a path through access(), stat(), lstat() and a trial open(). A null path
// and a failed call both come out as false or 0, so callers cannot tell a missing file from one
// that cannot be examined. access() judges for the real user while the mode tests only look at
// bits, so BtFileIsExecutable and BtIsExecutableFile can disagree about one file. No state is kept
// between calls.
int accessGranted(const char* path, int mode) { return path != nullptr && access(path, mode) == 0 ? 1 : 0; }

// info is filled only when the result is true, so callers test the result before they read a
// field.
bool statOf(const char* path, bool followLinks, struct stat* info) {
    if (path == nullptr) {
        return false;
    }
    return (followLinks ? stat(path, info) : lstat(path, info)) == 0;
}

}  // namespace

int BtFileExists(const char* path) { return accessGranted(path, F_OK); }

int BtFileIsWritable(const char* path) { return accessGranted(path, W_OK); }

int BtFileIsReadable(const char* path) { return accessGranted(path, R_OK); }

int BtFileIsExecutable(const char* path) { return accessGranted(path, X_OK); }

bool BtIsDirectory(const char* path, bool followLinks) {
    struct stat info;
    return statOf(path, followLinks, &info) && S_ISDIR(info.st_mode);
}

bool BtIsSymlink(const char* path) {
    struct stat info;
    // Links are not followed here: stat() would describe the target and never show a link.
    return statOf(path, false, &info) && S_ISLNK(info.st_mode);
}

bool BtIsFifo(const char* path) {
    struct stat info;
    return statOf(path, true, &info) && S_ISFIFO(info.st_mode);
}

bool BtIsExecutableFile(const char* path) {
    struct stat info;
    return statOf(path, true, &info) && S_ISREG(info.st_mode) && (info.st_mode & S_IXUSR) != 0;
}

bool BtFileOpensForReading(const char* path) {
    if (path == nullptr) {
        return false;
    }
    // O_NONBLOCK: opening the reading end of a FIFO would otherwise wait for a writer.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    close(fd);
    return true;
}

long BtFileSize(const char* path) {
    struct stat info;
    // An empty file gives 0 as well, so 0 does not prove a failure.
    return statOf(path, true, &info) ? static_cast<long>(info.st_size) : 0;
}

int64_t BtFileModTime(const char* path) {
    struct stat info;
    if (path == nullptr || !BtFileOpensForReading(path) || stat(path, &info) != 0) {
        return 0;
    }
    return static_cast<int64_t>(info.st_mtime);
}
