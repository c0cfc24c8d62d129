// BwIntRanges: a sorted list of numbers as runs of consecutive values.
#include "widgets/BwIntRanges.h"

BtDArray<BwIntRange> BwIntRanges(const BtDArray<int>& sorted) {
    BtDArray<BwIntRange> runs;
    if (sorted.size == 0)
        return runs;
    BwIntRange run = {sorted[0], sorted[0]};
    for (int i = 1; i < sorted.size; ++i) {
        if (sorted[i] == run.last + 1) {
            run.last = sorted[i];
            continue;
        }
        runs.append(run);
        run = {sorted[i], sorted[i]};
    }
    runs.append(run);
    return runs;
}
