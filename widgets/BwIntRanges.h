// BwIntRanges: a sorted list of numbers as runs of consecutive values.
#pragma once

#include "toolkit/BtDArray.h"

/// One run of consecutive values, both ends included.
struct BwIntRange {
    int first;
    int last;
};

/// The runs of an ascending list in order: a value one above the run's last extends it, any
/// other value (a gap or a repeat) starts a new run. An empty list gives no runs.
BtDArray<BwIntRange> BwIntRanges(const BtDArray<int>& sorted);
