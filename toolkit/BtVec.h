// BtVec: the growable vector that holds its elements by value, as the standard library's vector.
#pragma once

#include <vector>

/// A vector of T with the standard library vector's layout {begin, end, capacity end}, growth and
/// reserve. Destroying it destroys every element and frees the block. It is bit-wise relocatable,
/// so it may itself be an element of a BtDArray.
template <class T>
using BtVec = std::vector<T>;
