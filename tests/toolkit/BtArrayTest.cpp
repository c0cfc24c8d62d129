// Tests of BtArray: element ownership, copying, raw storage of setSize and the out-of-memory report.
#include "toolkit/BtArray.h"

#include "tests/support/Tracked.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtStr.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <new>
#include <string>

namespace {

// Exercises BtArray with elements that count themselves, comparing the static counters of Tracked
// with the contents after copying, assigning and resizing. Because setSize hands out raw storage,
// makeArray and the tests construct each class-type element in place before the array is read or
// destroyed. Tests that rely on the counters reset them first, since they are shared by the whole
// process. The death tests check the fatal report for allocations that cannot succeed, for
// BtDArray as well.
BtArray<Tracked> makeArray(std::initializer_list<int> values) {
    BtArray<Tracked> a;
    a.setSize(static_cast<int>(values.size()));
    int i = 0;
    // The slots hold no objects yet, so placement new is required; assigning would operate on an
    // element that was never constructed.
    for (int v : values) {
        ::new (static_cast<void*>(a.items + i++)) Tracked(v);
    }
    return a;
}

void expectValues(const BtArray<Tracked>& a, std::initializer_list<int> values) {
    // The fatal check leaves this helper when the sizes differ, so the loop cannot read past the
    // end of the array.
    ASSERT_EQ(a.size, static_cast<int>(values.size()));
    int i = 0;
    for (int v : values) {
        EXPECT_EQ(a[i++].value(), v) << "at " << i - 1;
    }
}

struct OneMegabyte {
    char bytes[1 << 20];
};

}  // namespace

TEST(BtArrayTest, EmptyArrayHasNoBlock) {
    BtArray<int> a;
    EXPECT_EQ(a.items, nullptr);
    EXPECT_EQ(a.size, 0);
    BtArray<int> copy(a);
    EXPECT_EQ(copy.items, nullptr);
    EXPECT_EQ(copy.size, 0);
}

TEST(BtArrayTest, CopyConstructsEveryElementIndependently) {
    Tracked::reset();
    {
        BtArray<Tracked> a = makeArray({1, 2, 3});
        // Cleared after the source is built, so that only copies made by the copy constructor are
        // counted.
        Tracked::copies = 0;
        BtArray<Tracked> copy(a);
        EXPECT_EQ(Tracked::copies, 3);
        EXPECT_NE(copy.items, a.items);
        a[1] = Tracked(20);
        expectValues(copy, {1, 2, 3});
        expectValues(a, {1, 20, 3});
    }
    EXPECT_EQ(Tracked::live, 0);
}

