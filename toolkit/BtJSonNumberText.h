// BtJSonNumberText: the text of a JSON number as a fresh output stream writes a double.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace BtJSonNumberText {

/// Room for every text that format writes, terminator included.
constexpr std::size_t kMaxLength = 32;

/// The texts of 0 to kSmallIntegers - 1, NUL-padded to four bytes.
constexpr int kSmallIntegers = 1000;
struct SmallIntegerTexts {
    char texts[kSmallIntegers][4];
    constexpr SmallIntegerTexts() : texts() {
        for (int i = 0; i < kSmallIntegers; ++i) {
            int k = 0;
            if (i >= 100) {
                texts[i][k++] = char('0' + i / 100);
            }
            if (i >= 10) {
                texts[i][k++] = char('0' + i / 10 % 10);
            }
            texts[i][k] = char('0' + i % 10);
        }
    }
};
inline constexpr SmallIntegerTexts kSmallIntegerTexts{};

/// The part of format kept out of line, for the values but the positive integers below
/// kSmallIntegers; it writes the same text as format for every value.
std::size_t formatOther(double value, char* buffer);

/// Writes value into buffer (kMaxLength bytes) exactly as printf's "%g" does: six significant
/// digits, exponent notation when the decimal exponent is below -4 or at least 6, trailing zeros
/// and a trailing point removed ("0.5", "100", "1.23457e+06", "1e-05", "-0", "inf", "-nan").
/// The text is NUL-terminated; the result is its length.
inline std::size_t format(double value, char* buffer) {
    // The positive integers below 1000, most numbers of the protocol's texts, are looked up here
    // without a call. From 1 up to 2^10 the bits below the point are the significand's
    // 52 - binaryExponent lowest; a set sign bit makes binaryExponent large.
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    unsigned binaryExponent = unsigned(bits >> 52) - 1023u;
    if (binaryExponent < 10) {
        std::uint64_t significand = (bits & ((std::uint64_t(1) << 52) - 1)) | (std::uint64_t(1) << 52);
        unsigned fractionBits = 52 - binaryExponent;
        std::uint64_t n = significand >> fractionBits;
        if ((n << fractionBits) == significand && n < std::uint64_t(kSmallIntegers)) {
            std::memcpy(buffer, kSmallIntegerTexts.texts[n], 4);
            return std::size_t(1 + int(n >= 10) + int(n >= 100));
        }
    }
    return formatOther(value, buffer);
}

}  // namespace BtJSonNumberText
