// BtTaggedEntry: the reader of the tagged text entries that every data file is made of.
#pragma once

#include <functional>
#include <iosfwd>

#include "toolkit/BtStr.h"

class BtExceptionHandler;

/// Reads the next entry from in (a file stream, or an in-memory stream over a block body that is
/// read again with the same rules). Empty lines and lines whose first non-blank character is "#"
/// are skipped.
///
/// - A line holding ":" is a value entry: tag is the text before the first ":", value the text
///   after it, both trimmed. While the value ends in "\", that character becomes a line feed and
///   the next line is appended unchanged (blanks after the "\" defeat this). *isValue = true.
/// - Otherwise a line holding "{" opens a block: tag is the text before the first "{", trimmed;
///   after the brace only white space and a "#" comment may follow ("Invalid characters trailing
///   '{' for '%s'." with the tag). value is the body read by BtReadBlockBody. *isValue = false.
/// - Any other line gives "No ':' or '{' following tag '" followed by the line (without its
///   leading white space) and "'.".
///
/// True for an entry, with tag, value and *isValue (isValue may be null) set. True at the end of
/// the input with tag, value and *isValue left as they were, so callers set tag to the null
/// string before every call and take a null tag as the end. False after an error, with the
/// reason on handler; the stream position is then undefined.
bool BtReadTaggedEntry(std::istream& in, BtStr& tag, BtStr& value, bool* isValue,
                       BtExceptionHandler& handler);

/// Reads the entries of in with BtReadTaggedEntry to the end of the input, handing each to
/// onEntry with its tag, its value (onEntry's to change) and whether it is a value entry. True at
/// the end of the input; false as soon as the reader fails (its reason on handler) or onEntry
/// returns false, the entries after it then left unread.
bool BtReadTaggedEntries(std::istream& in, BtExceptionHandler& handler,
                         const std::function<bool(const BtStr& tag, BtStr& value, bool isValue)>& onEntry);
