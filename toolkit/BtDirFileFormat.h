// BtDirFileFormat: what the directory history and directory configuration files share: their
// header, which they check with messages of their own, the lines of their block bodies and the
// last check of their writing.
#pragma once

#include <iosfwd>

#include "toolkit/BtStr.h"

class BtExceptionHandler;

/// Reads one line of at most 80 characters ("Error reading file." when that fails, a longer line
/// included) that must begin with id ("Invalid datafile header id."); skips one character (where
/// the writer puts "v") and reads a number ("Unable to read datafile version number."), whose
/// integer part must equal that of version ("Unsupported datafile version %.2f.  Application uses
/// version %.2f." with the file's version and version). True when the header is good; the stream
/// then stands after the number.
bool BtReadDirFileHeader(std::istream& in, const BtStr& id, float version, BtExceptionHandler& handler);

/// Writes id and a line feed, then "v", the version with two decimals and a line feed, flushing
/// after each line. False when the stream has failed after the id line ("Unable to write data file
/// id."; the version line is then not written) or after the version line ("Unable to write data
/// file version.").
bool BtWriteDirFileHeader(std::ostream& out, const BtStr& id, float version, BtExceptionHandler& handler);

/// Flushes out once the body is written; false with "Unable to write data file." when the stream
/// has failed.
bool BtFlushDirFileBody(std::ostream& out, BtExceptionHandler& handler);

/// True when text, written as a line of a block body (after its indent), reads back from the body
/// as exactly that line: it is not empty, holds no line break, has no white space at either end,
/// does not begin with "}" or "#" (which close the block or make the line a comment), does not end
/// in "\" (which joins the next line) and holds no "{" followed only by blanks, tabs or a "#"
/// comment (which opens a nested block).
bool BtBodyLineReadsBack(const BtStr& text);
