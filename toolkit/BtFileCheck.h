// BtFileCheck: checks that a file can be read or written, explaining why not.
#pragma once

class BtExceptionHandler;

/// True when the file can be read. Otherwise false with the reasons pushed on handler, oldest
/// first: a file that opens but is a directory gives "<path> is a directory."; one that exists
/// but does not open gives "File is a directory." (readable directory) or "Insufficient access to
/// read file.  Check permissions.", then "Unable to read \"<path>\"."; a missing file gives "File
/// does not exist." and "Unable to open \"<path>\".". A file that exists and is readable but does
/// not open counts as readable. The check never waits on a FIFO or device.
bool BtCheckReadable(const char* path, BtExceptionHandler& handler);

/// True when the file can be written: an existing file must be writable and no directory; for a
/// new file, its directory (taken from the path, or from the working directory for a bare name)
/// must exist and be writable. Otherwise false with one of "File is a directory.", "Insufficient
/// access to write to existing file.  Check permissions.", "Unable to determine the directory for
/// \"<path>\".", "Insufficient access to create file in \"<directory>\".  Check permissions." or
/// "Parent directory \"<directory>\" does not exist.", then "File \"<path>\" is unwritable.".
bool BtCheckWritable(const char* path, BtExceptionHandler& handler);

/// BtCheckReadable on BtGlobalExceptionHandler.
bool BtCheckReadableGlobal(const char* path);
/// BtCheckWritable on BtGlobalExceptionHandler.
bool BtCheckWritableGlobal(const char* path);
