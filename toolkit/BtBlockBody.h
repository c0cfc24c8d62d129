// BtBlockBody: the body of a tagged block: read from a stream, or its end found in memory.
#pragma once

#include <iosfwd>

#include "toolkit/BtStr.h"

class BtExceptionHandler;

// Body rules, from the line after the block's opening line, with the nesting depth at 1. At the
// start of every line blanks and tabs are dropped. A line whose first character is "}" closes a
// level; after it only blanks, tabs and a "#" comment may follow ("Invalid character ('%c')
// trailing '%c' for '%s'." with that character, "}" and the tag); at depth 0 the block is complete
// and that line is not part of the body, otherwise "}" and the line end are kept. A line whose
// first character is "#" contributes only its line end. In any other line a "{" that is the last
// thing on it apart from blanks, tabs and a "#" comment opens a level, and a "\" before the line
// end copies the next line unchanged (its leading blanks kept, nothing at its start recognised).
// A line feed ends a line and is kept; a carriage return ends a line and is dropped. The input
// ending inside the body gives "Hit end of file without reading '}' for tag " followed by the
// tag.

/// Reads a block body from in, which stands at the first line after the block's opening line,
/// and on success leaves in after the closing line and sets body to the collected text (a NUL
/// byte in the input ends the text there). Lines of any length are read. False, with body
/// unchanged and the reason on handler, after a syntax error, at the end of the input, or
/// ("Insufficient memory.") when the body cannot be held.
bool BtReadBlockBody(std::istream& in, const BtStr& tag, BtStr& body, BtExceptionHandler& handler);

/// Where a block body held in memory ends.
struct BtBlockEnd {
    /// The "}" that closes the block.
    const char* closingBrace;
    /// The first character after that brace's line (after its line feed, or after its carriage
    /// return and a line feed that follows it; at the terminator when the text ends there).
    const char* next;
};

/// The body rules applied to text (NUL-terminated, starting at the first body line). True with
/// end set when the closing line is found; false after an error, with the same messages as
/// BtReadBlockBody on handler and both positions where reading stopped.
bool BtFindBlockEnd(const char* text, const BtStr& tag, BtExceptionHandler& handler,
                    BtBlockEnd& end);
