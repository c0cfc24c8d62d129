// BtFileCheck: checks that a file can be read or written, explaining why not.
#include "toolkit/BtFileCheck.h"

#include <unistd.h>

#include <cstring>

#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtFileInfo.h"
#include "toolkit/BtPath.h"

namespace {

// Tests whether a path can be read or written and turns a refusal into messages on a handler.
// Where two messages are pushed, the reason goes first and the sentence naming the path lands on
// top of it. For a path that does not exist yet, the write check looks at the directory that would
// hold it. No file is created, so a later open can still fail if the file system changes in
// between.
constexpr int kCwdBufferSize = 4097;

// The path itself when it names a directory part, else the working directory joined with it;
// null when the working directory cannot be determined.
BtStr fullPathOf(const char* path) {
    if (std::strchr(path, '/') != nullptr) {
        return BtStr(path);
    }
    char buffer[kCwdBufferSize];
    // getcwd fails when the working directory was removed or its path does not fit the buffer. The
    // null result then becomes the "Unable to determine the directory" reason.
    if (getcwd(buffer, sizeof buffer) == nullptr) {
        return BtStr();
    }
    return BtJoinPath(buffer, path);
}

// The reason a path that does not exist cannot be created; null when it can.
BtStr reasonNewFileUnwritable(const char* path) {
    const BtStr full = fullPathOf(path);
    BtStr directory = full.isNull() ? BtStr() : BtDirName(full);
    BtStr reason;
    if (directory.isNull()) {
        reason.format("Unable to determine the directory for \"%s\".", (full.isNull() ? BtStr(path) : full).cStr());
        return reason;
    }
    // Empty but not null stands for the root. Left empty, the name would fail access() and the
    // root would be reported as a missing parent.
    if (directory.length() == 0) {
        directory = "/";
    }
    if (BtFileExists(directory.cStr())) {
        if (BtFileIsWritable(directory.cStr())) {
            return BtStr();
        }
        reason.format("Insufficient access to create file in \"%s\".  Check permissions.", directory.cStr());
        return reason;
    }
    reason.format("Parent directory \"%s\" does not exist.", directory.cStr());
    return reason;
}

}  // namespace

bool BtCheckReadable(const char* path, BtExceptionHandler& handler) {
    if (BtFileOpensForReading(path)) {
        // open() with O_RDONLY succeeds on a directory too, so opening alone does not prove that
        // there is a file to read.
        if (BtIsDirectory(path)) {
            handler.reportError("%s is a directory.", path);
            return false;
        }
        return true;
    }
    if (!BtFileExists(path)) {
        handler.addError("File does not exist.");
        // A null path ends up here, since both tests above give false for it. Past this block path
        // is therefore not null.
        handler.reportError("Unable to open \"%s\".", path != nullptr ? path : "");
        return false;
    }
    if (BtFileIsReadable(path)) {
        // The file could not be opened although access() grants reading, as can happen with a
        // socket. Only a directory is refused at this point.
        if (!BtIsDirectory(path)) {
            return true;
        }
        handler.addError("File is a directory.");
    } else {
        handler.addError("Insufficient access to read file.  Check permissions.");
    }
    handler.reportError("Unable to read \"%s\".", path);
    return false;
}

bool BtCheckWritable(const char* path, BtExceptionHandler& handler) {
    if (path == nullptr) {
        // The empty string fails access() like a missing file, and it can be searched and
        // formatted further down where null could not.
        path = "";
    }
    BtStr reason;
    if (BtFileExists(path)) {
        if (BtIsDirectory(path)) {
            reason = "File is a directory.";
        } else if (BtFileIsWritable(path)) {
            return true;
        } else {
            reason = "Insufficient access to write to existing file.  Check permissions.";
        }
    } else {
        reason = reasonNewFileUnwritable(path);
        // Null means that no obstacle was found, the reverse of the usual null for failure.
        if (reason.isNull()) {
            return true;
        }
    }
    handler.addError(reason);
    handler.reportError("File \"%s\" is unwritable.", path);
    return false;
}

bool BtCheckReadableGlobal(const char* path) { return BtCheckReadable(path, BtGlobalExceptionHandler); }

bool BtCheckWritableGlobal(const char* path) { return BtCheckWritable(path, BtGlobalExceptionHandler); }
