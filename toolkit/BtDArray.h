// BtDArray: the resizable array; every change of size reallocates to exactly the new count.
#pragma once

#include "toolkit/BtArray.h"

#include <functional>

/// The array that can change its size. The block always holds exactly `size` elements and is
/// resized with realloc, so appending one element reallocates every time; callers that add many
/// elements grow the array in steps of their own. The element rules of BtArray apply.
template <class T>
class BtDArray : public BtArray<T> {
public:
    BtDArray() = default;
    BtDArray(const BtDArray& other) : BtArray<T>(other) {}
    /// Equal sizes: each element assigned. Smaller source: the surplus elements are destroyed, then
    /// each element assigned. Larger source: every element destroyed and the block freed, then
    /// other's elements copy-constructed into a new block.
    BtDArray& operator=(const BtDArray& other);

    /// Changes the count to n. Shrinking destroys the elements from n on; 0 frees the block and
    /// leaves `items` null. Growing keeps the existing elements and leaves the new ones NOT
    /// constructed: the caller constructs each one (placement new) before it is used.
    void setSize(int n);
    /// setSize(n), then every new element is default-constructed (zero for built-in types).
    void resize(int n);
    /// Adds a copy of value at the end. value may be an element of this array.
    void append(const T& value);
    /// Inserts n copies of value before position pos (0 to size; size appends) and shifts the
    /// elements from pos on up by n. value may be an element of this array. n below 1 does nothing.
    void insert(int pos, int n, const T& value);

protected:
    /// Reallocates the block to n elements (0 frees it); elements are neither constructed nor
    /// destroyed. On success `items` and `size` describe the new block.
    void _reallocItems(int n);

private:
    /// True when value lies in this array's block (and would move with a reallocation).
    bool _holds(const T& value) const;
};

template <class T>
BtDArray<T>& BtDArray<T>::operator=(const BtDArray& other) {
    if (other.size > this->size) {
        setSize(0);
        setSize(other.size);
        for (int i = 0; i < this->size; ++i) {
            ::new (static_cast<void*>(this->items + i)) T(other.items[i]);
        }
        return *this;
    }
    setSize(other.size);
    for (int i = 0; i < this->size; ++i) {
        this->items[i] = other.items[i];
    }
    return *this;
}

template <class T>
void BtDArray<T>::setSize(int n) {
    if (n == this->size) {
        return;
    }
    if (n <= 0) {
        this->_freeItems();
        return;
    }
    if (n < this->size) {
        this->_destroyFrom(n);
    }
    _reallocItems(n);
}

template <class T>
void BtDArray<T>::resize(int n) {
    const int oldSize = this->size;
    setSize(n);
    for (int i = oldSize; i < this->size; ++i) {
        ::new (static_cast<void*>(this->items + i)) T();
    }
}

template <class T>
void BtDArray<T>::append(const T& value) {
    if (_holds(value)) {
        const T copy(value);
        append(copy);
        return;
    }
    _reallocItems(this->size + 1);
    ::new (static_cast<void*>(this->items + this->size - 1)) T(value);
}

template <class T>
void BtDArray<T>::insert(int pos, int n, const T& value) {
    if (n < 1) {
        return;
    }
    if (_holds(value)) {
        const T copy(value);
        insert(pos, n, copy);
        return;
    }
    const int oldSize = this->size;
    _reallocItems(oldSize + n);
    T* items = this->items;
    // From the end, so that no element is overwritten before it has been moved.
    for (int from = oldSize - 1; from >= pos; --from) {
        const int to = from + n;
        if (to >= oldSize) {
            ::new (static_cast<void*>(items + to)) T(items[from]);
        } else {
            items[to] = items[from];
        }
    }
    for (int i = pos; i < pos + n; ++i) {
        if (i >= oldSize) {
            ::new (static_cast<void*>(items + i)) T(value);
        } else {
            items[i] = value;
        }
    }
}

template <class T>
void BtDArray<T>::_reallocItems(int n) {
    if (n <= 0) {
        std::free(static_cast<void*>(this->items));
        this->items = nullptr;
        this->size = 0;
        return;
    }
    void* block = std::realloc(static_cast<void*>(this->items), sizeof(T) * static_cast<std::size_t>(n));
    if (block == nullptr) {
        BtArrayAllocFailure(n, sizeof(T));
    }
    this->items = static_cast<T*>(block);
    this->size = n;
}

template <class T>
bool BtDArray<T>::_holds(const T& value) const {
    const T* p = &value;
    return std::less_equal<const T*>()(this->items, p) && std::less<const T*>()(p, this->items + this->size);
}
