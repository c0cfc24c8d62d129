// Arrays: the toolkit's arrays made from and read into standard vectors.
#pragma once

#include <initializer_list>
#include <new>
#include <vector>

#include "toolkit/BtArray.h"
#include "toolkit/BtDArray.h"

/// An array holding copies of the values in order.
template <class T>
BtArray<T> arrayOf(const std::vector<T>& values) {
    BtArray<T> array;
    array.setSize(static_cast<int>(values.size()));
    // The new elements are raw: each is constructed in place.
    for (int i = 0; i < array.size; ++i)
        ::new (static_cast<void*>(array.items + i)) T(values[static_cast<size_t>(i)]);
    return array;
}

template <class T>
BtArray<T> arrayOf(std::initializer_list<T> values) {
    return arrayOf(std::vector<T>(values));
}

/// The array's elements in order.
template <class T>
std::vector<T> vectorOf(const BtArray<T>& array) {
    return std::vector<T>(array.items, array.items + array.size);
}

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
