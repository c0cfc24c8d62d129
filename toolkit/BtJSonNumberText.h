// BtJSonNumberText: the text of a JSON number as a fresh output stream writes a double.
#pragma once

#include <cstddef>

namespace BtJSonNumberText {

/// Room for every text that format writes, terminator included.
constexpr std::size_t kMaxLength = 32;

/// Writes value into buffer (kMaxLength bytes) exactly as printf's "%g" does: six significant
/// digits, exponent notation when the decimal exponent is below -4 or at least 6, trailing zeros
/// and a trailing point removed ("0.5", "100", "1.23457e+06", "1e-05", "-0", "inf", "-nan").
/// The text is NUL-terminated; the result is its length.
std::size_t format(double value, char* buffer);

}  // namespace BtJSonNumberText
