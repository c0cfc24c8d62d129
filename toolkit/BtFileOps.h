// BtFileOps: operations that change the file system: directories, links, removal, modes, copies.
#pragma once

#include <cstdio>

#include "toolkit/BtStr.h"

class BtExceptionHandler;

/// The outcome of BtMakeDir.
struct BtMakeDirResult {
    /// 0 created, 1 already exists, 2 access denied, 3 any other error.
    int code;
    /// The system's message text for code 3; null for codes 0 to 2.
    BtStr message;
};

/// mkdir with mode 0777.
BtMakeDirResult BtMakeDir(const char* path);

/// Makes the directory and every missing parent (mode 0777); true when the path is a directory
/// afterwards. An existing path that is no directory gives false and "<path> already exists, but
/// is not a directory."; a failed mkdir gives "<directory part> is not writable.", "<path> already
/// exists." or "<path> <system message>". errorText (may be null) receives the text; a parent that
/// cannot be made ends the attempt with false.
bool BtMakeDirectories(const BtStr& path, BtStr* errorText = nullptr);

/// rmdir; true on success.
bool BtRemoveDir(const char* path);
/// unlink; true on success.
bool BtRemoveFile(const char* path);
/// chdir; true on success.
bool BtChangeDir(const char* path);
/// symlink(target, linkPath); true on success.
bool BtMakeSymlink(const char* target, const char* linkPath);

/// Sets the modification time to now and keeps the access time; nothing when the file cannot be
/// examined.
void BtTouchFile(const char* path);

/// Clears the permission bits from the file's mode. On failure "Unable to stat file <path>\n" or
/// "Unable to remove permission\n" goes to the error stream and the result is false.
bool BtRemovePermission(const char* path, unsigned permissionBits);
/// BtRemovePermission with 0400.
bool BtRemoveOwnerRead(const char* path);
/// BtRemovePermission with 0200.
bool BtRemoveOwnerWrite(const char* path);

/// fopen.
FILE* BtFileOpen(const char* path, const char* mode);

/// Copies source to destination (created with mode 0644) in blocks of up to 65536 bytes; true
/// only when every byte was copied. Failures push "Couldn't open <source>", "Couldn't create
/// <destination>", "Error reading from <source>." or "Error writing to <destination>.". The
/// destination ends with exactly the bytes copied; copying a file onto itself leaves it intact.
bool BtCopyFile(const char* source, const char* destination, BtExceptionHandler& handler);
