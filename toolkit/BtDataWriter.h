// BtDataWriter: writes the tagged entries and blocks of a data file to a stream.
#pragma once

#include <iosfwd>

#include "toolkit/BtStr.h"
#include "toolkit/BtTimecode.h"
#include "toolkit/BtXYZ.h"

/// Writes tagged text through a stream it does not own: one tagged value per line, block contents
/// indented by two blanks per level, every line ended by a line feed. BtReadTaggedEntry gives back
/// a value without its surrounding white space and empty lines, and a block's body without the
/// indentation and empty lines of its lines (comment lines come back empty), provided the names
/// are tags (no ":", "{" or line feed). A null name sets the stream's badbit as printing a null
/// BtStr does.
class BtDataWriter {
public:
    /// A writer over out (which must outlive it) with an empty indent.
    explicit BtDataWriter(std::ostream& out);

    /// indent, name, ": ", then the value's lines (split at line feeds, empty lines dropped)
    /// joined by "\" and a line feed, then a line feed; only the first line carries the indent.
    /// An empty or null value gives just the line feed after ": ". When the last line ends in "\"
    /// (which a reader would take as a continuation) one more "\" and line feed follow, so the
    /// reader continues onto an empty line and gets the value back unchanged.
    void writeValue(const BtStr& name, const char* value);
    /// indent, name, " {", line feed; the body's lines one level deeper (writeLines); indent,
    /// "}", line feed. A body that would not read back as the same block (a line opening a level
    /// that no later line closes, a closing line that would end the block early or has text after
    /// its "}", a last line ending in "\") writes nothing, sets the stream's failbit and gives
    /// false.
    bool writeBlock(const BtStr& name, const BtStr& body);
    /// Every non-empty line of text as indent, line, line feed; nothing for an empty text. A line
    /// that continues the one before it (which ends in "\" and is no "#" comment) is written
    /// without the indent and also when empty, so the continued value reads back unchanged.
    void writeLines(const BtStr& text);
    /// writeValue of path, a leading data-directory path replaced by "$" and the data-directory
    /// variable's name (BtStr::contractEnv with BtDataDirVariable).
    void writePath(const BtStr& name, const BtStr& path);
    /// writeValue of the timecode as HH:MM:SS:FF, with "/" and the rate when withRate and the
    /// rate is above 0.
    void writeTimecode(const BtStr& name, const BtTimecode& timecode, bool withRate);
    /// indent, name, ": ", x, " ", y, " ", z, line feed, each with six significant digits in the
    /// shorter of fixed and exponential notation; the stream's format is put back afterwards.
    void writeXYZ(const BtStr& name, const BtXYZ& xyz);
    /// indent, name, ": ", then "0x" and lower-case hexadecimal digits when hex, else decimal
    /// digits, line feed; the stream is left in decimal mode.
    void writeInteger(const BtStr& name, unsigned long n, bool hex);
    /// indent, name, ": ", writeQuotedString of text, line feed.
    void writeQuoted(const BtStr& name, const char* text);
    /// text (null counts as "") in double quotes, every "\" doubled and every double quote
    /// preceded by "\", so BtScanDoubleQuoted reads it back. A line feed in text is written as
    /// "\" and a line feed, which the line reader turns back into the line feed.
    void writeQuotedString(const char* text);

private:
    std::ostream* stream;
    // Empty at top level, two more blanks per open block.
    BtStr indent;
};
