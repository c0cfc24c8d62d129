// BtISStream: construction of the in-memory input stream.
#include "toolkit/BtISStream.h"

BtISStream::BtISStream(const char* text)
    : BtSStreamBase(text), std::basic_istream<char>(&streamBuf) {}

BtISStream::~BtISStream() = default;
