// Tests of the list cursors: walking, inserting, and the lazy freeing of nodes removed under them.
#include "toolkit/BtDLListCursor.h"

#include "tests/support/ListInspect.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <sstream>
#include <vector>

namespace {

enum class Kind { Read, ReadWrite };

// The caller owns the cursor and must destroy it before the list, because a cursor's destructor
// gives up its reference to a node of that list.
std::unique_ptr<Bt_DLListCursor> makeCursor(Kind kind, BtDoubleLinkedList& list) {
    if (kind == Kind::Read) {
        return std::make_unique<BtDLListReadCursor>(list);
    }
    return std::make_unique<BtDLListCursor>(list);
}

// Walks with a cursor of its own, so it exercises the skipping of deleted nodes as well as
// reporting the tags.
std::vector<int> walk(BtDoubleLinkedList& list) {
    std::vector<int> tags;
    for (BtDLListReadCursor c(list); !c.atEnd; c.next()) {
        tags.push_back(untag(c.data()));
    }
    return tags;
}

// Number of nodes still linked, deleted ones included.
std::size_t linkedCount(const BtDoubleLinkedList& list) { return linkedNodes(list).size(); }

}  // namespace

TEST(BtDLListCursorTest, CursorOnAnEmptyListIsAtTheEndAndInsertsAtTheEnds) {
    for (Kind kind : {Kind::Read, Kind::ReadWrite}) {
        SCOPED_TRACE(kind == Kind::Read ? "read cursor" : "read-write cursor");
        BtDoubleLinkedList list;
        std::unique_ptr<Bt_DLListCursor> c = makeCursor(kind, list);
        EXPECT_EQ(c->current, nullptr);
        EXPECT_TRUE(c->atEnd);
        EXPECT_EQ(c->getList(), &list);
        // At the end position, insertBefore appends and insertAfter prepends: 2, then 1 in front,
        // then 3 behind. The cursor stays at the end instead of moving to a new node.
        c->insertBefore(tag(2));
        c->insertAfter(tag(1));
        c->insertBefore(tag(3));
        EXPECT_EQ(liveTags(list), (std::vector<int>{1, 2, 3}));
        EXPECT_TRUE(c->atEnd);
        EXPECT_EQ(c->data(), nullptr);
    }
}

TEST(BtDLListCursorTest, ReadCursorOnARemovedMiddleNodeFreesItWhenMovingOn) {
    BtDoubleLinkedList list;
    fillTags(list, 3);
    BtDLListReadCursor c(list);
    c.next();
    // Kept so the node can be examined after removal. It stays valid while the cursor stands on it
    // and must not be used after c.next().
    BtDLListNode* middle = c.current;
    EXPECT_EQ(untag(list.remove(middle)), 2);
    // The count drops at once, while the node remains linked with its deleted flag set until the
    // cursor lets go.
    EXPECT_EQ(list.count, 2);
    EXPECT_TRUE(middle->deleted);
    EXPECT_EQ(linkedCount(list), 3u);

    c.next();
    EXPECT_EQ(untag(c.data()), 3);
    EXPECT_EQ(linkedCount(list), 2u);
    EXPECT_EQ(walk(list), (std::vector<int>{1, 3}));
}

