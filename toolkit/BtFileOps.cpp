// BtFileOps: operations that change the file system: directories, links, removal, modes, copies.
#include "toolkit/BtFileOps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "toolkit/BtDescriptorIO.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtFileInfo.h"
#include "toolkit/BtOS.h"
#include "toolkit/BtPath.h"

namespace {

// Changes the file system through thin wrappers around system calls, plus two longer jobs:
// BtMakeDirectories works its way up a path by recursion, and BtCopyFile moves data in blocks of
// this size. Failures surface differently from function to function, from a bare false to messages
// on a handler, and BtTouchFile gives no sign at all. The wrappers leave errno as the system call
// set it.
constexpr size_t kCopyBlockBytes = 65536;

BtStr systemMessage(int errorNumber) {
    char* text = BtErrorText(errorNumber);
    BtStr message(text);
    std::free(text);
    return message;
}

}  // namespace

// The code is 0 for a directory made, 1 for a path that exists, 2 for denied access and 3 for
// other errors, the only case with a text. Code 1 does not prove a directory, as EEXIST is also
// given for a file.
BtMakeDirResult BtMakeDir(const char* path) {
    if (mkdir(path, 0777) == 0) {
        return {0, BtStr()};
    }
    switch (errno) {
        case EEXIST:
            return {1, BtStr()};
        case EACCES:
            return {2, BtStr()};
        default:
            return {3, systemMessage(errno)};
    }
}

bool BtMakeDirectories(const BtStr& path, BtStr* errorText) {
    if (path.isNull()) {
        return false;
    }
    if (BtFileExists(path.cStr())) {
        if (BtIsDirectory(path.cStr())) {
            return true;
        }
        if (errorText != nullptr) {
            *errorText = path + " already exists, but is not a directory.";
        }
        return false;
    }
    const BtStr parent = BtDirName(path);
    // Missing parents are made first: with only a present, a/b/c makes a/b and then itself. A null
    // or empty parent ends the recursion. When a parent fails, the text it stored is kept and
    // nothing is tried below it.
    if (!parent.isNull() && parent.length() > 0 && !BtMakeDirectories(parent, errorText)) {
        return false;
    }
    if (mkdir(path.cStr(), 0777) != 0 && errorText != nullptr) {
        // Saved at once, because building the strings below may change errno.
        const int error = errno;
        if (error == EACCES) {
            *errorText = BtDirName(path) + " is not writable.";
        } else if (error == EEXIST) {
            *errorText = path + " already exists.";
        } else {
            *errorText = path + " " + systemMessage(error);
        }
    }
    // The answer comes from looking again, not from mkdir, so a directory that another process
    // made in the meantime counts as success even though errorText was filled.
    return BtIsDirectory(path.cStr());
}

bool BtRemoveDir(const char* path) { return rmdir(path) == 0; }

bool BtRemoveFile(const char* path) { return unlink(path) == 0; }

bool BtChangeDir(const char* path) { return chdir(path) == 0; }

bool BtMakeSymlink(const char* target, const char* linkPath) { return symlink(target, linkPath) == 0; }

void BtTouchFile(const char* path) {
    struct stat info;
    if (stat(path, &info) != 0) {
        return;
    }
    struct utimbuf times;
    // utime sets both times together, so the old access time is passed back in to keep it, in
    // whole seconds.
    times.actime = info.st_atime;
    times.modtime = std::time(nullptr);
    utime(path, &times);
}

bool BtRemovePermission(const char* path, unsigned permissionBits) {
    struct stat info;
    if (stat(path, &info) != 0) {
        std::fprintf(stderr, "Unable to stat file %s\n", path);
        return false;
    }
    // The mask 07777 drops the file type bits that st_mode also carries. Removing 0200 from mode
    // 0644 leaves 0444.
    if (chmod(path, info.st_mode & ~static_cast<mode_t>(permissionBits) & 07777) != 0) {
        std::fputs("Unable to remove permission\n", stderr);
        return false;
    }
    return true;
}

bool BtRemoveOwnerRead(const char* path) { return BtRemovePermission(path, 0400); }

bool BtRemoveOwnerWrite(const char* path) { return BtRemovePermission(path, 0200); }

FILE* BtFileOpen(const char* path, const char* mode) { return std::fopen(path, mode); }

bool BtCopyFile(const char* source, const char* destination, BtExceptionHandler& handler) {
    const int in = open(source, O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        handler.reportError("Couldn't open %s", source);
        return false;
    }
    // Not truncated on opening: when destination is source itself, every block is written back
    // over itself before the length is fixed at the end.
    const int out = open(destination, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (out < 0) {
        handler.reportError("Couldn't create %s", destination);
        close(in);
        return false;
    }
    std::unique_ptr<char[]> block(new char[kCopyBlockBytes]);
    bool copied = true;
    off_t total = 0;
    while (copied) {
        const ssize_t got = read(in, block.get(), kCopyBlockBytes);
        if (got == 0) {
            break;
        }
        if (got < 0) {
            // A signal arrived before any data was read, so nothing is lost by reading again.
            if (errno == EINTR) {
                continue;
            }
            handler.reportError("Error reading from %s.", source);
            // Clearing copied ends the loop without returning, so the descriptors are still closed
            // below.
            copied = false;
        } else if (!BtWriteAll(out, block.get(), static_cast<size_t>(got))) {
            handler.reportError("Error writing to %s.", destination);
            copied = false;
        } else {
            // Only blocks written in full are counted, so total is the length the destination
            // should end with.
            total += got;
        }
    }
    struct stat info;
    // Pipes and devices have no length to set, so ftruncate is kept to regular files.
    const bool regular = fstat(out, &info) == 0 && S_ISREG(info.st_mode);
    // Cuts off what an older, longer file left behind: 100 bytes copied over 300 would otherwise
    // keep 200 old ones. With copied tested last, the length is set after a failed copy too, but
    // no second message is pushed.
    if (regular && ftruncate(out, total) != 0 && copied) {
        handler.reportError("Error writing to %s.", destination);
        copied = false;
    }
    close(in);
    close(out);
    return copied;
}
