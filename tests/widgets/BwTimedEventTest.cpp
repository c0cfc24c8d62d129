// Tests of the one-shot timers on Xt time-outs.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "toolkit/BtTimedEventAllocator.h"
#include "widgets/BwTimedEvent.h"

// X headers last (see widgets/BwX11.h).
#include "tests/support/XtTestApp.h"

namespace {

// What the timers of one test did, in order.
struct Log {
    std::vector<std::string> fired;
};

// Doubles as the user data of its event, so it must stay at its address while the event is
// pending. The event pointer is set by whoever creates the event and goes back to null when it
// fires or when another timer cancels it.
struct Timer {
    Log* log;
    std::string name;
    BtTimedEvent* event = nullptr;
    // Another timer this one cancels, or creates when create is set.
    Timer* other = nullptr;
    // Chooses what onFire does with other: create it, or cancel it if it is still pending.
    bool create = false;
    BwTimedEventAllocator* allocator = nullptr;
};

void onFire(BtTimedEvent* event, void* userData) {
    Timer* timer = static_cast<Timer*>(userData);
    // Holds because create() returns before the event can fire, so the handle is already stored.
    EXPECT_EQ(event, timer->event);
    timer->log->fired.push_back(timer->name);
    // Cleared before other is handled: a fired event is spent, and a null pointer stops a timer
    // that refers back to this one from cancelling it.
    timer->event = nullptr;
    if (timer->other == nullptr)
        return;
    if (timer->create) {
        timer->other->event = timer->allocator->create(0, onFire, timer->other);
        // Logged after create() returned. Had the new event run inside create(), its name would
        // stand before this entry.
        timer->log->fired.push_back(timer->name + " made " + timer->other->name);
    } else if (timer->other->event != nullptr) {
        timer->allocator->cancel(timer->other->event);
        timer->other->event = nullptr;
    }
}

class BwTimedEventTest : public XtTest {
protected:
    // Takes the timer by reference and hands its address to the event, so the timer has to outlive
    // the event.
    void schedule(Timer& timer, unsigned long interval) {
        timer.log = &log;
        timer.allocator = &allocator;
        timer.event = allocator.create(interval, onFire, &timer);
    }

    // Waits for at least n log entries, not n timers, since a creating timer writes two. The tests
    // compare the log afterwards to rule out extra entries.
    bool firedCount(size_t n) {
        return PumpUntil([&] { return log.fired.size() >= n; });
    }

    Log log;
    BwTimedEventAllocator allocator{TestApp().context};
};

} // namespace

TEST_F(BwTimedEventTest, AnEventFiresOnALaterPassNeverInsideCreate) {
    Timer timer{&log, "zero"};
    schedule(timer, 0);
    EXPECT_TRUE(log.fired.empty());
    EXPECT_TRUE(allocator.isPending(timer.event));
    ASSERT_TRUE(firedCount(1));
    EXPECT_EQ(log.fired, std::vector<std::string>{"zero"});
}

TEST_F(BwTimedEventTest, EventsFireInTheOrderOfTheirDueTimes) {
    Timer late{&log, "late"};
    Timer early{&log, "early"};
    // The later event is created first, so order of creation cannot produce the expected result.
    schedule(late, 60);
    schedule(early, 10);
    ASSERT_TRUE(firedCount(2));
    EXPECT_EQ(log.fired, (std::vector<std::string>{"early", "late"}));
}

TEST_F(BwTimedEventTest, AnEventMadeInsideACallbackFiresAfterThatCallbackReturned) {
    Timer second{&log, "second"};
    second.log = &log;
    Timer first{&log, "first"};
    first.other = &second;
    first.create = true;
    schedule(first, 0);
    // Two entries come from the first timer and one from the second.
    ASSERT_TRUE(firedCount(3));
    EXPECT_EQ(log.fired, (std::vector<std::string>{"first", "first made second", "second"}));
}

