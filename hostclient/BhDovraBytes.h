// BhDovraBytes: the big-endian integer primitives of the camera-server protocol's byte buffers.
#pragma once

#include <cstdint>

namespace BhDovraProtocol {

/// Puts value's byte at p and advances p by one.
void putByte(unsigned char*& p, int value);
/// Puts the low 16 bits of value at p, high byte first, and advances p by two.
void putUShort(unsigned char*& p, int value);
/// Puts the 32 bits of value at p, most significant byte first, and advances p by four.
void putInt32(unsigned char*& p, int32_t value);
/// The 16 bits at p, high byte first, as 0..65535; advances p by two.
int getUShort(const unsigned char*& p);
/// The 32 bits at p, most significant byte first, as a signed value; advances p by four.
int32_t getInt32(const unsigned char*& p);

}  // namespace BhDovraProtocol
