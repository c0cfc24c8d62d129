// BtList: the typed front of BtDoubleLinkedList for pointers of one type; it owns nothing.
#pragma once

#include "toolkit/BtDLListCursor.h"
#include "toolkit/BtDoubleLinkedList.h"

#include <type_traits>

/// A BtDoubleLinkedList of pointers of type T (for example `BtList<Widget*>`), with the list's
/// operations and behaviour at the edges, typed. Null entries are allowed. It never frees what its
/// entries point to.
template <class T>
class BtList : public BtDoubleLinkedList {
    static_assert(std::is_pointer<T>::value, "BtList holds pointers");

public:
    /// BtDLListReadCursor with typed data.
    class ReadCursor : public BtDLListReadCursor {
    public:
        explicit ReadCursor(const BtList& list) : BtDLListReadCursor(list) {}
        /// As Bt_DLListCursor::data (null at the end; fatal on a deleted node).
        T data() const { return fromData(BtDLListReadCursor::data()); }
        void setData(T item) { BtDLListReadCursor::setData(toData(item)); }
    };

    /// BtDLListCursor with typed data.
    class Cursor : public BtDLListCursor {
    public:
        explicit Cursor(BtList& list) : BtDLListCursor(list) {}
        /// As Bt_DLListCursor::data (null at the end; fatal on a deleted node).
        T data() const { return fromData(BtDLListCursor::data()); }
        void setData(T item) { BtDLListCursor::setData(toData(item)); }
        /// As BtDLListCursor::remove.
        T remove() { return fromData(BtDLListCursor::remove()); }
    };

    BtDLListNode* prepend(T item) { return BtDoubleLinkedList::prepend(toData(item)); }
    BtDLListNode* append(T item) { return BtDoubleLinkedList::append(toData(item)); }
    /// As BtDoubleLinkedList::remove.
    T remove(BtDLListNode* node) { return fromData(BtDoubleLinkedList::remove(node)); }
    /// As BtDoubleLinkedList::operator[] (message and null when there is no n-th entry).
    T operator[](int n) const { return fromData(BtDoubleLinkedList::operator[](n)); }
    /// As BtDoubleLinkedList::removeAt.
    T removeAt(int n) { return fromData(BtDoubleLinkedList::removeAt(n)); }
    void appendAll(const BtList& other) { BtDoubleLinkedList::appendAll(other); }
    BtList& operator+=(const BtList& other) {
        appendAll(other);
        return *this;
    }

    /// The entry of a node of this list.
    static T dataOf(const BtDLListNode* node) { return fromData(node->data); }

private:
    static void* toData(T item) { return const_cast<void*>(static_cast<const void*>(item)); }
    static T fromData(void* data) { return static_cast<T>(data); }
};
