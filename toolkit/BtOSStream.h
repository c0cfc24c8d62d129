// BtOSStream: the in-memory output stream texts are built with.
#pragma once

#include <ostream>

#include "toolkit/BtSStreamBuf.h"
#include "toolkit/BtStr.h"

/// Output stream writing into its own BtSStreamBuf: one malloc for the first 1024 bytes and one
/// realloc per further 1024 bytes; running out of memory aborts the process.
class BtOSStream : public BtSStreamBase, public std::basic_ostream<char> {
public:
    BtOSStream();
    BtOSStream(const BtOSStream&) = delete;
    BtOSStream& operator=(const BtOSStream&) = delete;
    /// Frees the buffer's block.
    ~BtOSStream() override;

    /// Copy of the text written so far (up to the first NUL written, if any); writing may
    /// continue afterwards. Grows the block when it is full, since the text is NUL-terminated
    /// in place.
    BtStr text();
};
