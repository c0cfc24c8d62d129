// BwShortCutFile: the reader and writer of short-cut files, over streams.
#pragma once

#include <iosfwd>

#include "toolkit/BtDArray.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtStr.h"

// A short-cut file is the data-file header (the id, "v1.00"), then one block per function:
//
//   SHORT_CUT {
//     FUNCTION: "<name>"
//     KEY: "<key display name>"
//     MODIFIER: "Control"
//   }
//
// KEY is left out for a function without key; one modifier is a MODIFIER entry, two or three are
// a MODIFIERS block of KEY entries in the order Shift, Control, Alt. Names are quoted with "\"
// before every "\" and double quote, so any name reads back as written. Tags are read without
// regard to case, and so are modifier names.

/// The id of a short-cut file unless the application sets another.
extern const char* const kBwShortCutFileId;
/// The version written; files are read when their version has the same integer part.
constexpr float kBwShortCutFileVersion = 1.0f;

/// Modifier bits of a short cut, as the X key-event state has them.
constexpr int kBwShiftModifier = 1;
constexpr int kBwControlModifier = 4;
constexpr int kBwAltModifier = 8;

/// One SHORT_CUT section: a function and its key.
struct BwShortCutSection {
    BtStr function;
    /// True when the section gives no KEY; keysym is 0 then.
    bool noKey = true;
    unsigned long keysym = 0;
    /// A combination of kBwShiftModifier, kBwControlModifier and kBwAltModifier, as the file
    /// gives them (also for a section without key).
    int modifiers = 0;
};

/// Checks the header: the first line, of which at most 80 characters are read, must begin with id
/// (only then is the rest of that line skipped); the second must be "v" and a number whose
/// integer part is that of kBwShortCutFileVersion. False on failure with, oldest first: "Error reading file." (no first line), "Invalid datafile header
/// id.", "Unable to read datafile version number." or "Unsupported datafile version %.2f.
/// Application uses version %.2f."; then "Unable to validate datafile header." and "Not a valid "
/// followed by id and ".". On success the stream stands at the line after the header.
bool BwCheckShortCutHeader(std::istream& in, const BtStr& id, BtExceptionHandler& handler);

/// Reads a whole short-cut file into sections (emptied first), in file order. True when the end
/// was reached without error. After an error reading stops, the reasons are on handler (the
/// innermost first, "Unable to read SHORT_CUT section." last for an error inside a section) and
/// sections holds what was read before it. A function name that BwWriteShortCutFile could not
/// write back (a "{" before a "#" would open a level in its section) is refused as a FUNCTION
/// value that cannot be read.
bool BwReadShortCutFile(std::istream& in, const BtStr& id, BtDArray<BwShortCutSection>& sections,
                        BtExceptionHandler& handler);

/// Writes the header with id and one SHORT_CUT block per section, in order; every line ends with
/// a line feed. A key without display name is written as its hexadecimal digits, which the reader
/// does not take back. False, with the stream's failbit set, when the stream failed.
bool BwWriteShortCutFile(std::ostream& out, const BtStr& id, const BtDArray<BwShortCutSection>& sections);
