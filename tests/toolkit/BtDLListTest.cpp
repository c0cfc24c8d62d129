// Tests of BtDLList: the list that owns heap copies of its values.
#include "toolkit/BtDLList.h"

#include "tests/support/Tracked.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Walks the list front to back. The atEnd test precedes each data() call, so an empty list gives
// an empty vector.
std::vector<int> values(const BtDLList<Tracked>& list) {
    std::vector<int> out;
    for (BtDLList<Tracked>::ReadCursor c(list); !c.atEnd; c.next()) {
        out.push_back(c.data()->value());
    }
    return out;
}

}  // namespace

TEST(BtDLListTest, AppendStoresIndependentCopies) {
    Tracked::reset();
    {
        BtDLList<Tracked> list;
        Tracked one(1);
        list.append(one);
        list.append(Tracked(2));
        *one.cell = 10;
        // The 10 written through one.cell must not show in the list, which still yields 1 for that
        // entry.
        EXPECT_EQ(values(list), (std::vector<int>{1, 2}));
        // Three objects live: two entries and the local one. The temporary Tracked(2) died at the
        // end of its append statement.
        EXPECT_EQ(Tracked::live, 3);
    }
    EXPECT_EQ(Tracked::live, 0) << "the destructor deletes every entry";
}

TEST(BtDLListTest, RemoveLastAndClearDeleteTheirEntries) {
    Tracked::reset();
    BtDLList<Tracked> list;
    // Removing from an empty list changes nothing, so the count stays 0.
    list.removeLast();
    EXPECT_EQ(list.count, 0);
    for (int i = 1; i <= 4; ++i) {
        list.append(Tracked(i));
    }
    list.removeLast();
    EXPECT_EQ(values(list), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Tracked::live, 3);
    list.clear();
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.first, nullptr);
    EXPECT_EQ(Tracked::live, 0);
}

TEST(BtDLListTest, AppendAllCopiesTheLiveEntries) {
    Tracked::reset();
    {
        BtDLList<Tracked> source;
        source.append(Tracked(1));
        source.append(Tracked(2));
        BtDLList<Tracked> target;
        target.append(Tracked(0));
        target.appendAll(source);
        source.clear();
        EXPECT_EQ(values(target), (std::vector<int>{0, 1, 2}));
        // Appending a list to itself must copy just the three entries present at the start; a walk
        // that followed its own growth would not end.
        target.appendAll(target);
        EXPECT_EQ(values(target), (std::vector<int>{0, 1, 2, 0, 1, 2}));
        EXPECT_EQ(Tracked::live, 6);
    }
    EXPECT_EQ(Tracked::live, 0);
}

TEST(BtDLListTest, EntryTakenOutUnderACursorPassesToTheCaller) {
    Tracked::reset();
    {
        BtDLList<Tracked> list;
        list.append(Tracked(1));
        list.append(Tracked(2));
        list.append(Tracked(3));
        BtDLList<Tracked>::Cursor cursor(list);
        cursor.next();
        // remove hands the value over undeleted. The cursor still stands on the removed node when
        // clear runs, and the one object left is the caller's to delete.
        Tracked* taken = cursor.remove();
        EXPECT_EQ(taken->value(), 2);
        list.clear();
        EXPECT_EQ(Tracked::live, 1) << "clear skips the deleted node under the cursor";
        delete taken;
    }
    EXPECT_EQ(Tracked::live, 0);
}
