// ThresholdListChecks: what the fuzz targets of the thresholds and presets files check of the
// threshold lists they read.
#pragma once

#include "hostclient/BhDovraWire.h"
#include "toolkit/BtDArray.h"

/// True when both lists hold the same values in the same order.
inline bool SameThresholds(const BtDArray<int>& a, const BtDArray<int>& b) {
    if (a.size != b.size) {
        return false;
    }
    for (int i = 0; i < a.size; ++i) {
        if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

/// True when every value is a threshold a camera takes.
inline bool AllInCameraRange(const BtDArray<int>& list) {
    for (int i = 0; i < list.size; ++i) {
        if (list[i] < BhDovraProtocol::kMinThreshold || list[i] > BhDovraProtocol::kMaxThreshold) {
            return false;
        }
    }
    return true;
}
