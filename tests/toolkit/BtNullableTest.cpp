// Tests of BtNullable: the value exists only while one is held.
#include "toolkit/BtNullable.h"

#include "tests/support/Tracked.h"
#include "toolkit/BtDArray.h"

#include <gtest/gtest.h>

// Checks BtNullable through its isNull flag and value member, with Tracked counting live objects
// and assignments. The tests go from the null default through setting, overwriting and nulling
// again to copies and self-assignment, and end with a BtDArray as the held type. The Tracked
// counters are shared between tests, so a test that reads them resets them first and closes an
// inner scope before expecting live to be back at zero.
TEST(BtNullableTest, DefaultIsNullWithAZeroValue) {
    const BtNullable<int> number;
    const BtNullable<bool> flag;
    const BtNullable<double> real;
    EXPECT_TRUE(number.isNull);
    EXPECT_EQ(number.value, 0);
    EXPECT_TRUE(flag.isNull);
    EXPECT_FALSE(flag.value);
    EXPECT_TRUE(real.isNull);
    EXPECT_EQ(real.value, 0.0);
}

TEST(BtNullableTest, ValueIsBuiltWhenSetAndDestroyedOnlyWhenHeld) {
    Tracked::reset();
    {
        BtNullable<Tracked> n;
        EXPECT_EQ(Tracked::live, 0) << "a null nullable holds no value";

        n = Tracked(3);
        EXPECT_FALSE(n.isNull);
        EXPECT_EQ(n.value.value(), 3);
        EXPECT_EQ(Tracked::live, 1);

        // Cleared here so that the expected 1 counts just the assignment of Tracked(4), whatever
        // the first set did.
        Tracked::assignments = 0;
        n = Tracked(4);
        EXPECT_EQ(Tracked::assignments, 1) << "a held value is assigned over";
        EXPECT_EQ(n.value.value(), 4);

        n = BtNullable<Tracked>();
        EXPECT_TRUE(n.isNull);
        EXPECT_EQ(Tracked::live, 0);
    }
    EXPECT_EQ(Tracked::live, 0);
}

TEST(BtNullableTest, CopiesCarryTheNullStateAndTheValue) {
    Tracked::reset();
    {
        const BtNullable<Tracked> held(Tracked(5));
        const BtNullable<Tracked> empty;

        BtNullable<Tracked> copyOfHeld(held);
        BtNullable<Tracked> copyOfEmpty(empty);
        EXPECT_FALSE(copyOfHeld.isNull);
        EXPECT_EQ(copyOfHeld.value.value(), 5);
        EXPECT_TRUE(copyOfEmpty.isNull);
        // The two are held and copyOfHeld; a copy of a null nullable builds no value.
        EXPECT_EQ(Tracked::live, 2);

        copyOfEmpty = held;
        EXPECT_FALSE(copyOfEmpty.isNull);
        EXPECT_EQ(copyOfEmpty.value.value(), 5);
        *copyOfEmpty.value.cell = 6;
        EXPECT_EQ(held.value.value(), 5) << "the copy is independent";

        // The reference makes source and target one object; an assignment that destroyed its value
        // before copying would lose the 5.
        const BtNullable<Tracked>& alias = copyOfHeld;
        copyOfHeld = alias;
        EXPECT_EQ(copyOfHeld.value.value(), 5);
        EXPECT_EQ(Tracked::live, 3);
    }
    EXPECT_EQ(Tracked::live, 0);
}

TEST(BtNullableTest, NullArrayIsDestroyedWithoutTouchingItsStorage) {
    Tracked::reset();
    {
        BtNullable<BtDArray<Tracked> > names;
        EXPECT_TRUE(names.isNull);
    }
    {
        BtNullable<BtDArray<Tracked> > names;
        BtDArray<Tracked> list;
        list.append(Tracked(1));
        names = list;
        // Appending through names must not reach list, which keeps its single element.
        names.value.append(Tracked(2));
        EXPECT_EQ(names.value.size, 2);
        EXPECT_EQ(list.size, 1);
    }
    EXPECT_EQ(Tracked::live, 0);
}
