// BtDLListCursor: walking, reference counting and lazy freeing of list nodes under cursors.
#include "toolkit/BtDLListCursor.h"

#include <cstdio>
#include <cstdlib>

// Walks a linked list while keeping the node under each cursor alive through reference counts.
// Moves look up a live target node and pass it to standOn, which takes the new reference, switches
// current and then releases the old node. Removal only marks a node deleted; the release that
// brings its count to 0 hands it to freeReleasedNode, where the read cursor and the removing
// cursor differ.
Bt_DLListCursor::Bt_DLListCursor(BtDoubleLinkedList* list) : current(nullptr), atEnd(false), list(list) {}

Bt_DLListCursor::Bt_DLListCursor(const Bt_DLListCursor& other)
    : current(other.current), atEnd(other.atEnd), list(other.list) {
    if (current != nullptr) {
        retainNode(current);
    }
}

Bt_DLListCursor& Bt_DLListCursor::operator=(const Bt_DLListCursor& other) {
    // The old node is released while `list` still names the list it belongs to.
    standOn(other.current);
    list = other.list;
    return *this;
}

// Releases nothing itself: the derived part is already gone here and freeReleasedNode is pure
// virtual, so each derived destructor calls standOn(nullptr) first.
Bt_DLListCursor::~Bt_DLListCursor() = default;

BtDoubleLinkedList* Bt_DLListCursor::getList() const { return list; }

void Bt_DLListCursor::first() { standOn(BtDoubleLinkedList::liveFrom(list->first)); }

void Bt_DLListCursor::last() { standOn(BtDoubleLinkedList::liveBackFrom(list->last)); }

// A deleted current node is still linked, so its next pointer leads on; the target is found before
// standOn can free that node.
void Bt_DLListCursor::next() {
    standOn(current == nullptr ? BtDoubleLinkedList::liveFrom(list->first)
                               : BtDoubleLinkedList::liveFrom(current->next));
}

void Bt_DLListCursor::prev() {
    standOn(current == nullptr ? BtDoubleLinkedList::liveBackFrom(list->last)
                               : BtDoubleLinkedList::liveBackFrom(current->prev));
}

void Bt_DLListCursor::toIndex(int n) { standOn(n == list->count ? nullptr : list->nodeAt(n)); }

void* Bt_DLListCursor::data() const {
    if (current == nullptr) {
        return nullptr;
    }
    if (current->deleted) {
        deletedNodeFailure();
    }
    return current->data;
}

void Bt_DLListCursor::setData(void* data) {
    if (current != nullptr) {
        current->data = data;
    }
}

// Deleted nodes are not counted: with A, B (deleted), C the cursor on C gets 1.
int Bt_DLListCursor::index() const {
    int n = 0;
    for (BtDLListNode* node = list->first; node != nullptr && node != current; node = node->next) {
        if (!node->deleted) {
            ++n;
        }
    }
    return n;
}

void Bt_DLListCursor::swapData(Bt_DLListCursor& other) {
    if (current == nullptr || other.current == nullptr) {
        return;
    }
    if (current->deleted || other.current->deleted) {
        deletedNodeFailure();
    }
    if (current != other.current) {
        void* mine = current->data;
        current->data = other.current->data;
        other.current->data = mine;
    }
}

BtDLListNode* Bt_DLListCursor::insertBefore(void* data) {
    return current == nullptr ? list->append(data) : list->linkBefore(current, data);
}

BtDLListNode* Bt_DLListCursor::insertAfter(void* data) {
    return current == nullptr ? list->prepend(data) : list->linkAfter(current, data);
}

void Bt_DLListCursor::retainNode(BtDLListNode* node) { ++node->refCount; }

void Bt_DLListCursor::releaseNode(BtDLListNode* node) {
    if (node == nullptr) {
        return;
    }
    if (--node->refCount == 0 && node->deleted) {
        freeReleasedNode(node);
    }
}

// Retaining first matters when node is already current: the count goes 1, 2, 1 without touching 0,
// so a deleted node is not freed under the cursor.
void Bt_DLListCursor::standOn(BtDLListNode* node) {
    if (node != nullptr) {
        retainNode(node);
    }
    BtDLListNode* previous = current;
    current = node;
    atEnd = node == nullptr;
    releaseNode(previous);
}

void Bt_DLListCursor::deletedNodeFailure() {
    std::fputs("Bt_DLListCursor::data(): retrieving data from deleted node.\n", stdout);
    std::fflush(stdout);
    std::abort();
}

// A read cursor is handed const lists: the reference counts and the unlinking of released interior
// nodes are bookkeeping of the nodes, never a change of the list's own fields.
BtDLListReadCursor::BtDLListReadCursor(const BtDoubleLinkedList& list)
    : Bt_DLListCursor(const_cast<BtDoubleLinkedList*>(&list)) {
    first();
}

BtDLListReadCursor::~BtDLListReadCursor() { standOn(nullptr); }

void BtDLListReadCursor::freeReleasedNode(BtDLListNode* node) {
    // An end node lacks a neighbour on one side, and unlinking it would change the list's own
    // first or last; past this test prev and next are both non-null.
    if (node == list->first || node == list->last) {
        return;
    }
    node->prev->next = node->next;
    node->next->prev = node->prev;
    delete node;
}

BtDLListCursor::BtDLListCursor(BtDoubleLinkedList& list) : Bt_DLListCursor(&list) { first(); }

BtDLListCursor::~BtDLListCursor() { standOn(nullptr); }

void* BtDLListCursor::remove() {
    // data() aborts on a node already deleted, so the count drops only once per node.
    void* removed = data();
    if (current != nullptr) {
        current->deleted = true;
        --list->count;
    }
    return removed;
}

void BtDLListCursor::freeReleasedNode(BtDLListNode* node) { list->unlinkAndFree(node); }
