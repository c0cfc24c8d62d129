// BtStrSplit: splitting a text into fields or lines, and removing a common indentation.
#pragma once

#include "toolkit/BtDArray.h"
#include "toolkit/BtStr.h"

/// The texts between the separators, in order: n separators give n + 1 elements; empty fields
/// (also at the ends) are "", never null; "" (and the null string) give one element "".
BtDArray<BtStr> BtStrSplit(const BtStr& text, char separator);

/// BtStrSplit at the line feed: "a\n" gives "a" and "".
BtDArray<BtStr> BtStrSplitLines(const BtStr& text);

/// In place: removes the leading white space that all non-empty lines share. Each round takes,
/// over the non-empty lines, the smallest count of leading characters equal to the first
/// white-space character met, and removes that many from every non-empty line, until a line
/// has none; so a common run of tabs and then a common run of blanks both go. Leading empty
/// lines vanish; a final line feed stays. A null string stays null.
void BtStrDedent(BtStr& text);
