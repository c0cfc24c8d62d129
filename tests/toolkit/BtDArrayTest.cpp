// Tests of BtDArray: exact-size growth, appending and inserting (own elements included), assignment.
#include "toolkit/BtDArray.h"

#include "tests/support/Tracked.h"
#include "toolkit/BtNullable.h"
#include "toolkit/BtStr.h"
#include "toolkit/BtVec.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <new>
#include <vector>

namespace {

BtDArray<Tracked> makeArray(std::initializer_list<int> values) {
    BtDArray<Tracked> a;
    for (int v : values) {
        // The temporary dies at the end of each round, so the array's own elements are what
        // remains in Tracked::live.
        a.append(Tracked(v));
    }
    return a;
}

std::vector<int> valuesOf(const BtDArray<Tracked>& a) {
    std::vector<int> values;
    for (int i = 0; i < a.size; ++i) {
        values.push_back(a[i].value());
    }
    return values;
}

}  // namespace

TEST(BtDArrayTest, ResizeDefaultConstructsAndShrinkingDestroysTheRest) {
    // The counters are static and shared by the tests in this program, so they are reset before
    // anything is counted.
    Tracked::reset();
    BtDArray<Tracked> a;
    a.resize(3);
    // -1 is the value a default-constructed Tracked reports, which shows that resize ran the
    // constructor on each new slot.
    EXPECT_EQ(valuesOf(a), (std::vector<int>{-1, -1, -1}));
    EXPECT_EQ(Tracked::live, 3);

    a.setSize(1);
    EXPECT_EQ(a.size, 1);
    EXPECT_EQ(Tracked::live, 1);

    // Size zero also gives up the block, so items becomes null rather than pointing at an empty
    // allocation.
    a.setSize(0);
    EXPECT_EQ(a.items, nullptr);
    EXPECT_EQ(a.size, 0);
    EXPECT_EQ(Tracked::live, 0);
}

TEST(BtDArrayTest, ResizeOfBuiltInAndNullableElementsGivesZeroAndNull) {
    BtDArray<int> numbers;
    numbers.resize(4);
    for (int i = 0; i < numbers.size; ++i) {
        EXPECT_EQ(numbers[i], 0);
    }
    BtDArray<BtNullable<int> > nullables;
    nullables.resize(2);
    EXPECT_TRUE(nullables[0].isNull);
    EXPECT_TRUE(nullables[1].isNull);
}

TEST(BtDArrayTest, GrowingWithSetSizeKeepsElementsAndLeavesNewOnesToTheCaller) {
    Tracked::reset();
    BtDArray<Tracked> a = makeArray({1, 2});
    const int liveBefore = Tracked::live;
    // Unlike resize, growing with setSize leaves slots 2 and 3 as raw storage. They must be filled
    // by placement new before valuesOf reads them or the destructor runs, since both treat the
    // four slots as live objects.
    a.setSize(4);
    EXPECT_EQ(Tracked::live, liveBefore) << "new elements are not constructed";
    ::new (static_cast<void*>(a.items + 2)) Tracked(3);
    ::new (static_cast<void*>(a.items + 3)) Tracked(4);
    EXPECT_EQ(valuesOf(a), (std::vector<int>{1, 2, 3, 4}));
}

TEST(BtDArrayTest, AppendAddsACopyAtTheEnd) {
    Tracked::reset();
    {
        BtDArray<Tracked> a;
        const Tracked seven(7);
        // Cleared after the source is built, so the count covers the two appends alone. The
        // temporary 8 is copied too, giving 2.
        Tracked::copies = 0;
        a.append(seven);
        a.append(Tracked(8));
        EXPECT_EQ(Tracked::copies, 2);
        EXPECT_EQ(valuesOf(a), (std::vector<int>{7, 8}));
        // Two elements plus the local source object.
        EXPECT_EQ(Tracked::live, 3);
    }
    EXPECT_EQ(Tracked::live, 0);
}

