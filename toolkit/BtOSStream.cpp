// BtOSStream: construction and taking the text out of the in-memory output stream.
#include "toolkit/BtOSStream.h"

BtOSStream::BtOSStream() : std::basic_ostream<char>(&streamBuf) {}

BtOSStream::~BtOSStream() = default;

BtStr BtOSStream::text() {
    const char* terminated = streamBuf.terminatedText();
    return BtStr(terminated != nullptr ? terminated : "");
}
