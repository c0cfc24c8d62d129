// BtScanFront: removal from the front of a text being scanned, in constant time.
#pragma once

#include "toolkit/BtStr.h"

// Removal at position 0 of a shared string only advances its offset. Holding a second reference
// while removing keeps a long private text (a line of a million numbers) from being moved down
// again and again as the scanners consume it, so scanning stays linear in the text's length.

/// Removes the first n characters of text.
inline void BtScanDropFront(BtStr& text, int n) {
    const BtStr hold(text);
    text.remove(0, n);
}

/// Removes leading white space from text (line feeds and carriage returns stay with keepNewlines).
inline void BtScanTrimFront(BtStr& text, bool keepNewlines = false) {
    const BtStr hold(text);
    text.trimLeft(keepNewlines);
}
