// BtPrint*: text output of matrix rows and matrices for debugging.
#pragma once

#include <iosfwd>

/// "[", then each of the 3 values right-aligned in 14 characters followed by two blanks, then
/// "]"; the stream is flushed.
void BtPrintRow3(std::ostream& out, const float row[3]);
/// BtPrintRow3 over 4 values.
void BtPrintRow4(std::ostream& out, const float row[4]);
/// "[\n", the first row, "\n " and the row for each further row, then "\n]"; flushed.
void BtPrintMatrix3(std::ostream& out, const float m[9]);
/// BtPrintMatrix3 over the four rows of a 4x4 matrix.
void BtPrintMatrix4(std::ostream& out, const float m[16]);
