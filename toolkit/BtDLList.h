// BtDLList: a list that owns heap copies of its values (used for lists of strings).
#pragma once

#include "toolkit/BtList.h"

/// A BtList of T* whose live entries are owned by the list: append stores a heap copy, removeLast and
/// clear delete it, and the destructor deletes every live entry. An entry taken out by remove,
/// removeAt or a cursor's remove passes to the caller, who deletes it; one added through prepend or
/// a cursor's insert passes to the list.
template <class T>
class BtDLList : public BtList<T*> {
public:
    BtDLList() = default;
    ~BtDLList() { clear(); }

    /// Appends a heap copy of value and returns its node.
    BtDLListNode* append(const T& value) { return BtList<T*>::append(new T(value)); }
    /// Appends copies of the values of other's live entries, in order; a list appended to itself
    /// gains one copy of each of its entries.
    void appendAll(const BtDLList& other) {
        int remaining = other.count;
        for (BtDLListNode* node = BtDoubleLinkedList::liveFrom(other.first); node != nullptr && remaining > 0;
             node = BtDoubleLinkedList::liveFrom(node->next), --remaining) {
            append(*BtList<T*>::dataOf(node));
        }
    }
    /// Sharing entries with another owner is not allowed; appendAll copies them.
    BtDLList& operator+=(const BtDLList&) = delete;
    /// Removes the last live entry and deletes its value; nothing when the list is empty.
    void removeLast() { delete BtList<T*>::remove(this->lastNode()); }
    /// removeLast until the list is empty.
    void clear() {
        while (this->count > 0) {
            removeLast();
        }
    }
};
