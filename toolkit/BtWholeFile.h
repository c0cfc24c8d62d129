// BtWholeFile: reading a whole file into a byte buffer and writing a buffer out as a whole file.
#pragma once

class BtByteBuffer;

/// When BtCheckReadable allows it (its reasons go to BtGlobalExceptionHandler), the buffer's
/// storage is replaced by exactly the file's bytes and the result is true. A file that cannot be
/// opened, or is no regular file (a FIFO or device is never waited on), gives "Unable to open
/// file."; a file that cannot be read completely gives "Error reading from <path>."; both on
/// BtGlobalExceptionHandler, with false and the buffer's storage unspecified.
bool BtReadWholeFile(BtByteBuffer& buffer, const char* path);

/// When BtCheckWritable allows it (reasons on BtGlobalExceptionHandler), the file is created or
/// truncated and the buffer's bytes from begin to end are written; true when all were written.
/// Otherwise "Unable to create file." or "Error writing to <path>." on BtGlobalExceptionHandler.
bool BtWriteWholeFile(const BtByteBuffer& buffer, const char* path);
