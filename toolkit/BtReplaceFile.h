// BtReplaceFile: saves a file's new contents without risking the old ones.
#pragma once

#include <string>

#include "toolkit/BtStr.h"

/// The outcome of BtReplaceFile.
enum class BtReplaceResult {
    /// The file now holds exactly the new contents.
    kReplaced,
    /// The file is a directory or one the process may not write, a chain of symbolic links that
    /// does not end, or no temporary file could be created next to it; nothing changed.
    kNotOpened,
    /// Writing, flushing, closing or renaming the temporary file failed; it has been removed and
    /// the file is as it was.
    kNotWritten,
};

/// Writes contents to a new temporary file in the directory of path, flushes it to the disk,
/// closes it and renames it over path, so that at every moment path holds either its old
/// contents or the new ones. An existing file keeps its permission bits (and, where allowed,
/// its owner); a new one gets 0666 less the umask. When path is a symbolic link the file at the
/// end of its chain of links is replaced, or created when the link dangles, and the links stay; a
/// chain that loops is not followed and nothing is written.
BtReplaceResult BtReplaceFile(const BtStr& path, const std::string& contents);
