// BtReplaceFile: temporary file, flush, close and rename.
#include "toolkit/BtReplaceFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "toolkit/BtDescriptorIO.h"

namespace {

// Attempts at a free temporary name before giving up; leftovers of crashed saves are skipped.
constexpr int kMaxTemporaryNameAttempts = 100;

// Links followed before a chain counts as a loop, as the system's own path lookup allows.
constexpr int kMaxLinkHops = 40;

// The file that is to be replaced: the end of the chain of symbolic links that starts at path,
// which need not exist yet (a dangling link gets its target created). False when the chain does
// not end: a loop, or more than kMaxLinkHops links.
bool resolvedTarget(const BtStr& path, BtStr& target) {
    std::string current = path.cStr();
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat info;
        if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            target = BtStr(current.c_str());
            return true;
        }
        std::string link(static_cast<size_t>(PATH_MAX), '\0');
        const ssize_t length = readlink(current.c_str(), &link[0], link.size());
        if (length <= 0 || static_cast<size_t>(length) >= link.size()) {
            return false;
        }
        link.resize(static_cast<size_t>(length));
        // A relative link is read from the directory that holds it.
        const size_t slash = current.rfind('/');
        if (link[0] != '/' && slash != std::string::npos) {
            link = current.substr(0, slash + 1) + link;
        }
        current = link;
    }
    return false;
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
    BtStr target;
    if (!resolvedTarget(path, target)) {
        return BtReplaceResult::kNotOpened;
    }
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
    bool ok = BtWriteAll(fd, contents.data(), contents.size()) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temporary.cStr(), target.cStr()) == 0;
    if (!ok) {
        unlink(temporary.cStr());
        return BtReplaceResult::kNotWritten;
    }
    return BtReplaceResult::kReplaced;
}
