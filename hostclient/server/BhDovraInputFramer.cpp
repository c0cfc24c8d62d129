// BhDovraInputFramer: where the commands a client sends begin and end, so that the server code gets whole ones.
#include "hostclient/server/BhDovraInputFramer.h"

#include <cstdint>

#include "hostclient/BhDovraWire.h"
#include "hostclient/server/BhDovraByteCommandServer.h"

namespace BhDovraProtocol {

namespace {

/// The bytes at data.
struct Bytes {
    const unsigned char* data;
    size_t size;
    unsigned char operator[](size_t i) const { return data[i]; }
};

/// The length of the bytes up to offset, an i32 length at offset and the bytes it announces.
long framedLength(const Bytes& bytes, size_t offset, size_t limit) {
    if (bytes.size < offset + kLengthBytes)
        return 0;
    const auto byte = [&](size_t i) { return static_cast<uint32_t>(bytes[offset + i]); };
    const int32_t length = static_cast<int32_t>(byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3));
    if (length < 0 || static_cast<size_t>(length) > limit)
        return -1;
    const long total = static_cast<long>(offset) + kLengthBytes + length;
    return bytes.size >= static_cast<size_t>(total) ? total : 0;
}

long needs(const Bytes& bytes, long count) { return bytes.size >= static_cast<size_t>(count) ? count : 0; }

long commandLength(const Bytes& bytes, size_t limit) {
    size_t needed = 0;
    const ByteCommand command = identifyByteCommand(bytes.data, bytes.size, needed);
    if (needed == 0)
        return 0;
    if (byteCommandLayout(command) == kLengthPrefixedArgument)
        return framedLength(bytes, needed - kLengthBytes, limit);
    return needs(bytes, static_cast<long>(needed));
}

/// The options after 'R': an optional kCompactOption, an optional kTimecodeWantedByte, the rate.
long startLength(const Bytes& bytes) {
    size_t at = 0;
    if (bytes[at] == kCompactOption && ++at >= bytes.size)
        return 0;
    if (bytes[at] == kTimecodeWantedByte && ++at >= bytes.size)
        return 0;
    return static_cast<long>(at) + 1;
}

long streamLength(const Bytes& bytes, size_t limit, bool liveFeat) {
    switch (bytes[0]) {
    case kSetThresholdByte:
        return needs(bytes, kSetThresholdBytes);
    case kMessagePrefix:
        return framedLength(bytes, 1, limit);
    case kSelectCameraByte:
        return liveFeat ? needs(bytes, kSelectCameraBytes) : 1;
    case kImagesCommandByte:
        return liveFeat ? needs(bytes, kImagesCommandBytes) : 1;
    default:
        return 1;
    }
}

}  // namespace

long inputCommandLength(InputMode mode, const unsigned char* data, size_t size, size_t limit) {
    if (size == 0)
        return 0;
    const Bytes bytes{data, size};
    switch (mode) {
    case kCommandInput:
        return commandLength(bytes, limit);
    case kRealtimeStartInput:
        return startLength(bytes);
    case kRealtimeHandshakeInput:
        return 1;
    case kRealtimeStreamInput:
        return streamLength(bytes, limit, false);
    case kLiveFeatInput:
        break;
    }
    return streamLength(bytes, limit, true);
}

}  // namespace BhDovraProtocol
