// BhDovraBytes: the big-endian integer primitives of the camera-server protocol's byte buffers.
#include "hostclient/BhDovraBytes.h"

namespace BhDovraProtocol {

// Writes and reads integers high byte first by shifting, so the result does not depend on the
// machine's byte order. The pointer is moved past each field, so calls in a row walk through a
// message; the caller must make sure that enough bytes are left.
void putByte(unsigned char*& p, int value) { *p++ = static_cast<unsigned char>(value & 0xFF); }

void putUShort(unsigned char*& p, int value) {
    *p++ = static_cast<unsigned char>((value >> 8) & 0xFF);
    *p++ = static_cast<unsigned char>(value & 0xFF);
}

void putInt32(unsigned char*& p, int32_t value) {
    // Shifting the unsigned form is well defined for negative values: -2 is written as FF FF FF
    // FE.
    const uint32_t bits = static_cast<uint32_t>(value);
    *p++ = static_cast<unsigned char>(bits >> 24);
    *p++ = static_cast<unsigned char>((bits >> 16) & 0xFF);
    *p++ = static_cast<unsigned char>((bits >> 8) & 0xFF);
    *p++ = static_cast<unsigned char>(bits & 0xFF);
}

int getUShort(const unsigned char*& p) {
    const int value = (p[0] << 8) | p[1];
    p += 2;
    return value;
}

int32_t getInt32(const unsigned char*& p) {
    // Each byte is widened first, as a high byte of 0x80 or more shifted by 24 would not fit a
    // signed int.
    const uint32_t bits = (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
                          (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
    p += 4;
    return static_cast<int32_t>(bits);
}

}  // namespace BhDovraProtocol
