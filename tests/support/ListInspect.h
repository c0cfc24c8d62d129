// ListInspect: helpers that read a BtDoubleLinkedList's nodes directly, deleted ones included.
#pragma once

#include "toolkit/BtDoubleLinkedList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

/// A distinct non-null data pointer standing for the number n (n > 0).
inline void* tag(int n) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(n)); }
/// The number a tag stands for; 0 for null.
inline int untag(const void* data) { return static_cast<int>(reinterpret_cast<std::intptr_t>(data)); }

/// Every linked node from first to last, deleted ones included. Reports broken links (prev not
/// matching, last not the final node) as test failures.
inline std::vector<BtDLListNode*> linkedNodes(const BtDoubleLinkedList& list) {
    std::vector<BtDLListNode*> nodes;
    BtDLListNode* prev = nullptr;
    for (BtDLListNode* node = list.first; node != nullptr; node = node->next) {
        EXPECT_EQ(node->prev, prev) << "broken prev link";
        nodes.push_back(node);
        prev = node;
    }
    EXPECT_EQ(list.last, prev) << "last is not the final node";
    return nodes;
}

/// The tags of the live nodes in order; checks that their number is the list's count.
inline std::vector<int> liveTags(const BtDoubleLinkedList& list) {
    std::vector<int> tags;
    for (BtDLListNode* node : linkedNodes(list)) {
        if (!node->deleted) {
            tags.push_back(untag(node->data));
        }
    }
    EXPECT_EQ(static_cast<int>(tags.size()), list.count) << "count differs from the live nodes";
    return tags;
}

/// A list of tags 1 to n.
inline void fillTags(BtDoubleLinkedList& list, int n) {
    for (int i = 1; i <= n; ++i) {
        list.append(tag(i));
    }
}
