// BtDLListCursor: the cursors that walk a BtDoubleLinkedList and may stand on nodes while it changes.
#pragma once

#include "toolkit/BtDoubleLinkedList.h"

/// A position in a list: one of its live nodes, or the end (`current` null). The end lies between
/// the last and the first live node, so next() from the end goes to the first live node and prev()
/// to the last. Standing on a node holds a reference on it; a node removed meanwhile stays linked
/// (marked deleted) until the last cursor leaves it, and is then handed to freeReleasedNode.
/// Every walk skips deleted nodes.
class Bt_DLListCursor {
public:
    /// The node the cursor stands on; null at the end. Read-only for callers.
    BtDLListNode* current;
    /// True at the end (exactly when `current` is null after any cursor operation).
    bool atEnd;
    /// The list walked.
    BtDoubleLinkedList* list;

    /// Releases the current node (each derived destructor does so with its own freeReleasedNode).
    virtual ~Bt_DLListCursor();
    /// The list walked.
    virtual BtDoubleLinkedList* getList() const;

    /// Stands on the first live node, or at the end when there is none.
    void first();
    /// Stands on the last live node, or at the end when there is none.
    void last();
    /// Moves to the next live node; from the end to the first live node; past the last to the end.
    void next();
    /// Moves to the previous live node; from the end to the last live node; before the first to the end.
    void prev();
    /// Stands on the n-th live node counted from 0; n equal to the count (or any n with no such
    /// node) puts the cursor at the end.
    void toIndex(int n);

    /// The data of the current node; null at the end. When the current node is marked deleted,
    /// writes "Bt_DLListCursor::data(): retrieving data from deleted node." and a line feed to
    /// standard output and aborts.
    void* data() const;
    /// Replaces the current node's data; nothing at the end.
    void setData(void* data);
    /// Number of live nodes before the current node; the count at the end.
    int index() const;
    /// Exchanges the data of the two cursors' nodes when they stand on different nodes; nothing
    /// when either is at the end. A deleted node on either side is the fatal error of data().
    void swapData(Bt_DLListCursor& other);
    /// Links a new live node for data before the current node (at the end: appends) and returns it.
    BtDLListNode* insertBefore(void* data);
    /// Links a new live node for data after the current node (at the end: prepends) and returns it.
    BtDLListNode* insertAfter(void* data);

protected:
    /// At no node, not at the end, on list.
    explicit Bt_DLListCursor(BtDoubleLinkedList* list);
    /// Stands on other's node (holding a reference of its own).
    Bt_DLListCursor(const Bt_DLListCursor& other);
    Bt_DLListCursor& operator=(const Bt_DLListCursor& other);

    /// refCount + 1.
    static void retainNode(BtDLListNode* node);
    /// refCount - 1; a deleted node whose count reaches 0 goes to freeReleasedNode. Null is ignored.
    void releaseNode(BtDLListNode* node);
    /// Disposes of a deleted node that the last cursor has just left.
    virtual void freeReleasedNode(BtDLListNode* node) = 0;

    /// Stands on node (null: the end), taking its reference before the previous node is released.
    void standOn(BtDLListNode* node);
    /// The data() failure: message on standard output, then abort.
    [[noreturn]] static void deletedNodeFailure();
};

/// Cursor that leaves the list's `first` and `last` alone: a deleted node it releases is unlinked and
/// freed only when it is interior; a deleted first or last node stays linked (skipped by every walk)
/// until the list is destroyed. It accepts a const list; inserting through it still changes the list.
class BtDLListReadCursor : public Bt_DLListCursor {
public:
    /// Stands on the first live node; at the end for a list without live nodes.
    explicit BtDLListReadCursor(const BtDoubleLinkedList& list);
    ~BtDLListReadCursor() override;

protected:
    void freeReleasedNode(BtDLListNode* node) override;
};

/// Cursor that may remove the node under it; a deleted node it releases is unlinked and freed, moving
/// the list's `first` and `last` as needed.
class BtDLListCursor : public Bt_DLListCursor {
public:
    /// Stands on the first live node; at the end for a list without live nodes.
    explicit BtDLListCursor(BtDoubleLinkedList& list);
    ~BtDLListCursor() override;

    /// Marks the current node deleted (count - 1) and returns its data; the cursor stays on it until
    /// it moves, and the node is freed when the last cursor leaves it. Null at the end. A node
    /// already deleted is the fatal error of data().
    void* remove();

protected:
    void freeReleasedNode(BtDLListNode* node) override;
};
