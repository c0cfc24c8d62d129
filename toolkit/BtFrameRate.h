// BtFrameRate: the table of standard video frame rates, found by name or by value.
#pragma once

#include "toolkit/BtStr.h"

/// An index into the table of standard rates: 0 "23.976", 1 "24", 2 "25", 3 "29.97",
/// 4 "29.97df" (the drop-frame rate), 5 "30", 6 "47.952", 7 "48", 8 "59.94", 9 "60".
using BtFrameRate = int;
/// The number of standard rates; no valid index.
constexpr BtFrameRate BtFrameRateCount = 10;
/// No rate.
constexpr BtFrameRate BtFrameRateNone = 11;
/// The drop-frame rate 30 / 1.001.
constexpr BtFrameRate BtFrameRateDropFrame = 4;

/// The rate's name; index 10 aborts the process; any other index outside the table gives the
/// null string.
BtStr BtFrameRateName(BtFrameRate index);
/// The rate in frames per second; index 10 aborts the process; any other index outside the
/// table gives 0.0.
float BtFrameRateValue(BtFrameRate index);
/// *value = BtFrameRateValue (index), *dropFrame = (index is the drop-frame rate).
void BtFrameRateInfo(float* value, bool* dropFrame, BtFrameRate index);
/// The first index whose name is name; BtFrameRateNone when none is (a null name included).
BtFrameRate BtFrameRateFromName(const char* name);
/// Among the drop-frame rate alone (dropFrame) or every other rate: the first whose value lies
/// within 1e-4 of rate; otherwise BtFrameRateNone when exactOnly, else the highest one below
/// rate (BtFrameRateNone when none is).
BtFrameRate BtFindFrameRate(bool dropFrame, bool exactOnly, float rate);
/// A rate found exactly is returned unchanged; otherwise drop frame gives 29.97, a rate above 60
/// gives 60, one below 23.976 gives 23.976, and one in between the next listed rate above it
/// (the drop-frame entry skipped).
float BtSnapFrameRate(bool dropFrame, float rate);