TEST(BtArrayTest, AssignmentAssignsEqualSizesAndRebuildsOthers) {
    struct Case {
        const char* label;
        std::initializer_list<int> target;
        std::initializer_list<int> source;
        int expectedCopies;
        int expectedAssignments;
    };
    // Equal sizes reuse the existing elements by assignment: two assignments and no copies. Any
    // other size destroys the old elements and copy-constructs new ones, so going from five
    // elements to two costs two copies although the old block had room.
    const Case cases[] = {
        {"equal sizes", {1, 2}, {7, 8}, 0, 2},
        {"smaller source", {1, 2, 3, 4, 5}, {7, 8}, 2, 0},
        {"larger source", {1, 2}, {5, 6, 7, 8, 9}, 5, 0},
        {"empty source", {1, 2}, {}, 0, 0},
        {"empty target", {}, {4}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Tracked::reset();
        {
            BtArray<Tracked> target = makeArray(c.target);
            const BtArray<Tracked> source = makeArray(c.source);
            Tracked::copies = 0;
            target = source;
            EXPECT_EQ(Tracked::copies, c.expectedCopies);
            EXPECT_EQ(Tracked::assignments, c.expectedAssignments);
            expectValues(target, c.source);
            // Source and target now hold the same number of elements, so "larger source" leaves 2
            // * 5 = 10 alive. A higher count would mean that old target elements were not
            // destroyed.
            EXPECT_EQ(Tracked::live, 2 * static_cast<int>(c.source.size()));
            if (c.source.size() == 0) {
                EXPECT_EQ(target.items, nullptr);
            }
        }
        EXPECT_EQ(Tracked::live, 0);
    }
}

TEST(BtArrayTest, SelfAssignmentKeepsTheElements) {
    Tracked::reset();
    BtArray<Tracked> a = makeArray({4, 5});
    BtArray<Tracked>& alias = a;
    // Both sides are the same object, so an assignment that destroyed its target first would lose
    // the values.
    a = alias;
    expectValues(a, {4, 5});
    EXPECT_EQ(Tracked::live, 2);
}

TEST(BtArrayTest, SetSizeDestroysExistingElementsAndLeavesRawStorage) {
    Tracked::reset();
    BtArray<Tracked> a = makeArray({1, 2, 3});
    a.setSize(3);
    EXPECT_EQ(Tracked::live, 3) << "an unchanged size keeps the elements";
    expectValues(a, {1, 2, 3});

    // Shrinking keeps nothing: all three elements are destroyed and two raw slots remain. They
    // must be filled before the array is read or destroyed, because its destructor treats them as
    // live objects.
    a.setSize(2);
    EXPECT_EQ(Tracked::live, 0) << "no element is carried over";
    EXPECT_EQ(a.size, 2);
    ::new (static_cast<void*>(a.items)) Tracked(8);
    ::new (static_cast<void*>(a.items + 1)) Tracked(9);
    expectValues(a, {8, 9});

    a.setSize(0);
    EXPECT_EQ(a.items, nullptr);
    EXPECT_EQ(a.size, 0);
    EXPECT_EQ(Tracked::live, 0);
}

TEST(BtArrayTest, CopyOfStringsSharesEveryBuffer) {
    BtArray<BtStr> names;
    names.setSize(2);
    ::new (static_cast<void*>(names.items)) BtStr("host1");
    ::new (static_cast<void*>(names.items + 1)) BtStr("host2");
    const BtArray<BtStr> copy(names);
    // cStr returns a pointer, so this compares addresses and not text: both arrays use the same
    // buffer until one string is changed.
    EXPECT_EQ(copy[0].cStr(), names[0].cStr());
    EXPECT_EQ(copy[1].cStr(), names[1].cStr());
    names[0].append("x");
    EXPECT_TRUE(copy[0] == "host1") << "changing the original leaves the copy alone";
}

TEST(BtArrayTest, PointerElementsLeaveTheirTargetsAlone) {
    int target = 5;
    {
        BtArray<int*> a;
        a.setSize(1);
        a[0] = &target;
        BtArray<int*> copy(a);
        EXPECT_EQ(copy[0], &target);
    }
    EXPECT_EQ(target, 5);
}

TEST(BtArrayDeathTest, AllocFailureReportsCountAndTotalSize) {
    // The total is count times element size, 10 * 16 = 160.
    EXPECT_DEATH(BtArrayAllocFailure(10, 16),
                 "^\nUnable to allocate memory!\nAttempted to allocate 10 elements, total size: 160\\.\n\n$");
}

// Under AddressSanitizer a failed malloc ends in the sanitizer's own report unless it may return
// null; the death test's child is re-executed with that option so the array's report is seen.
class BtArrayAllocationDeathTest : public testing::Test {
protected:
    void SetUp() override {
        savedStyle = GTEST_FLAG_GET(death_test_style);
        // The threadsafe style runs the test binary again for the child, which therefore reads the
        // changed ASAN_OPTIONS at its start.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        const char* options = std::getenv("ASAN_OPTIONS");
        hadOptions = options != nullptr;
        savedOptions = hadOptions ? options : "";
        // Options already present are kept, with a colon as separator before the added one.
        const std::string extended = savedOptions + (hadOptions ? ":" : "") + "allocator_may_return_null=1";
        setenv("ASAN_OPTIONS", extended.c_str(), 1);
    }
    void TearDown() override {
        // The flag tells an unset variable from an empty one, so the environment is restored
        // exactly.
        if (hadOptions) {
            setenv("ASAN_OPTIONS", savedOptions.c_str(), 1);
        } else {
            unsetenv("ASAN_OPTIONS");
        }
        GTEST_FLAG_SET(death_test_style, savedStyle);
    }

    std::string savedStyle;
    std::string savedOptions;
    bool hadOptions = false;
};

TEST_F(BtArrayAllocationDeathTest, ImpossibleAllocationIsFatalForBothArrayKinds) {
    // 2147483647 elements of 1 MiB exceed any address space.
    const char* report = "Unable to allocate memory!\nAttempted to allocate 2147483647 elements, "
                         "total size: 2251799812636672\\.\n";
    EXPECT_DEATH(
        {
            BtArray<OneMegabyte> a;
            a.setSize(INT_MAX);
        },
        report);
    EXPECT_DEATH(
        {
            BtDArray<OneMegabyte> a;
            a.setSize(1);
            a.setSize(INT_MAX);
        },
        report);
}
