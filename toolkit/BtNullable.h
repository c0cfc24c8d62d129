// BtNullable: a value that may be absent; the value exists only while the nullable holds one.
#pragma once

#include <cstring>
#include <new>

/// A T or nothing. While `isNull` is true no T exists in `value` (its bytes are zero after default
/// construction, so a null nullable of a built-in type reads as 0); a T with a constructor is built
/// when a value is set and destroyed only when one is held. Relocatable bit-wise when T is.
template <class T>
class BtNullable {
public:
    /// The held value; valid only while isNull is false.
    union {
        T value;
    };
    /// True when no value is held.
    bool isNull;

    /// Null.
    BtNullable() : isNull(true) { zeroValue(); }
    /// Holds a copy of v.
    BtNullable(const T& v) : isNull(false) { ::new (static_cast<void*>(&value)) T(v); }
    /// Copies other's null state and, when it holds one, its value.
    BtNullable(const BtNullable& other) : isNull(other.isNull) {
        if (isNull) {
            zeroValue();
        } else {
            ::new (static_cast<void*>(&value)) T(other.value);
        }
    }
    /// Takes over other's null state and value; a held value is destroyed when other is null.
    BtNullable& operator=(const BtNullable& other) {
        if (other.isNull) {
            makeNull();
            return *this;
        }
        return *this = other.value;
    }
    /// Holds a copy of v (assigned over a held value, constructed otherwise).
    BtNullable& operator=(const T& v) {
        if (isNull) {
            ::new (static_cast<void*>(&value)) T(v);
            isNull = false;
        } else {
            value = v;
        }
        return *this;
    }
    ~BtNullable() {
        if (!isNull) {
            value.~T();
        }
    }

private:
    void zeroValue() { std::memset(static_cast<void*>(&value), 0, sizeof(T)); }
    void makeNull() {
        if (!isNull) {
            value.~T();
            isNull = true;
            zeroValue();
        }
    }
};
