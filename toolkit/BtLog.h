// BtLog*: the process-wide diagnostic log file with one generation of backup.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "toolkit/BtStr.h"

// The log is a text file of lines "[<prefix>: ](<%m/%d/%Y %T>) <message>", appended one line at a
// time: every line opens, writes and closes the file. The file is never followed through a
// symbolic link and is created with mode 0600, so a link planted at the log path in the shared
// temporary directory cannot redirect the writes. Problems of the log itself go to the error
// stream, each after BtLogWritePrefix; logging never fails its caller.

/// The size above which BtLogPrintf moves the log to the backup path before writing.
constexpr int64_t kBtLogDefaultMaxSize = 100000;

/// Formats the message printf-style (output beyond 1023 characters is cut). When the log file is
/// missing and cannot be created, writes "Unable to create log file.\n" and drops the line. When
/// the file is larger than the size limit, the backup file is removed, the log is renamed to the
/// backup path (a failed rename is not reported) and a new empty log is created; when that fails,
/// "Unable to rename log file.\n" is written and the line is dropped. Then BtLogAppendLine.
void BtLogPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Appends one line holding the message, stamped with the local time, without existence test or
/// rotation; creates the file when it is missing. When the file cannot be opened (a symbolic link
/// or anything but a regular file stands at the path included, and a file of another user's or
/// with more than one link is refused), writes "Unable to open log file.\n" and drops the line. A null message writes the line only up to ") ", without its line
/// feed.
void BtLogAppendLine(const char* message);

/// Writes the prefix and ": " to out when the prefix is not null; nothing otherwise.
void BtLogWritePrefix(std::ostream& out);

/// Creates the log file empty (an existing regular file is truncated; one that the appending
/// refuses is left alone) and closes it; true when that succeeded. Otherwise writes "Unable to create \"<path>\".\n" and returns false.
bool BtCreateLogFile();

/// Removes the backup file, then the log file; the result of the second removal (0 on success,
/// -1 otherwise, as unlink).
int BtRemoveLogFiles();

/// The text put before every line; null (the default) puts none.
void BtSetLogPrefix(const BtStr& prefix);
/// The log file; BtTempDir() followed by "/default.log" by default.
void BtSetLogPath(const BtStr& path);
const BtStr& BtLogPath();
/// Where the log goes when it grows too large; BtTempDir() followed by "/default.last_log" by
/// default.
void BtSetLogBackupPath(const BtStr& path);
BtStr BtLogBackupPath();
/// The size limit in bytes; kBtLogDefaultMaxSize by default.
void BtSetLogMaxSize(int64_t bytes);
