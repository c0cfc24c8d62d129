// BtDataFileHeader: the two-line header (id line, "v" and version) every data file begins with.
#pragma once

#include <iosfwd>

#include "toolkit/BtStr.h"

class BtExceptionHandler;

/// Writes id and a line feed, then "v", the version in fixed notation with two decimals (1.00)
/// and a line feed. A null id writes nothing and sets the stream's badbit. The stream's format
/// flags and precision are put back afterwards.
void BtWriteDataFileHeader(std::ostream& out, const char* id, float version);

/// Reads and tests the header. The first line is accepted when it begins with id (only its first
/// 79 characters are read; the rest of the line, up to 80 more characters, is skipped). Then white
/// space is skipped, any one character stands where the writer puts "v", a number follows, and
/// the rest of that line (up to 80 characters) is skipped. The file's version is compatible when
/// its integer part (floor) equals that of version.
///
/// The result is only on handler: the header is bad exactly when this call pushed an error, so
/// callers test whether the newest message is an error right after the call. Messages, oldest
/// first: an empty first line or no input gives "Unable to read data file header." and "File is
/// not a " followed by id; another first line gives "Invalid datafile header id." and the same
/// second message; a missing version gives "Unable to read data file version."; another integer
/// part gives "Unsupported datafile version %.2f. Application uses version %.2f." with the file's
/// and the caller's version. On success the stream stands at the first line after the header.
void BtReadDataFileHeader(std::istream& in, const BtStr& id, BtExceptionHandler& handler,
                          float version);
