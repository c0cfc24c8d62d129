// BtReplaceFile: temporary file, flush, close and rename.
#include "toolkit/BtReplaceFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Attempts at a free temporary name before giving up; leftovers of crashed saves are skipped.
constexpr int kMaxTemporaryNameAttempts = 100;

// The file that is to be replaced: the target of a symbolic link, else the path itself.
BtStr resolvedTarget(const BtStr& path) {
    struct stat info;
    if (lstat(path.cStr(), &info) != 0 || !S_ISLNK(info.st_mode)) {
        return path;
    }
    char* resolved = realpath(path.cStr(), nullptr);
    if (resolved == nullptr) {
        return path;
    }
    BtStr target(resolved);
    std::free(resolved);
    return target;
}

bool writeAll(int fd, const std::string& contents) {
    const char* next = contents.data();
    size_t remaining = contents.size();
    while (remaining > 0) {
        const ssize_t written = ::write(fd, next, remaining);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        next += written;
        remaining -= static_cast<size_t>(written);
    }
    return true;
}

// Gives the new file the old one's permissions and, when the process may, its owner.
void copyAttributes(int fd, const BtStr& target) {
    struct stat info;
    if (stat(target.cStr(), &info) != 0) {
        return;
    }
    if (fchmod(fd, info.st_mode & 07777) != 0) {
        return;
    }
    const bool sameOwner = info.st_uid == geteuid() && info.st_gid == getegid();
    if (!sameOwner && fchown(fd, info.st_uid, info.st_gid) != 0) {
        // Only a privileged process can give a file away; the saver then owns the new file.
        return;
    }
}

}  // namespace

BtReplaceResult BtReplaceFile(const BtStr& path, const std::string& contents) {
    const BtStr target = resolvedTarget(path);
    // What could not be opened for writing in place is not replaced either.
    struct stat info;
    if (stat(target.cStr(), &info) == 0 && (S_ISDIR(info.st_mode) || access(target.cStr(), W_OK) != 0)) {
        return BtReplaceResult::kNotOpened;
    }
    BtStr temporary;
    int fd = -1;
    for (int attempt = 0; attempt < kMaxTemporaryNameAttempts && fd < 0; ++attempt) {
        temporary = target;
        temporary.appendFormat(".tmp.%ld.%d", static_cast<long>(getpid()), attempt);
        fd = open(temporary.cStr(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            return BtReplaceResult::kNotOpened;
        }
    }
    if (fd < 0) {
        return BtReplaceResult::kNotOpened;
    }
    copyAttributes(fd, target);
    bool ok = writeAll(fd, contents) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temporary.cStr(), target.cStr()) == 0;
    if (!ok) {
        unlink(temporary.cStr());
        return BtReplaceResult::kNotWritten;
    }
    return BtReplaceResult::kReplaced;
}
