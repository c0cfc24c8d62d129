// BtArray: the fixed-size array that owns exactly `size` elements in one malloc block.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

/// Writes the out-of-memory report for count elements of elementSize bytes to the error stream
/// ("Unable to allocate memory!", the count and the total size) and aborts the process.
[[noreturn]] void BtArrayAllocFailure(int count, std::size_t elementSize);

/// Array of `size` elements held in one malloc block of exactly that many elements; no capacity is
/// kept beyond the count. The block is moved as plain bytes, so T must be bit-wise relocatable (no
/// pointers into the element itself; `BtStr` qualifies). Element access has no range check:
/// indexes 0 to size - 1 are the caller's duty. Running out of memory is fatal (BtArrayAllocFailure).
template <class T>
class BtArray {
public:
    /// First element; null when the array is empty.
    T* items;
    /// Number of elements.
    int size;

    BtArray() : items(nullptr), size(0) {}
    /// Copy-constructs every element of other into a block of its size.
    BtArray(const BtArray& other);
    /// Makes this a copy of other: element-wise assignment when the sizes are equal, otherwise the
    /// elements are destroyed and other's are copy-constructed into a new block.
    BtArray& operator=(const BtArray& other);
    /// Destroys every element and frees the block; pointed-to data of pointer elements is not freed.
    virtual ~BtArray() { _freeItems(); }

    T& operator[](int i) { return items[i]; }
    const T& operator[](int i) const { return items[i]; }

    /// Gives the array n elements that are NOT constructed: the caller constructs each one (placement
    /// new) before it is read, assigned or destroyed. n equal to the size leaves the array as it is;
    /// 0 frees the block. Otherwise every existing element is destroyed first: nothing is carried over.
    void setSize(int n);

protected:
    /// Allocates raw storage for n elements on an empty array and sets `size` to n.
    void _allocItems(int n);
    /// Destroys every element, frees the block; `items` null, `size` 0.
    void _freeItems();
    /// Destroys the elements from index n to the end; `size` is left unchanged.
    void _destroyFrom(int n);
};

template <class T>
BtArray<T>::BtArray(const BtArray& other) : items(nullptr), size(0) {
    if (other.size == 0) {
        return;
    }
    _allocItems(other.size);
    for (int i = 0; i < size; ++i) {
        ::new (static_cast<void*>(items + i)) T(other.items[i]);
    }
}

template <class T>
BtArray<T>& BtArray<T>::operator=(const BtArray& other) {
    if (other.size == size) {
        for (int i = 0; i < size; ++i) {
            items[i] = other.items[i];
        }
        return *this;
    }
    _freeItems();
    if (other.size > 0) {
        _allocItems(other.size);
        for (int i = 0; i < size; ++i) {
            ::new (static_cast<void*>(items + i)) T(other.items[i]);
        }
    }
    return *this;
}

template <class T>
void BtArray<T>::setSize(int n) {
    if (n == size) {
        return;
    }
    _freeItems();
    if (n > 0) {
        _allocItems(n);
    }
}

template <class T>
void BtArray<T>::_allocItems(int n) {
    void* block = std::malloc(sizeof(T) * static_cast<std::size_t>(n));
    if (block == nullptr) {
        BtArrayAllocFailure(n, sizeof(T));
    }
    items = static_cast<T*>(block);
    size = n;
}

template <class T>
void BtArray<T>::_freeItems() {
    _destroyFrom(0);
    std::free(static_cast<void*>(items));
    items = nullptr;
    size = 0;
}

template <class T>
void BtArray<T>::_destroyFrom(int n) {
    for (int i = n; i < size; ++i) {
        items[i].~T();
    }
}