TEST(BtDArrayTest, AppendingAnOwnElementCopiesItBeforeTheBlockMoves) {
    Tracked::reset();
    {
        BtDArray<Tracked> a = makeArray({5, 6});
        // Enough growth that the block is moved; a reference left in the old block would be read
        // after it was freed.
        for (int i = 0; i < 64; ++i) {
            // The argument refers into the block that append may have to move. Round i lands at
            // index i + 2, so 5 and 6 keep alternating and even positions hold 5.
            a.append(a[i % 2]);
        }
        ASSERT_EQ(a.size, 66);
        for (int i = 0; i < a.size; ++i) {
            EXPECT_EQ(a[i].value(), i % 2 == 0 ? 5 : 6) << "at " << i;
        }
    }
    EXPECT_EQ(Tracked::live, 0);
}

TEST(BtDArrayTest, InsertPlacesCopiesAndShiftsTheTail) {
    struct Case {
        const char* label;
        int pos;
        int n;
        std::vector<int> expected;
    };
    // The gap can be smaller or larger than the tail it displaces. With five copies at position 1,
    // the tail 1, 2, 3 moves to indices 6 to 8, wholly outside the old block of four, and the gap
    // itself also reaches past the old end.
    const Case cases[] = {
        {"at the front", 0, 2, {9, 9, 0, 1, 2, 3}},
        {"in the middle", 2, 1, {0, 1, 9, 2, 3}},
        {"more than the tail", 1, 5, {0, 9, 9, 9, 9, 9, 1, 2, 3}},
        {"at the end", 4, 2, {0, 1, 2, 3, 9, 9}},
        {"no copies", 2, 0, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Tracked::reset();
        {
            BtDArray<Tracked> a = makeArray({0, 1, 2, 3});
            const Tracked nine(9);
            a.insert(c.pos, c.n, nine);
            EXPECT_EQ(valuesOf(a), c.expected);
            // The extra one is the local nine. A higher count would mean a shifted element was
            // left undestroyed, a lower one that an element was destroyed twice or never built.
            EXPECT_EQ(Tracked::live, static_cast<int>(c.expected.size()) + 1);
        }
        EXPECT_EQ(Tracked::live, 0);
    }
}

TEST(BtDArrayTest, InsertIntoAnEmptyArray) {
    BtDArray<int> a;
    a.insert(0, 3, 4);
    ASSERT_EQ(a.size, 3);
    EXPECT_EQ(a[0] + a[1] + a[2], 12);
}

TEST(BtDArrayTest, InsertingAnOwnElementCopiesItFirst) {
    struct Case {
        const char* label;
        int pos;
        int n;
        int source;
        std::vector<int> expected;
    };
    // In the first case the source moves from index 1 to 3 when the gap opens. In the second,
    // index 2 lies inside the gap and is overwritten by the first copies. In the third, the source
    // stays put, but growth may move the block. A reference read after the shift would give the
    // wrong value in the first two.
    const Case cases[] = {
        {"source shifted up", 0, 2, 1, {1, 1, 0, 1, 2}},
        {"source overwritten", 1, 2, 2, {0, 2, 2, 1, 2}},
        {"source before the gap", 3, 4, 0, {0, 1, 2, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Tracked::reset();
        {
            BtDArray<Tracked> a = makeArray({0, 1, 2});
            a.insert(c.pos, c.n, a[c.source]);
            EXPECT_EQ(valuesOf(a), c.expected);
        }
        EXPECT_EQ(Tracked::live, 0);
    }
}

TEST(BtDArrayTest, AssignmentFollowsTheSizeOfTheSource) {
    struct Case {
        const char* label;
        // A view of the braced values. Those arrays live as long as the table because the braces
        // initialise the aggregate directly; a Case copied out of it would not keep them alive.
        std::initializer_list<int> target;
        std::initializer_list<int> source;
        int expectedCopies;
        int expectedAssignments;
    };
    // A source no larger than the target is assigned element by element and the surplus destroyed.
    // A larger one, as with five onto two, is copied into fresh elements, so it counts 5 copies
    // and 0 assignments.
    const Case cases[] = {
        {"equal sizes", {1, 2, 3}, {7, 8, 9}, 0, 3},
        {"two onto five", {1, 2, 3, 4, 5}, {7, 8}, 0, 2},
        {"five onto two", {1, 2}, {5, 6, 7, 8, 9}, 5, 0},
        {"empty source", {1, 2}, {}, 0, 0},
        {"empty target", {}, {4, 5}, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Tracked::reset();
        {
            BtDArray<Tracked> target = makeArray(c.target);
            const BtDArray<Tracked> source = makeArray(c.source);
            // Building both arrays made copies of its own, so the counters restart just before the
            // assignment under test.
            Tracked::copies = 0;
            Tracked::assignments = 0;
            target = source;
            EXPECT_EQ(Tracked::copies, c.expectedCopies);
            EXPECT_EQ(Tracked::assignments, c.expectedAssignments);
            EXPECT_EQ(valuesOf(target), valuesOf(source));
            // Target and source each hold source.size elements, so nothing of the old target may
            // survive.
            EXPECT_EQ(Tracked::live, 2 * source.size);
            if (source.size == 0) {
                EXPECT_EQ(target.items, nullptr);
            }
        }
        EXPECT_EQ(Tracked::live, 0);
    }
}

TEST(BtDArrayTest, ArraysOfContainersSurviveReallocation) {
    Tracked::reset();
    {
        BtDArray<BtDArray<Tracked> > arrays;
        BtDArray<BtVec<Tracked> > vectors;
        BtDArray<BtNullable<BtDArray<Tracked> > > nullables;
        // Twenty appends make the outer blocks grow while their elements own blocks of their own.
        // Each inner block must keep exactly one owner through the moves, or the final live count
        // would not be zero.
        for (int i = 0; i < 20; ++i) {
            arrays.append(makeArray({i, i + 1}));
            vectors.append(BtVec<Tracked>{Tracked(i)});
            nullables.append(i % 2 == 0 ? BtNullable<BtDArray<Tracked> >(makeArray({i}))
                                        : BtNullable<BtDArray<Tracked> >());
        }
        BtDArray<BtDArray<Tracked> > copy(arrays);
        // Destroys fifteen inner arrays of the original. The copy is still read in full below, so
        // it must own separate elements.
        arrays.setSize(5);
        for (int i = 0; i < 20; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(valuesOf(copy[i]), (std::vector<int>{i, i + 1}));
            ASSERT_EQ(vectors[i].size(), 1u);
            EXPECT_EQ(vectors[i][0].value(), i);
            ASSERT_EQ(nullables[i].isNull, i % 2 != 0);
            if (!nullables[i].isNull) {
                EXPECT_EQ(valuesOf(nullables[i].value), (std::vector<int>{i}));
            }
        }
    }
    EXPECT_EQ(Tracked::live, 0);
}

TEST(BtDArrayTest, StringElementsStartNullAndMoveWithTheBlock) {
    BtDArray<BtStr> names;
    names.resize(3);
    for (int i = 0; i < names.size; ++i) {
        EXPECT_TRUE(names[i].isNull()) << "at " << i;
    }
    names[0] = "cam1";
    names.setSize(1);
    const BtStr shared = names[0];
    // Each round adds two strings, giving 1 + 40 * 2 = 81. Inserting at 1 keeps index 0 fixed, so
    // "mid" fills 1 to 40 and the copies of names[0] fill 41 to 80.
    for (int i = 0; i < 40; ++i) {
        names.append(names[0]);
        names.insert(1, 1, BtStr("mid"));
    }
    ASSERT_EQ(names.size, 81);
    // These are C string pointers, so the comparison is of addresses and not of text.
    EXPECT_EQ(names[0].cStr(), shared.cStr()) << "copies share the buffer";
    EXPECT_EQ(names[80].cStr(), shared.cStr());
    EXPECT_TRUE(names[40] == "mid");
    names.setSize(0);
    EXPECT_EQ(names.items, nullptr);
    // The array has dropped its references by now; the shared buffer must survive for this last
    // holder.
    EXPECT_TRUE(shared == "cam1");
}
