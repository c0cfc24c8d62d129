// BtFileInfo: questions about a file: access, file type, size and modification time.
#pragma once

#include <cstdint>

/// 1 when access(2) grants F_OK, else 0 (also for a null path).
int BtFileExists(const char* path);
/// 1 when access(2) grants W_OK, else 0.
int BtFileIsWritable(const char* path);
/// 1 when access(2) grants R_OK, else 0.
int BtFileIsReadable(const char* path);
/// 1 when access(2) grants X_OK, else 0.
int BtFileIsExecutable(const char* path);

/// True when the path names a directory: stat when following links, else lstat (so a link to a
/// directory is no directory). A path that cannot be examined gives false.
bool BtIsDirectory(const char* path, bool followLinks = true);
/// True when lstat finds a symbolic link.
bool BtIsSymlink(const char* path);
/// True when stat finds a FIFO.
bool BtIsFifo(const char* path);
/// True when stat finds a regular file with the owner-execute bit (0100) set.
bool BtIsExecutableFile(const char* path);

/// True when the file can be opened for reading. The test never waits: a FIFO without a writer
/// or a device that would block counts as openable.
bool BtFileOpensForReading(const char* path);

/// The size from stat (links followed); 0 when stat fails.
long BtFileSize(const char* path);

/// The modification time in seconds since 1970 when the file can be opened for reading, else 0
/// (also for a null path). BtCompressedName.h has the form that tries the compressed variants.
int64_t BtFileModTime(const char* path);
