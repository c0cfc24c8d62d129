// BtStrCompare: the next name of a numbered series, from a text's trailing number.
#pragma once

#include "toolkit/BtStr.h"

/// The stem of BtStr::splitTrailingNumber followed by the number plus one in decimal: "take"
/// gives "take2", "take9" "take10", "take007" "take8", "12" "13".
BtStr BtIncrementTrailingNumber(const BtStr& source);
