// BtISStream: the in-memory input stream that parses a caller's text without copying it.
#pragma once

#include <istream>

#include "toolkit/BtSStreamBuf.h"

/// Input stream over a raw string read in place: the text is not copied and must stay unchanged
/// for the stream's lifetime. Reading past its end gives end-of-file in the standard way.
class BtISStream : public BtSStreamBase, public std::basic_istream<char> {
public:
    /// Reads text up to its terminator; a null pointer reads as "".
    explicit BtISStream(const char* text);
    BtISStream(const BtISStream&) = delete;
    BtISStream& operator=(const BtISStream&) = delete;
    ~BtISStream() override;
};
