// Tests of BtList: the typed pointer list and its typed cursors; it never frees its entries.
#include "toolkit/BtList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks that a list hands back the very pointers put into it, in order and with nulls kept. The
// objects live on each test's stack and are declared ahead of the list, so they outlive it.
// entries() walks a list with a read cursor into a vector, which lets a test compare the whole
// content at once.
struct Button {
    int id;
};

template <class T>
std::vector<T> entries(const BtList<T>& list) {
    std::vector<T> out;
    // atEnd is tested before data() is read, so an empty list gives an empty vector. Testing
    // data() for null instead would stop at a stored nullptr.
    for (typename BtList<T>::ReadCursor c(list); !c.atEnd; c.next()) {
        out.push_back(c.data());
    }
    return out;
}

}  // namespace

TEST(BtListTest, TypedEntriesComeBackAsTheyWereAdded) {
    Button a{1};
    Button b{2};
    Button c{3};
    BtList<Button*> list;
    list.append(&b);
    list.prepend(&a);
    list.append(nullptr);
    list.append(&c);
    EXPECT_EQ(entries(list), (std::vector<Button*>{&a, &b, nullptr, &c}));
    EXPECT_EQ(list.count, 4);
    EXPECT_EQ(list[1], &b);
    EXPECT_EQ(BtList<Button*>::dataOf(list.lastNode()), &c);

    EXPECT_EQ(list.removeAt(0), &a);
    EXPECT_EQ(list.remove(list.lastNode()), &c);
    EXPECT_EQ(entries(list), (std::vector<Button*>{&b, nullptr}));
    EXPECT_EQ(a.id + b.id + c.id, 6) << "the list frees nothing it points to";
}

TEST(BtListTest, MissingEntryIsReportedAndGivesNull) {
    BtList<Button*> list;
    testing::internal::CaptureStdout();
    EXPECT_EQ(list[2], nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "BtDoubleLinkedList::operator [] (int) : element 2 not found!\n");
}

TEST(BtListTest, TypedCursorsReadReplaceAndRemove) {
    Button a{1};
    Button b{2};
    Button z{26};
    BtList<Button*> list;
    list.append(&a);
    list.append(&b);

    BtList<Button*>::Cursor writer(list);
    writer.next();
    EXPECT_EQ(writer.data(), &b);
    writer.setData(&z);
    EXPECT_EQ(list[1], &z);
    EXPECT_EQ(writer.remove(), &z);
    writer.next();
    EXPECT_TRUE(writer.atEnd);
    EXPECT_EQ(writer.data(), nullptr);

    BtList<Button*>::ReadCursor reader(list);
    // A new cursor stands on the first entry. Only &a is left after the removal above, so &b
    // replaces it.
    reader.setData(&b);
    EXPECT_EQ(entries(list), (std::vector<Button*>{&b}));
}

TEST(BtListTest, PointersToConstAndAppendingLists) {
    const Button a{1};
    const Button b{2};
    BtList<const Button*> first;
    first.append(&a);
    BtList<const Button*> second;
    second.append(&b);
    (first += second).append(&a);
    // The list now holds a, b, a; second still has its own entry after +=, so b comes once more.
    first.appendAll(second);
    EXPECT_EQ(entries(first), (std::vector<const Button*>{&a, &b, &a, &b}));
}
