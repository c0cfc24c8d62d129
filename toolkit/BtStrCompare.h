// BtStrCompare: locale-aware and numeric-aware comparison of texts, and their trailing numbers.
#pragma once

#include "toolkit/BtStr.h"

/// strcoll of the text and other (negative, 0 or positive), after BtUsePosixLocale: the first
/// comparison of the process switches it to the "POSIX" locale when LANG is set. Directory
/// listings sort names with it.
int BtStrCollate(const BtStr& text, const char* other);

/// Numeric-aware comparison: runs of digits compare by value, the rest byte-wise, so "file9"
/// sorts before "file10" and "file7" equals "file007". Texts without digits at the same place
/// compare by strcmp. Negative, 0 or positive.
int BtStrNaturalCompare(const BtStr& a, const BtStr& b);

/// True with *pos (may be null) = the index of the first '0' to '9'; false when there is none.
bool BtStrFirstDigitIndex(const BtStr& text, int* pos);

/// strtol base 10 at the text's start: true with the value and the number of characters used
/// (0 when no number starts there); false when the number does not fit an int.
bool BtStrLeadingInt(const BtStr& text, int* value, int* length);

/// stem becomes source without its trailing digits, and *number their value (at most INT_MAX);
/// a source without trailing digits is taken whole with *number 1.
void BtStrSplitTrailingNumber(BtStr& stem, int* number, const BtStr& source);

/// The stem of BtStrSplitTrailingNumber followed by the number plus one in decimal: "take" gives
/// "take2", "take9" "take10", "take007" "take8", "12" "13".
BtStr BtIncrementTrailingNumber(const BtStr& source);