TEST(BtDLListCursorTest, ReadCursorLeavesARemovedLastNodeLinked) {
    BtDoubleLinkedList list;
    fillTags(list, 3);
    BtDLListReadCursor c(list);
    c.last();
    BtDLListNode* lastNode = c.current;
    list.remove(lastNode);
    // The cursor gives up the last reference but cannot unlink this node, since that would mean
    // moving list.last. The node stays behind with no cursor on it.
    c.next();
    EXPECT_TRUE(c.atEnd);
    EXPECT_EQ(list.last, lastNode) << "a read cursor never moves last";
    EXPECT_EQ(linkedCount(list), 3u);
    // lastNode() and nodeAt() pass over deleted nodes, so they give node 2 although the field
    // list.last still points at the removed one.
    EXPECT_EQ(list.lastNode(), list.nodeAt(1));
    EXPECT_EQ(walk(list), (std::vector<int>{1, 2}));
    std::ostringstream printed;
    printed << list;
    EXPECT_EQ(printed.str(), "[\n   0x1\n   0x2\n]");

    // Later nodes go after it; it stays, skipped, until the list is destroyed.
    list.append(tag(4));
    EXPECT_EQ(liveTags(list), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(linkedCount(list), 4u);
}

TEST(BtDLListCursorTest, ReadCursorLeavesARemovedFirstNodeLinked) {
    BtDoubleLinkedList list;
    fillTags(list, 3);
    BtDLListReadCursor c(list);
    BtDLListNode* firstNode = c.current;
    list.remove(firstNode);
    c.next();
    EXPECT_EQ(untag(c.data()), 2);
    EXPECT_EQ(list.first, firstNode) << "a read cursor never moves first";
    EXPECT_EQ(linkedCount(list), 3u);

    BtDLListCursor fresh(list);
    EXPECT_EQ(untag(fresh.data()), 2) << "walks start at the first live node";
    // Indexes count live nodes, so the node with tag 2 is at 0 even though a deleted node is
    // linked ahead of it.
    EXPECT_EQ(fresh.index(), 0);
    fresh.insertBefore(tag(9));
    EXPECT_EQ(liveTags(list), (std::vector<int>{9, 2, 3}));
}

TEST(BtDLListCursorTest, ReadWriteCursorFreesTheNodeItRemovedAndRepairsTheEnds) {
    struct Case {
        const char* label;
        int index;
        std::vector<int> left;
        bool endsAfter;
    };
    const Case cases[] = {
        {"first", 0, {2, 3}, false},
        {"middle", 1, {1, 3}, false},
        {"last", 2, {1, 2}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BtDoubleLinkedList list;
        fillTags(list, 3);
        BtDLListCursor cursor(list);
        cursor.toIndex(c.index);
        // fillTags numbers the nodes from 1, so the node at index i carries tag i + 1.
        EXPECT_EQ(untag(cursor.remove()), c.index + 1);
        EXPECT_EQ(list.count, 2);
        EXPECT_EQ(linkedCount(list), 3u) << "freed only when the cursor leaves";
        cursor.next();
        EXPECT_EQ(cursor.atEnd, c.endsAfter);
        EXPECT_EQ(linkedCount(list), 2u);
        EXPECT_EQ(liveTags(list), c.left);
        // Reads the raw end fields, which would still lead to the removed node if the cursor had
        // unlinked it without repairing them.
        EXPECT_EQ(untag(list.first->data), c.left.front());
        EXPECT_EQ(untag(list.last->data), c.left.back());
    }
}

TEST(BtDLListCursorTest, ToIndexOfTheCountPutsTheCursorAtTheEnd) {
    BtDoubleLinkedList list;
    fillTags(list, 3);
    BtDLListCursor c(list);
    c.toIndex(3);
    EXPECT_TRUE(c.atEnd);
    EXPECT_EQ(c.index(), 3);
    // Moving on from the end wraps round to the first node.
    c.next();
    EXPECT_EQ(untag(c.data()), 1);
    c.toIndex(1);
    EXPECT_EQ(untag(c.data()), 2);
    // An index beyond the count is accepted and also means the end.
    c.toIndex(7);
    EXPECT_TRUE(c.atEnd);
    // Adds up the references on the three nodes. A cursor at the end holds none, so any remainder
    // is one that an earlier move failed to release.
    EXPECT_EQ(list.first->refCount + list.first->next->refCount + list.last->refCount, 0);
}

TEST(BtDLListCursorTest, RemovedNodeIsFreedOnlyWhenTheLastCursorLeavesIt) {
    struct Case {
        const char* label;
        int index;
        Kind firstToLeave;
        Kind lastToLeave;
        // Whether the node outlives both cursors depends on the last to leave. Either kind can
        // free a middle node, but an end node needs a read-write cursor, which may move first or
        // last.
        bool linkedAfterBoth;
    };
    const Case cases[] = {
        {"middle, read then read", 1, Kind::Read, Kind::Read, false},
        {"middle, read-write then read", 1, Kind::ReadWrite, Kind::Read, false},
        {"middle, read then read-write", 1, Kind::Read, Kind::ReadWrite, false},
        {"last, read-write then read", 2, Kind::ReadWrite, Kind::Read, true},
        {"last, read then read-write", 2, Kind::Read, Kind::ReadWrite, false},
        {"first, read-write then read", 0, Kind::ReadWrite, Kind::Read, true},
        {"first, read then read-write", 0, Kind::Read, Kind::ReadWrite, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BtDoubleLinkedList list;
        fillTags(list, 3);
        std::unique_ptr<Bt_DLListCursor> leavesFirst = makeCursor(c.firstToLeave, list);
        std::unique_ptr<Bt_DLListCursor> leavesLast = makeCursor(c.lastToLeave, list);
        leavesFirst->toIndex(c.index);
        leavesLast->toIndex(c.index);
        BtDLListNode* node = leavesFirst->current;
        // One reference for each cursor standing on the node.
        EXPECT_EQ(node->refCount, 2);
        EXPECT_EQ(untag(list.remove(node)), c.index + 1);

        leavesFirst->next();
        EXPECT_EQ(linkedCount(list), 3u);
        EXPECT_EQ(node->refCount, 1);
        // Destroying a cursor releases its node just as moving off it does.
        leavesLast.reset();
        EXPECT_EQ(linkedCount(list), c.linkedAfterBoth ? 3u : 2u);
        EXPECT_EQ(walk(list).size(), 2u);
    }
}

TEST(BtDLListCursorTest, CopiedCursorHoldsAReferenceOfItsOwn) {
    BtDoubleLinkedList list;
    fillTags(list, 3);
    BtDLListReadCursor a(list);
    a.next();
    {
        BtDLListReadCursor b(a);
        EXPECT_EQ(a.current->refCount, 2);
        list.remove(a.current);
        // The copy b still stands on the removed node, so it stays linked until b goes out of
        // scope.
        a.next();
        EXPECT_EQ(linkedCount(list), 3u);
        EXPECT_TRUE(b.current->deleted);
    }
    EXPECT_EQ(linkedCount(list), 2u);
    // Takes a off node 3, so that y alone refers to it when the reference count is checked below.
    a.next();

    BtDLListCursor x(list);
    BtDLListCursor y(list);
    y.last();
    y.remove();
    const BtDLListCursor& self = y;
    // The removed node has this cursor as its single holder. An assignment that released the old
    // node before taking the new one would free the very node it was about to keep.
    y = self;
    EXPECT_EQ(linkedCount(list), 2u) << "assigning a cursor to itself keeps its node";
    EXPECT_EQ(y.current->refCount, 1);
    // Leaving the removed last node frees it and takes the list from two linked nodes to one. x
    // and y then share the first node, hence the count of 2.
    y = x;
    EXPECT_EQ(linkedCount(list), 1u) << "assignment released the removed node";
    EXPECT_EQ(untag(y.data()), 1);
    EXPECT_EQ(list.first->refCount, 2);
    const BtDLListCursor& alias = y;
    y = alias;
    EXPECT_EQ(list.first->refCount, 2);
}

TEST(BtDLListCursorTest, WalksSkipDeletedNodes) {
    BtDoubleLinkedList list;
    fillTags(list, 5);
    BtDLListReadCursor onTwo(list);
    // These two cursors hold nodes 2 and 4 in the chain after removal. Without them the nodes
    // would be freed at once and the walks would have nothing to skip.
    onTwo.toIndex(1);
    BtDLListReadCursor onFour(list);
    onFour.toIndex(3);
    list.remove(onTwo.current);
    list.remove(onFour.current);

    BtDLListCursor c(list);
    std::vector<int> forward;
    // Five steps cover the three live nodes, the end, recorded as 0, and the wrap back to the
    // first.
    for (int i = 0; i < 5; ++i) {
        forward.push_back(c.atEnd ? 0 : untag(c.data()));
        c.next();
    }
    EXPECT_EQ(forward, (std::vector<int>{1, 3, 5, 0, 1}));
    // Three live nodes remain, so index 3 is the end and the first prev() gives the last node.
    c.toIndex(3);
    std::vector<int> backward;
    for (int i = 0; i < 5; ++i) {
        c.prev();
        backward.push_back(c.atEnd ? 0 : untag(c.data()));
    }
    EXPECT_EQ(backward, (std::vector<int>{5, 3, 1, 0, 5}));
    c.first();
    EXPECT_EQ(untag(c.data()), 1);
    c.last();
    EXPECT_EQ(untag(c.data()), 5);
    EXPECT_EQ(c.index(), 2);
    c.toIndex(1);
    EXPECT_EQ(untag(c.data()), 3);
    EXPECT_EQ(c.index(), 1);

    // A cursor on a removed node can still leave in either direction: node 2 leads forward to 3,
    // node 4 back to 3. Both are middle nodes, so even read cursors free them and five linked
    // nodes become three.
    onTwo.next();
    EXPECT_EQ(untag(onTwo.data()), 3);
    onFour.prev();
    EXPECT_EQ(untag(onFour.data()), 3);
    EXPECT_EQ(linkedCount(list), 3u);
}

TEST(BtDLListCursorTest, SetDataAndSwapDataChangeOnlyLiveNodes) {
    BtDoubleLinkedList list;
    fillTags(list, 3);
    BtDLListCursor a(list);
    BtDLListCursor b(list);
    b.last();
    // The nodes trade their data while each cursor stays on its own node.
    a.swapData(b);
    EXPECT_EQ(liveTags(list), (std::vector<int>{3, 2, 1}));
    b.first();
    a.swapData(b);
    EXPECT_EQ(liveTags(list), (std::vector<int>{3, 2, 1})) << "one node: nothing to exchange";
    b.toIndex(3);
    a.swapData(b);
    EXPECT_EQ(liveTags(list), (std::vector<int>{3, 2, 1})) << "the end holds no data";
    a.setData(tag(7));
    // b is at the end and has no node to write to, so tag 8 is dropped without any effect on the
    // list.
    b.setData(tag(8));
    EXPECT_EQ(liveTags(list), (std::vector<int>{7, 2, 1}));
}

TEST(BtDLListCursorTest, InsertsGoNextToTheCurrentNode) {
    struct Case {
        const char* label;
        int index;
        bool before;
        std::vector<int> expected;
    };
    // The end acts as a gap between the last node and the first: inserting before it appends,
    // inserting after it prepends.
    const Case cases[] = {
        {"before the first", 0, true, {9, 1, 2, 3}},
        {"before the middle", 1, true, {1, 9, 2, 3}},
        {"before the last", 2, true, {1, 2, 9, 3}},
        {"before the end", 3, true, {1, 2, 3, 9}},
        {"after the first", 0, false, {1, 9, 2, 3}},
        {"after the middle", 1, false, {1, 2, 9, 3}},
        {"after the last", 2, false, {1, 2, 3, 9}},
        {"after the end", 3, false, {9, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BtDoubleLinkedList list;
        fillTags(list, 3);
        BtDLListReadCursor cursor(list);
        cursor.toIndex(c.index);
        BtDLListNode* added = c.before ? cursor.insertBefore(tag(9)) : cursor.insertAfter(tag(9));
        EXPECT_EQ(untag(added->data), 9);
        EXPECT_EQ(liveTags(list), c.expected);
        // Inserting does not move the cursor, whether it stands on a node or at the end.
        EXPECT_EQ(cursor.atEnd, c.index == 3);
        if (!cursor.atEnd) {
            EXPECT_EQ(untag(cursor.data()), c.index + 1);
        }
    }
}

TEST(BtDLListCursorTest, InsertsNextToARemovedNodeKeepTheirPlace) {
    BtDoubleLinkedList list;
    fillTags(list, 3);
    BtDLListCursor c(list);
    c.next();
    c.remove();
    // The removed node still marks the place. The chain becomes 1, 8, the deleted node, 9, 3, and
    // moving on reaches 9 while freeing the deleted one, which leaves four linked.
    c.insertBefore(tag(8));
    c.insertAfter(tag(9));
    c.next();
    EXPECT_EQ(untag(c.data()), 9);
    EXPECT_EQ(liveTags(list), (std::vector<int>{1, 8, 9, 3}));
    EXPECT_EQ(linkedCount(list), 4u);
}

TEST(BtDLListCursorDeathTest, DeletedNodeDataIsFatal) {
    BtDoubleLinkedList list;
    fillTags(list, 2);
    BtDLListCursor c(list);
    // The cursor stays on the node it removed, so each later use of that node's data through it
    // must end the process.
    c.remove();
    const char* message = "^Bt_DLListCursor::data\\(\\): retrieving data from deleted node\\.\n$";
    // The message goes to standard output; the child sends it to the error stream the test reads.
    EXPECT_DEATH(
        {
            dup2(2, 1);
            c.data();
        },
        message);
    // The death statements run in child processes, so in this process the cursor is unchanged and
    // still on the deleted node.
    EXPECT_DEATH(
        {
            dup2(2, 1);
            c.remove();
        },
        message);
    // This cursor is on a live node, which shows that one deleted side is enough to make a swap
    // fatal.
    BtDLListCursor other(list);
    other.last();
    EXPECT_DEATH(
        {
            dup2(2, 1);
            other.swapData(c);
        },
        message);
}

// Random operations over several cursors against a plain vector of the live entries. Checked after
// every step: the links, the live entries, each node's reference count against the cursors on it,
// and (with read-write cursors only) that no released deleted node is left behind.
TEST(BtDLListCursorTest, RandomOperationsKeepListAndCursorsConsistent) {
    struct Case {
        const char* label;
        std::vector<Kind> kinds;
        std::uint32_t seed;
        // Turns on the check for leftover deleted nodes, which holds only when no read cursor
        // takes part.
        bool onlyReadWrite;
    };
    const Case cases[] = {
        {"read-write cursors", {Kind::ReadWrite, Kind::ReadWrite, Kind::ReadWrite, Kind::ReadWrite}, 7, true},
        {"mixed cursors", {Kind::Read, Kind::ReadWrite, Kind::Read, Kind::ReadWrite}, 11, false},
        {"read cursors", {Kind::Read, Kind::Read, Kind::Read}, 13, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::uint32_t state = c.seed;
        // A small generator with a fixed seed, so a failing step number can be reproduced. The low
        // eight bits are dropped because they repeat quickly in a generator of this kind.
        auto random = [&state](std::uint32_t n) {
            state = state * 1664525u + 1013904223u;
            return n == 0 ? 0u : (state >> 8) % n;
        };
        BtDoubleLinkedList list;
        std::vector<int> model;
        // Tags start at 1 and are not reused, so 0 can stand for "no live node" and a tag
        // identifies one position in the model.
        int nextTag = 1;
        std::vector<std::unique_ptr<Bt_DLListCursor> > cursors;
        for (Kind kind : c.kinds) {
            cursors.push_back(makeCursor(kind, list));
        }
        auto position = [&model](int t) { return std::find(model.begin(), model.end(), t) - model.begin(); };

        // A failed EXPECT does not leave the loop by itself; the extra condition stops at the
        // first bad step, before later ones build on a broken state.
        for (int step = 0; step < 3000 && !testing::Test::HasFailure(); ++step) {
            Bt_DLListCursor& cursor = *cursors[random(static_cast<std::uint32_t>(cursors.size()))];
            // Recorded before the operation, which may move the cursor or delete its node. The
            // test for deletion also guards data(), which is fatal on a deleted node.
            const bool onLive = cursor.current != nullptr && !cursor.current->deleted;
            const int here = onLive ? untag(cursor.data()) : 0;
            const bool wasAtEnd = cursor.atEnd;
            const int size = static_cast<int>(model.size());
            switch (random(11)) {
            case 0:
                list.append(tag(nextTag));
                model.push_back(nextTag++);
                break;
            case 1:
                list.prepend(tag(nextTag));
                model.insert(model.begin(), nextTag++);
                break;
            case 2:
                if (size > 0) {
                    // The node is picked without regard to the cursors, so this is how nodes come
                    // to be removed while several cursors stand on them.
                    const int k = static_cast<int>(random(static_cast<std::uint32_t>(size)));
                    EXPECT_EQ(untag(list.remove(list.nodeAt(k))), model[k]);
                    model.erase(model.begin() + k);
                }
                break;
            case 3:
                cursor.next();
                // The target is predicted from a live node or from the end. A cursor leaving a
                // deleted node has no position in the model, so its landing place is not
                // predicted.
                if (here != 0) {
                    const auto p = position(here);
                    EXPECT_EQ(cursor.atEnd ? 0 : untag(cursor.data()), p + 1 < size ? model[p + 1] : 0);
                } else if (wasAtEnd) {
                    EXPECT_EQ(cursor.atEnd ? 0 : untag(cursor.data()), model.empty() ? 0 : model.front());
                }
                break;
            case 4:
                cursor.prev();
                if (here != 0) {
                    const auto p = position(here);
                    EXPECT_EQ(cursor.atEnd ? 0 : untag(cursor.data()), p > 0 ? model[p - 1] : 0);
                } else if (wasAtEnd) {
                    EXPECT_EQ(cursor.atEnd ? 0 : untag(cursor.data()), model.empty() ? 0 : model.back());
                }
                break;
            case 5: {
                // The range includes size itself, so the end is a possible target.
                const int k = static_cast<int>(random(static_cast<std::uint32_t>(size + 1)));
                cursor.toIndex(k);
                EXPECT_EQ(cursor.atEnd ? 0 : untag(cursor.data()), k < size ? model[k] : 0);
                break;
            }
            case 6:
                cursor.first();
                EXPECT_EQ(cursor.atEnd ? 0 : untag(cursor.data()), model.empty() ? 0 : model.front());
                break;
            case 7:
                cursor.last();
                EXPECT_EQ(cursor.atEnd ? 0 : untag(cursor.data()), model.empty() ? 0 : model.back());
                break;
            case 8:
                if (onLive) {
                    // Removal through a cursor exists just for the read-write kind; for a read
                    // cursor this step does nothing.
                    if (auto* writer = dynamic_cast<BtDLListCursor*>(&cursor)) {
                        EXPECT_EQ(untag(writer->remove()), here);
                        model.erase(model.begin() + position(here));
                    }
                }
                break;
            case 9:
                // Skipped on a deleted node, because the model holds live entries alone and could
                // not say where the new one belongs.
                if (onLive || cursor.atEnd) {
                    cursor.insertBefore(tag(nextTag));
                    model.insert(onLive ? model.begin() + position(here) : model.end(), nextTag++);
                }
                break;
            case 10:
                if (onLive || cursor.atEnd) {
                    cursor.insertAfter(tag(nextTag));
                    // From the end the new entry goes to the front, mirroring case 9, where it
                    // goes to the back.
                    model.insert(onLive ? model.begin() + position(here) + 1 : model.begin(), nextTag++);
                }
                break;
            }
            // Both states matter: the step may have moved the cursor to the end or deleted the
            // node under it, and neither has a tag to look up.
            if (onLive && cursor.current != nullptr && !cursor.current->deleted) {
                EXPECT_EQ(cursor.index(), position(untag(cursor.data())));
            }

            ASSERT_EQ(liveTags(list), model) << "step " << step;
            for (BtDLListNode* node : linkedNodes(list)) {
                int standing = 0;
                for (const auto& other : cursors) {
                    standing += other->current == node ? 1 : 0;
                }
                // The count must match exactly: too high would keep a removed node forever, too
                // low would free it under a cursor.
                ASSERT_EQ(node->refCount, standing) << "step " << step;
                if (c.onlyReadWrite) {
                    ASSERT_FALSE(node->deleted && standing == 0) << "step " << step;
                }
            }
            for (const auto& other : cursors) {
                ASSERT_EQ(other->atEnd, other->current == nullptr);
            }
            // True at steps 699, 1399, 2099 and 2799. The new cursor is built before the old one
            // is destroyed, so a cursor also gets released in mid-run from wherever it happens to
            // stand.
            if (step % 700 == 699) {
                const std::size_t replaced = random(static_cast<std::uint32_t>(cursors.size()));
                cursors[replaced] = makeCursor(c.kinds[replaced], list);
            }
        }
        // The cursors release their nodes while the list still exists.
        cursors.clear();
    }
}
