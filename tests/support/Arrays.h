// Arrays: the toolkit's arrays made from and read into standard vectors.
#pragma once

#include <initializer_list>
#include <new>
#include <vector>

#include "toolkit/BtArray.h"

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
