// BtUUDecode: decoding of uuencoded line tables, into memory or into a file.
#pragma once

#include <vector>

/// Most bytes one line can hold: the count character carries six bits.
constexpr int kBtUUMaxLineBytes = 63;

/// Decodes one data line into out (room for kBtUUMaxLineBytes) and returns the number of bytes:
/// (first character - 32) & 63 of them, taken from groups of four characters. A line that ends
/// before its count is reached gives the bytes of its complete groups.
int BtUUDecodeLine(const char* line, unsigned char* out);

/// Appends the bytes of a uuencoded table to buffer: lines[0] is the "begin" line, the data lines
/// follow up to a null entry; lines equal to "end" are skipped. Returns 1.
int BtUUDecode(std::vector<unsigned char>& buffer, const char* const* lines);

/// Decodes the table into the file named on its "begin" line (relative to the working
/// directory), making the file's directory when it is missing. With decompress set, a name that
/// ends in ".gz" is decompressed with gunzip afterwards and the result made readable by all.
/// Nothing is written when the file named without ".gz" exists. True when the file was written
/// (and decompressed); otherwise false with the reason on the process-wide status.
bool BtUUDecodeToFile(const char* const* lines, bool decompress);
