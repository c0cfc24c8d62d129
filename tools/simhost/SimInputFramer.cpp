// SimInputFramer: where the commands a client sends begin and end, so that the protocol code gets whole ones.
#include "tools/simhost/SimInputFramer.h"

#include <cstdint>

namespace {

/// Bytes of a 16-bit command ('c' and a camera) and of a threshold command ('t', camera, value).
constexpr long kSelectBytes = 3;
constexpr long kThresholdBytes = 5;
constexpr long kImagesBytes = 2;
/// The bytes a command is found in.
struct Bytes {
    const char* data;
    size_t size;
    char operator[](size_t i) const { return data[i]; }
};

/// The length of a prefix byte, a 32-bit length at offset and the bytes it announces.
long framedLength(const Bytes& bytes, size_t offset, size_t limit) {
    if (bytes.size < offset + 4)
        return 0;
    const auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[offset + i])); };
    const int32_t length = static_cast<int32_t>(byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3));
    if (length < 0 || static_cast<size_t>(length) > limit)
        return -1;
    const long total = static_cast<long>(offset) + 4 + length;
    return bytes.size >= static_cast<size_t>(total) ? total : 0;
}

long needs(const Bytes& bytes, long count) { return bytes.size >= static_cast<size_t>(count) ? count : 0; }

long commandLength(const Bytes& bytes, size_t limit) {
    switch (bytes[0]) {
    case 'C':
        return framedLength(bytes, 1, limit);
    case 't':
        return needs(bytes, kThresholdBytes);
    case 'c':
        if (bytes.size < 3)
            return 0;
        if (bytes[1] == 's' && bytes[2] == 'm')
            return framedLength(bytes, 3, limit);
        return kSelectBytes;
    default:
        return 1;
    }
}

long startLength(const Bytes& bytes) {
    size_t at = 0;
    if (bytes[at] == 'f' && ++at >= bytes.size)
        return 0;
    if (bytes[at] == 't' && ++at >= bytes.size)
        return 0;
    return static_cast<long>(at) + 1;
}

long streamLength(const Bytes& bytes, size_t limit, bool liveFeat) {
    switch (bytes[0]) {
    case 't':
        return needs(bytes, kThresholdBytes);
    case 'm':
        return framedLength(bytes, 1, limit);
    case 'c':
        return liveFeat ? needs(bytes, kSelectBytes) : 1;
    case 'i':
        return liveFeat ? needs(bytes, kImagesBytes) : 1;
    default:
        return 1;
    }
}

}  // namespace

long simCommandLength(SimInputMode mode, const char* data, size_t size, size_t limit) {
    if (size == 0)
        return 0;
    const Bytes bytes{data, size};
    switch (mode) {
    case kSimCommands:
        return commandLength(bytes, limit);
    case kSimRealtimeStart:
        return startLength(bytes);
    case kSimRealtimeHandshake:
        return 1;
    case kSimRealtimeStream:
        return streamLength(bytes, limit, false);
    default:
        return streamLength(bytes, limit, true);
    }
}
