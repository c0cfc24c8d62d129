// Tests of BtFunctionPtr: calling, equality by function and use as an array element.
#include "toolkit/BtFunctionPtr.h"

#include "toolkit/BtDArray.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

// Small functions with visible effects stand behind the tested pointers. Since pressOne adds 1 and
// pressTen adds 10 to this shared counter, its total tells which of them ran. The counter outlives
// a single test, so each test that reads it sets it to zero first.
int pressed = 0;
void pressOne() { pressed += 1; }
void pressTen() { pressed += 10; }
int twice(int x) { return 2 * x; }

}  // namespace

static_assert(std::is_trivially_copyable<BtFunctionPtr<void()> >::value, "copied as a plain pointer");

TEST(BtFunctionPtrTest, CallInvokesTheHeldFunction) {
    pressed = 0;
    const BtFunctionPtr<void()> f(pressTen);
    f.call();
    EXPECT_EQ(pressed, 10);
    EXPECT_EQ(BtFunctionPtr<int(int)>(twice).call(21), 42);
}

TEST(BtFunctionPtrTest, EqualWhenHoldingTheSameFunction) {
    const BtFunctionPtr<void()> one(pressOne);
    const BtFunctionPtr<void()> oneAgain(pressOne);
    const BtFunctionPtr<void()> ten(pressTen);
    EXPECT_TRUE(one == oneAgain);
    EXPECT_FALSE(one != oneAgain);
    EXPECT_FALSE(one == ten);
    EXPECT_TRUE(one != ten);
    // Two default-constructed pointers compare equal, and one that holds a function differs from
    // them.
    EXPECT_TRUE(BtFunctionPtr<void()>() == BtFunctionPtr<void()>());
    EXPECT_FALSE(one == BtFunctionPtr<void()>());
}

TEST(BtFunctionPtrTest, RegistryArrayFindsAndCallsByFunction) {
    BtDArray<BtFunctionPtr<void()> > registry;
    // The function converts implicitly to the element type, so callers can register it by its bare
    // name.
    registry.append(pressOne);
    registry.append(pressTen);
    int found = -1;
    for (int i = 0; i < registry.size; ++i) {
        if (registry[i] == BtFunctionPtr<void()>(pressTen)) {
            found = i;
        }
    }
    EXPECT_EQ(found, 1);
    pressed = 0;
    for (int i = 0; i < registry.size; ++i) {
        registry[i].call();
    }
    // A total of 11 means that each of the two entries ran exactly once.
    EXPECT_EQ(pressed, 11);
}
