// BtUtf8: the well-formed UTF-8 characters of outside text, as printable and the fonts read them.
#pragma once

#include <cstdint>

/// The length of the well-formed UTF-8 sequence of a character other than a C1 control that
/// starts at text[i] and lies within the n bytes of text; 0 when there is none, an ASCII byte
/// included. Overlong forms, surrogates and code points above U+10FFFF are not well-formed.
int BtUtf8SequenceLength(const unsigned char* text, int i, int n);

/// The code point of the well-formed sequence of length bytes (1 to 4) at text.
uint32_t BtUtf8CodePoint(const unsigned char* text, int length);
