// WireBytes: the big-endian bytes that the test peers write and expect: 16- and 32-bit values, the
// bit pattern of a float and framed texts.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace wirebytes {

/// The low 16 bits of value, high byte first.
inline std::string u16(int value) {
    const char bytes[2] = {static_cast<char>((value >> 8) & 0xFF), static_cast<char>(value & 0xFF)};
    return std::string(bytes, 2);
}

/// value as four bytes, high byte first.
inline std::string u32(uint32_t value) {
    return u16(static_cast<int>(value >> 16)) + u16(static_cast<int>(value & 0xFFFF));
}

/// The 32-bit pattern of value, high byte first.
inline std::string f32(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return u32(bits);
}

/// A framed message: the length of text in 32 bits, then text.
inline std::string framed(const std::string& text) { return u32(static_cast<uint32_t>(text.size())) + text; }

}  // namespace wirebytes
