// Tests of BtTimedEvent and the process-wide timer service, over an allocator driven by the test.
#include "toolkit/BtTimedEvent.h"
#include "toolkit/BtTimedEventAllocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// A timer service whose clock the test advances; it meets what the system asks of an allocator.
class SteppedAllocator : public BtTimedEventAllocator {
public:
    // The counter belongs to the caller, may be null, and must outlive the allocator, since the
    // destructor adds to it.
    explicit SteppedAllocator(int* destroyed = nullptr) : destroyed(destroyed) {}
    // Events that were neither fired nor cancelled are still owned here and are freed with the
    // allocator.
    ~SteppedAllocator() override {
        for (const Pending& p : pending)
            delete p.event;
        if (destroyed != nullptr)
            ++*destroyed;
    }

    // The allocator owns the event it returns; the caller's pointer is good until the event has
    // fired or been cancelled. The due time is fixed now, from the stepped clock.
    BtTimedEvent* create(unsigned long intervalMs, BtTimedEventCallback callback, void* userData) override {
        auto* event = new BtTimedEvent(static_cast<long>(intervalMs), callback, userData);
        pending.push_back({event, now + intervalMs});
        return event;
    }

    void cancel(BtTimedEvent* event) override {
        const auto found = std::find_if(pending.begin(), pending.end(), [event](const Pending& p) { return p.event == event; });
        // An event that has fired is no longer in the list, so cancelling it late fails the test
        // instead of deleting it twice.
        ASSERT_NE(found, pending.end()) << "cancel of an event that is not pending";
        delete found->event;
        pending.erase(found);
    }

    // Moves the clock on and fires, in order, every event that has become due.
    void advance(unsigned long milliseconds) {
        now += milliseconds;
        // Due events leave the pending list before any callback runs, so a callback can schedule
        // another event without upsetting this loop. Such an event waits for the next advance,
        // even with an interval of 0. Events fire in the order they were created.
        std::vector<Pending> due;
        for (auto p = pending.begin(); p != pending.end();) {
            if (p->due <= now) {
                due.push_back(*p);
                p = pending.erase(p);
            } else {
                ++p;
            }
        }
        for (const Pending& p : due) {
            p.event->fire();
            // The event must live through its own callback, which receives a pointer to it.
            delete p.event;
        }
    }

    size_t pendingCount() const { return pending.size(); }

private:
    struct Pending {
        BtTimedEvent* event;
        unsigned long due;
    };
    std::vector<Pending> pending;
    unsigned long now = 0;
    int* destroyed;
};

struct Calls {
    int count = 0;
    BtTimedEvent* lastEvent = nullptr;
};

// The user data must point to a Calls, as the cast is unchecked.
void countCall(BtTimedEvent* event, void* userData) {
    auto* calls = static_cast<Calls*>(userData);
    ++calls->count;
    calls->lastEvent = event;
}

class BtTimedEventTest : public testing::Test {
protected:
    // The allocators are locals of the test bodies and are gone by now, so the process-wide
    // pointer has to be cleared. The test without an allocator also relies on this.
    void TearDown() override { BtSetTimedEventAllocator(nullptr); }
};

TEST_F(BtTimedEventTest, EventHoldsItsTagIntervalCallbackAndUserData) {
    Calls calls;
    BtTimedEvent event(250, countCall, &calls);
    EXPECT_EQ(event.tag, 0x98ab76cdu);
    EXPECT_EQ(event.interval, 250);
    EXPECT_EQ(event.callback, &countCall);
    EXPECT_EQ(event.userData, &calls);
    // An event can be fired directly, with no allocator installed, and passes itself to the
    // callback.
    event.fire();
    EXPECT_EQ(calls.count, 1);
    EXPECT_EQ(calls.lastEvent, &event);
}

TEST_F(BtTimedEventTest, WithoutAnAllocatorNothingIsScheduled) {
    EXPECT_FALSE(BtHasTimedEventAllocator());
    Calls calls;
    EXPECT_EQ(BtScheduleTimedEvent(10, countCall, &calls), nullptr);
    // Cancelling null is allowed even when no allocator is installed.
    BtCancelTimedEvent(nullptr);
    EXPECT_EQ(calls.count, 0);
}

TEST_F(BtTimedEventTest, ScheduledEventFiresOnceAfterItsInterval) {
    SteppedAllocator allocator;
    BtSetTimedEventAllocator(&allocator);
    EXPECT_TRUE(BtHasTimedEventAllocator());
    Calls calls;
    BtTimedEvent* event = BtScheduleTimedEvent(100, countCall, &calls);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->interval, 100);
    // At 99 the event due at 100 stays pending; one more millisecond makes it due, as the
    // comparison includes the due time itself.
    allocator.advance(99);
    EXPECT_EQ(calls.count, 0);
    allocator.advance(1);
    EXPECT_EQ(calls.count, 1);
    // The event was deleted after firing, so the pointer serves for comparison only.
    EXPECT_EQ(calls.lastEvent, event);
    allocator.advance(1000);
    EXPECT_EQ(calls.count, 1);
    EXPECT_EQ(allocator.pendingCount(), 0u);
}

TEST_F(BtTimedEventTest, CancelledEventNeverCallsItsCallback) {
    SteppedAllocator allocator;
    BtSetTimedEventAllocator(&allocator);
    Calls cancelled;
    Calls kept;
    BtTimedEvent* event = BtScheduleTimedEvent(100, countCall, &cancelled);
    // The second event has the same due time, and its firing proves that the clock passed the
    // moment when the cancelled one would have fired.
    BtScheduleTimedEvent(100, countCall, &kept);
    allocator.advance(50);
    BtCancelTimedEvent(event);
    // Null must not get through to the allocator, whose cancel would fail the test on it.
    BtCancelTimedEvent(nullptr);
    allocator.advance(1000);
    EXPECT_EQ(cancelled.count, 0);
    EXPECT_EQ(kept.count, 1);
}

TEST_F(BtTimedEventTest, InstallingAnotherAllocatorKeepsTheEarlierOneAlive) {
    int destroyed = 0;
    SteppedAllocator first(&destroyed);
    SteppedAllocator second(&destroyed);
    BtSetTimedEventAllocator(&first);
    BtSetTimedEventAllocator(&second);
    // Both allocators share the counter, so a service that destroyed the replaced one would make
    // it 1.
    EXPECT_EQ(destroyed, 0);
    Calls calls;
    BtScheduleTimedEvent(5, countCall, &calls);
    EXPECT_EQ(first.pendingCount(), 0u);
    EXPECT_EQ(second.pendingCount(), 1u);
}

} // namespace
