// BtDoubleLinkedList: the list of untyped pointers whose nodes survive removal while cursors stand on them.
#pragma once

#include <iosfwd>

/// One heap node of a BtDoubleLinkedList.
struct BtDLListNode {
    void* data;
    /// Removed from the list but still linked, because a cursor stands on it (or stood on it; see
    /// BtDLListReadCursor). Every walk skips it.
    bool deleted;
    /// Number of cursors standing on the node.
    int refCount;
    /// Neighbours; null at the ends.
    BtDLListNode* next;
    BtDLListNode* prev;
};

/// Doubly linked list of untyped pointers. A node removed while a cursor stands on it is only marked
/// deleted; it is unlinked and freed when the last cursor leaves it (Bt_DLListCursor). The list never
/// owns the data its nodes point to. Not copyable; cursors must not outlive it.
class BtDoubleLinkedList {
public:
    /// First and last node, deleted or not; null when there are no nodes. Read-only for callers.
    BtDLListNode* first;
    BtDLListNode* last;
    /// Number of live nodes (not marked deleted). Read-only for callers.
    int count;

    BtDoubleLinkedList();
    /// Frees every node, deleted ones included; never the data.
    ~BtDoubleLinkedList();
    BtDoubleLinkedList(const BtDoubleLinkedList&) = delete;
    BtDoubleLinkedList& operator=(const BtDoubleLinkedList&) = delete;

    /// Adds a live node for data before all others and returns it.
    BtDLListNode* prepend(void* data);
    /// Adds a live node for data after all others and returns it.
    BtDLListNode* append(void* data);
    /// Removes a live node of this list and returns its data; count - 1. A node that cursors stand
    /// on is only marked deleted (freed when the last of them leaves); any other is unlinked and
    /// freed. A null or already deleted node changes nothing and gives null.
    void* remove(BtDLListNode* node);
    /// The last live node, or null.
    BtDLListNode* lastNode() const;
    /// The n-th live node counted from 0, or null (n negative or not below count).
    BtDLListNode* nodeAt(int n) const;
    /// The data of the n-th live node counted from 0. When there is none, writes
    /// "BtDoubleLinkedList::operator [] (int) : element <n> not found!" and a line feed to standard
    /// output and returns null.
    void* operator[](int n) const;
    /// Removes the n-th live node (0 <= n < count) through a temporary BtDLListCursor and returns its
    /// data; null when there is no such node.
    void* removeAt(int n);
    /// Appends the data pointers of the live nodes of other, in order. Appending a list to itself
    /// appends each of its live nodes once.
    void appendAll(const BtDoubleLinkedList& other);
    /// appendAll(other); returns this list.
    BtDoubleLinkedList& operator+=(const BtDoubleLinkedList& other);

protected:
    /// node itself when it is live, else the first live node after it; null when none.
    static BtDLListNode* liveFrom(BtDLListNode* node);
    /// node itself when it is live, else the first live node before it; null when none.
    static BtDLListNode* liveBackFrom(BtDLListNode* node);
    /// Links a new live node for data directly before (after) at, which must be a node of this list.
    BtDLListNode* linkBefore(BtDLListNode* at, void* data);
    BtDLListNode* linkAfter(BtDLListNode* at, void* data);
    /// Joins node's neighbours, moves first and last when node is one of them, and frees node.
    /// The count is not changed.
    void unlinkAndFree(BtDLListNode* node);

    friend class Bt_DLListCursor;
    friend class BtDLListCursor;
};

/// With live nodes: "[", a line feed, then per live node three blanks, its data pointer and a line
/// feed, then "]". Without: "[", line feed, "Empty", line feed, "]".
std::ostream& operator<<(std::ostream& os, const BtDoubleLinkedList& list);
