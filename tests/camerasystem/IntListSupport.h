// IntListSupport: threshold lists between BtDArray and std::vector in the camera-system tests.
#pragma once

#include <vector>

#include "toolkit/BtDArray.h"

/// The values as a BtDArray, in order.
inline BtDArray<int> IntList(const std::vector<int>& values) {
    BtDArray<int> result;
    result.resize(static_cast<int>(values.size()));
    for (int i = 0; i < result.size; ++i) {
        result[i] = values[static_cast<size_t>(i)];
    }
    return result;
}

/// The elements of list, in order.
inline std::vector<int> IntValues(const BtDArray<int>& list) {
    return std::vector<int>(list.items, list.items + list.size);
}
