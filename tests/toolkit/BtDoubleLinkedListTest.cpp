// Tests of BtDoubleLinkedList: adding, removing, lookups, appending lists and printing.
#include "toolkit/BtDoubleLinkedList.h"

#include "tests/support/ListInspect.h"
#include "toolkit/BtDLListCursor.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

TEST(BtDoubleLinkedListTest, AppendAndPrependOrderTheNodes) {
    BtDoubleLinkedList list;
    EXPECT_EQ(list.first, nullptr);
    EXPECT_EQ(list.lastNode(), nullptr);
    BtDLListNode* two = list.append(tag(2));
    BtDLListNode* one = list.prepend(tag(1));
    BtDLListNode* three = list.append(tag(3));
    EXPECT_EQ(liveTags(list), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(list.first, one);
    EXPECT_EQ(list.last, three);
    EXPECT_EQ(list.lastNode(), three);
    EXPECT_EQ(list.nodeAt(1), two);
    // Valid positions run from 0 to count - 1, so with three nodes both 3 and -1 give null.
    EXPECT_EQ(list.nodeAt(3), nullptr);
    EXPECT_EQ(list.nodeAt(-1), nullptr);
    EXPECT_EQ(untag(list[2]), 3);
}

TEST(BtDoubleLinkedListTest, NullDataIsAnEntryLikeAnyOther) {
    BtDoubleLinkedList list;
    list.append(nullptr);
    EXPECT_EQ(list.count, 1);
    testing::internal::CaptureStdout();
    // Null is also what a missing element gives. The message on standard output is the only
    // difference, so the test checks that nothing was printed.
    EXPECT_EQ(list[0], nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(BtDoubleLinkedListTest, MissingElementIsReportedAndGivesNull) {
    struct Case {
        const char* label;
        int size;
        int index;
        const char* message;
    };
    const Case cases[] = {
        {"past the end", 3, 5, "BtDoubleLinkedList::operator [] (int) : element 5 not found!\n"},
        {"empty list", 0, 0, "BtDoubleLinkedList::operator [] (int) : element 0 not found!\n"},
        {"negative", 2, -1, "BtDoubleLinkedList::operator [] (int) : element -1 not found!\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BtDoubleLinkedList list;
        fillTags(list, c.size);
        testing::internal::CaptureStdout();
        EXPECT_EQ(list[c.index], nullptr);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message);
        // A failed lookup must leave the list as it was and not add an entry for the index.
        EXPECT_EQ(list.count, c.size);
    }
}

TEST(BtDoubleLinkedListTest, PrintsLiveDataPointersOrEmpty) {
    BtDoubleLinkedList list;
    std::ostringstream empty;
    empty << list;
    EXPECT_EQ(empty.str(), "[\nEmpty\n]");

    int a = 0;
    int b = 0;
    list.append(&a);
    BtDLListNode* middle = list.append(tag(7));
    list.append(&b);
    // The cursor starts on the first node and next() moves it to the middle one. Removing a node
    // under a cursor marks it deleted but leaves it linked, so printing has to skip it.
    BtDLListReadCursor cursor(list);
    cursor.next();
    list.remove(middle);
    std::ostringstream expected;
    // The expected addresses go through the same stream formatting as the list's output, so the
    // test does not depend on how the platform writes pointers.
    expected << "[\n   " << static_cast<const void*>(&a) << "\n   " << static_cast<const void*>(&b) << "\n]";
    std::ostringstream printed;
    printed << list;
    EXPECT_EQ(printed.str(), expected.str()) << "the deleted node under the cursor is not printed";
}

TEST(BtDoubleLinkedListTest, RemoveWithoutCursorsUnlinksAndFrees) {
    struct Case {
        const char* label;
        int index;
        std::vector<int> left;
    };
    const Case cases[] = {
        {"first", 0, {2, 3}},
        {"middle", 1, {1, 3}},
        {"last", 2, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BtDoubleLinkedList list;
        fillTags(list, 3);
        // fillTags numbers the entries from 1, so the node at index 0 carries tag 1. remove()
        // hands back the data of the node it takes out.
        EXPECT_EQ(untag(list.remove(list.nodeAt(c.index))), c.index + 1);
        EXPECT_EQ(liveTags(list), c.left);
        // Counts linked nodes as well as live ones: with no cursor on the node, it must leave the
        // chain at once instead of staying there marked as deleted.
        EXPECT_EQ(linkedNodes(list).size(), 2u);
    }
    BtDoubleLinkedList single;
    single.append(tag(1));
    // The only node is both first and last, so both ends have to become null.
    single.remove(single.first);
    EXPECT_EQ(single.first, nullptr);
    EXPECT_EQ(single.last, nullptr);
    EXPECT_EQ(single.count, 0);
}

TEST(BtDoubleLinkedListTest, RemovingADeletedNodeAgainChangesNothing) {
    BtDoubleLinkedList list;
    fillTags(list, 3);
    BtDLListReadCursor cursor(list);
    cursor.next();
    // The cursor keeps the removed node allocated, which is what allows the pointer to be passed
    // to remove() a second time. Without a cursor there, the first removal would free the node.
    BtDLListNode* middle = cursor.current;
    EXPECT_EQ(untag(list.remove(middle)), 2);
    EXPECT_EQ(list.remove(middle), nullptr);
    EXPECT_EQ(list.remove(nullptr), nullptr);
    // Three entries less one: the repeated removal and the null one must not lower the count
    // again.
    EXPECT_EQ(list.count, 2);
    EXPECT_EQ(liveTags(list), (std::vector<int>{1, 3}));
}

TEST(BtDoubleLinkedListTest, RemoveAtTakesTheNthLiveNode) {
    BtDoubleLinkedList list;
    fillTags(list, 4);
    BtDLListReadCursor onSecond(list);
    onSecond.next();
    list.remove(onSecond.current);
    // After tag 2 is deleted the live tags are 1, 3 and 4, so index 1 means tag 3. Counting linked
    // nodes instead would land on the deleted one.
    EXPECT_EQ(untag(list.removeAt(1)), 3) << "the deleted second node is not counted";
    EXPECT_EQ(liveTags(list), (std::vector<int>{1, 4}));
    // Tags 1 and 4 are live, and the deleted 2 is still held by the cursor, which makes three
    // linked nodes.
    EXPECT_EQ(linkedNodes(list).size(), 3u) << "only the node under the cursor is still linked";
    EXPECT_EQ(list.removeAt(2), nullptr);
    EXPECT_EQ(list.count, 2);
}

TEST(BtDoubleLinkedListTest, AppendAllAddsTheLiveDataInOrder) {
    BtDoubleLinkedList source;
    fillTags(source, 3);
    BtDLListReadCursor cursor(source);
    cursor.next();
    source.remove(cursor.current);
    BtDoubleLinkedList target;
    target.append(tag(9));
    (target += source).append(tag(8));
    // The += operator returns the target, so 8 is added there after the copied entries. The
    // source's deleted tag 2 is not carried over.
    EXPECT_EQ(liveTags(target), (std::vector<int>{9, 1, 3, 8}));
    EXPECT_EQ(liveTags(source), (std::vector<int>{1, 3}));

    // Appending a list to itself must stop at the entries present at the start, because the list
    // grows as it is being read: four entries become eight.
    target.appendAll(target);
    EXPECT_EQ(liveTags(target), (std::vector<int>{9, 1, 3, 8, 9, 1, 3, 8}));
}

TEST(BtDoubleLinkedListTest, ClearingLoopEmptiesTheList) {
    BtDoubleLinkedList list;
    fillTags(list, 5);
    std::vector<int> removed;
    // The loop ends only because each removal lowers the count by one. Taking nodes from the back
    // returns the tags in reverse, 5 down to 1.
    while (list.count > 0) {
        removed.push_back(untag(list.remove(list.lastNode())));
    }
    EXPECT_EQ(removed, (std::vector<int>{5, 4, 3, 2, 1}));
    EXPECT_EQ(list.first, nullptr);
    EXPECT_EQ(list.last, nullptr);
}
