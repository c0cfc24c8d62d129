// BtDoubleLinkedList: node management, lookups and printing of the untyped list.
#include "toolkit/BtDoubleLinkedList.h"

#include "toolkit/BtDLListCursor.h"

#include <cstdio>
#include <ostream>

// Keeps untyped pointers in a doubly linked chain in which a removed node stays linked while a
// cursor stands on it. Removal lowers the live count at once, then either frees the node or just
// marks it deleted, so the chain can hold more nodes than count says. Lookups step over marked
// nodes through liveFrom and liveBackFrom, while insertion joins physical neighbours, marked ones
// included.
BtDoubleLinkedList::BtDoubleLinkedList() : first(nullptr), last(nullptr), count(0) {}

BtDoubleLinkedList::~BtDoubleLinkedList() {
    BtDLListNode* node = first;
    while (node != nullptr) {
        BtDLListNode* next = node->next;
        delete node;
        node = next;
    }
}

BtDLListNode* BtDoubleLinkedList::prepend(void* data) {
    BtDLListNode* node = new BtDLListNode{data, false, 0, first, nullptr};
    // Tests the chain, not count: count can be 0 while a deleted node is still linked, and that
    // node must be joined to the new one.
    if (first != nullptr) {
        first->prev = node;
    } else {
        last = node;
    }
    first = node;
    ++count;
    return node;
}

BtDLListNode* BtDoubleLinkedList::append(void* data) {
    BtDLListNode* node = new BtDLListNode{data, false, 0, nullptr, last};
    if (last != nullptr) {
        last->next = node;
    } else {
        first = node;
    }
    last = node;
    ++count;
    return node;
}

void* BtDoubleLinkedList::remove(BtDLListNode* node) {
    // A deleted node was already counted out; removing it again would corrupt the count.
    if (node == nullptr || node->deleted) {
        return nullptr;
    }
    void* data = node->data;
    // Counted out here in both cases. unlinkAndFree leaves count alone, so freeing a marked node
    // later does not count it twice.
    --count;
    if (node->refCount > 0) {
        node->deleted = true;
    } else {
        unlinkAndFree(node);
    }
    return data;
}

BtDLListNode* BtDoubleLinkedList::lastNode() const { return liveBackFrom(last); }

BtDLListNode* BtDoubleLinkedList::nodeAt(int n) const {
    if (n < 0) {
        return nullptr;
    }
    for (BtDLListNode* node = liveFrom(first); node != nullptr; node = liveFrom(node->next)) {
        // Only live nodes use up n: with n = 2, two live nodes are passed and the third is
        // returned.
        if (n-- == 0) {
            return node;
        }
    }
    return nullptr;
}

void* BtDoubleLinkedList::operator[](int n) const {
    BtDLListNode* node = nodeAt(n);
    if (node == nullptr) {
        std::printf("BtDoubleLinkedList::operator [] (int) : element %d not found!\n", n);
        return nullptr;
    }
    return node->data;
}

void* BtDoubleLinkedList::removeAt(int n) {
    BtDLListCursor cursor(*this);
    cursor.toIndex(n);
    return cursor.remove();
}

void BtDoubleLinkedList::appendAll(const BtDoubleLinkedList& other) {
    // Bounded by the live count at the start, so a list appended to itself stops at its old end.
    int remaining = other.count;
    for (BtDLListNode* node = liveFrom(other.first); node != nullptr && remaining > 0;
         node = liveFrom(node->next), --remaining) {
        append(node->data);
    }
}

BtDoubleLinkedList& BtDoubleLinkedList::operator+=(const BtDoubleLinkedList& other) {
    appendAll(other);
    return *this;
}

// A marked node keeps its links for as long as it is in the chain, so the walk may start on one.
BtDLListNode* BtDoubleLinkedList::liveFrom(BtDLListNode* node) {
    while (node != nullptr && node->deleted) {
        node = node->next;
    }
    return node;
}

BtDLListNode* BtDoubleLinkedList::liveBackFrom(BtDLListNode* node) {
    while (node != nullptr && node->deleted) {
        node = node->prev;
    }
    return node;
}

BtDLListNode* BtDoubleLinkedList::linkBefore(BtDLListNode* at, void* data) {
    // At the front, first has to move as well, which prepend does along with the counting.
    if (at->prev == nullptr) {
        return prepend(data);
    }
    BtDLListNode* node = new BtDLListNode{data, false, 0, at, at->prev};
    // Must come before the next line; once at->prev is node, this would link node to itself.
    at->prev->next = node;
    at->prev = node;
    ++count;
    return node;
}

BtDLListNode* BtDoubleLinkedList::linkAfter(BtDLListNode* at, void* data) {
    if (at->next == nullptr) {
        return append(data);
    }
    BtDLListNode* node = new BtDLListNode{data, false, 0, at->next, at};
    // The old successor is reached through at->next, so it is updated before that link changes.
    at->next->prev = node;
    at->next = node;
    ++count;
    return node;
}

// Does not look at refCount, so no cursor may still stand on node. Freeing the sole node leaves
// first and last both null.
void BtDoubleLinkedList::unlinkAndFree(BtDLListNode* node) {
    if (node->prev != nullptr) {
        node->prev->next = node->next;
    } else {
        first = node->next;
    }
    if (node->next != nullptr) {
        node->next->prev = node->prev;
    } else {
        last = node->prev;
    }
    delete node;
}

std::ostream& operator<<(std::ostream& os, const BtDoubleLinkedList& list) {
    os << "[\n";
    if (list.count == 0) {
        os << "Empty\n";
    }
    for (const BtDLListNode* node = list.first; node != nullptr; node = node->next) {
        // The walk takes the raw chain, since liveFrom is protected, and so has to skip marked
        // nodes itself.
        if (!node->deleted) {
            os << "   " << static_cast<const void*>(node->data) << '\n';
        }
    }
    return os << "]";
}
