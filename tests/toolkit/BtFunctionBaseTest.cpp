// Tests of BtFunctionBase callables: calling, cloning and owning a function object.
#include "toolkit/BtFunctionBase.h"

#include "tests/support/Tracked.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A bound pair of a function and an object, as attached to a widget's activate callback.
struct Counter {
    int calls = 0;
    void press() { ++calls; }
};

struct BoundPress {
    void (Counter::*method)();
    Counter* target;
    // Gives the function object a member whose live instances are counted, so copies and
    // destructions of the whole object can be observed.
    Tracked token;
    void operator()() const { (target->*method)(); }
};

struct Joiner {
    std::string separator;
    std::string operator()(const std::string& a, int n) const { return a + separator + std::to_string(n); }
};

}  // namespace

TEST(BtFunctionBaseTest, CallableCallsItsFunctionObjectThroughTheInterface) {
    Counter counter;
    // Held through a pointer to the interface, so both the call and the deletion go through
    // BtCallable.
    std::unique_ptr<BtCallable<void()> > callable(
        new BtFunctionBase<void()>::FunctionObjectCallable<BoundPress>(BoundPress{&Counter::press, &counter, Tracked(1)}));
    callable->call();
    callable->call();
    EXPECT_EQ(counter.calls, 2);
}

TEST(BtFunctionBaseTest, CloneHoldsItsOwnCopyAndDeletingDestroysIt) {
    Tracked::reset();
    Counter counter;
    {
        BtFunctionBase<void()>::Callable* original =
            new BtFunctionBase<void()>::FunctionObjectCallable<BoundPress>(BoundPress{&Counter::press, &counter, Tracked(1)});
        // Measured after construction, when the temporaries are gone, so the later checks count
        // only what clone and delete change.
        const int liveWithOriginal = Tracked::live;
        std::unique_ptr<BtCallable<void()> > clone(original->clone());
        EXPECT_EQ(Tracked::live, liveWithOriginal + 1);
        // The original goes first, so the call below works only if the clone owns its own function
        // object.
        delete original;
        EXPECT_EQ(Tracked::live, liveWithOriginal);
        clone->call();
        // The copy duplicates the pointer to the counter and not the counter, so a press through
        // the clone arrives here.
        EXPECT_EQ(counter.calls, 1);
    }
    // The inner block has ended and destroyed the clone, so no tracked instance may remain.
    EXPECT_EQ(Tracked::live, 0);
}

TEST(BtFunctionBaseTest, ArgumentsAndResultPassThrough) {
    BtFunctionBase<std::string(const std::string&, int)>::FunctionObjectCallable<Joiner> join(Joiner{"-"});
    EXPECT_EQ(join.call("cam", 3), "cam-3");
    // A callable living on the stack can be cloned too, and the clone on the heap is owned by the
    // caller.
    std::unique_ptr<BtCallable<std::string(const std::string&, int)> > copy(join.clone());
    EXPECT_EQ(copy->call("host", 12), "host-12");
}