TEST_F(BwTimedEventTest, AnEventCancelledInsideAnotherCallbackNeverRuns) {
    // Both are due in the same pass, each cancels the other: whichever runs first, the other
    // must not run after it.
    Timer first{&log, "a"};
    Timer second{&log, "b"};
    first.other = &second;
    second.other = &first;
    schedule(first, 0);
    schedule(second, 0);
    // The marker is due well after both. If the cancelled event still ran, it would take the
    // second place in the log, ahead of the marker.
    Timer marker{&log, "marker"};
    schedule(marker, 40);
    ASSERT_TRUE(firedCount(2));
    ASSERT_EQ(log.fired.size(), 2u);
    EXPECT_TRUE(log.fired[0] == "a" || log.fired[0] == "b");
    EXPECT_EQ(log.fired[1], "marker");
}

TEST_F(BwTimedEventTest, CancellingIsSafeForEventsThatAreNoLongerPending) {
    Timer timer{&log, "once"};
    schedule(timer, 0);
    // Copied because onFire sets timer.event to null, and the spent handle is needed for the calls
    // below.
    BtTimedEvent* fired = timer.event;
    ASSERT_TRUE(firedCount(1));
    EXPECT_FALSE(allocator.isPending(fired));
    allocator.cancel(fired);
    allocator.cancel(nullptr);

    Timer cancelled{&log, "cancelled"};
    schedule(cancelled, 0);
    BtTimedEvent* event = cancelled.event;
    // Cancelled twice on purpose: the second call meets a handle that is no longer pending and
    // must do nothing.
    allocator.cancel(event);
    allocator.cancel(event);
    Timer marker{&log, "marker"};
    schedule(marker, 20);
    ASSERT_TRUE(firedCount(2));
    EXPECT_EQ(log.fired, (std::vector<std::string>{"once", "marker"}));
}

TEST_F(BwTimedEventTest, EventsOfAnAllocatorThatIsGoneAreNeverDelivered) {
    Timer orphan{&log, "orphan"};
    {
        BwTimedEventAllocator gone(app());
        orphan.log = &log;
        // Created directly, since schedule() would use the fixture's allocator. The inner scope
        // ends while this event is still pending.
        orphan.event = gone.create(0, onFire, &orphan);
    }
    Timer marker{&log, "marker"};
    schedule(marker, 20);
    ASSERT_TRUE(firedCount(1));
    EXPECT_EQ(log.fired, std::vector<std::string>{"marker"});
}

// In a fresh process, since other tests install the process-wide allocator first.
FRESH_TEST(BwTimedEventFresh, TheEntryPointInstallsTheAllocatorOnce) {
    XtTestApplication& application = TestApp();
    ASSERT_FALSE(BtHasTimedEventAllocator());
    int fired = 0;
    BwAddTimedEvent(application.context, 0, [](BtTimedEvent*, void* data) { ++*static_cast<int*>(data); }, &fired);
    ASSERT_TRUE(BtHasTimedEventAllocator());
    // Goes through the general entry point, and so through the allocator just installed. Adding 10
    // instead of 1 makes a failed cancellation recognisable: fired would be 11.
    BtTimedEvent* cancelled =
        BtScheduleTimedEvent(0, [](BtTimedEvent*, void* data) { *static_cast<int*>(data) += 10; }, &fired);
    BtCancelTimedEvent(cancelled);
    Timer marker{nullptr, "marker"};
    Log log;
    marker.log = &log;
    marker.event = BwAddTimedEvent(application.context, 20, onFire, &marker);
    ASSERT_TRUE(PumpUntil([&] { return !log.fired.empty(); }));
    EXPECT_EQ(fired, 1);
}

TEST(BwTimedEventFreshTest, TheEntryPointInstallsOneProcessWideAllocatorAndSchedulesThroughIt) {
    std::vector<std::string> environment;
    // The child needs these two to reach the same X server, so they are handed on if set.
    for (const char* name : {"DISPLAY", "XAUTHORITY"}) {
        if (const char* value = getenv(name))
            environment.push_back(std::string(name) + "=" + value);
    }
    // Must match the suite and test name of the FRESH_TEST above, which the child is asked to run.
    const std::string name = "BwTimedEventFresh.TheEntryPointInstallsTheAllocatorOnce";
    const ChildOutcome outcome = RunTestFresh(name, environment);
    EXPECT_TRUE(FreshTestPassed(outcome, name)) << outcome.output;
}
