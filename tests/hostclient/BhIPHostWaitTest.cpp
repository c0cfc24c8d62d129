// Tests of the wait record and the select cycle of one waiter.
#include "hostclient/BhIPHostWait.h"

#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "tests/support/HostWaitFakes.h"
#include "toolkit/BtSystemSelector.h"

namespace {

using SocketWait = BhIPHost::Impl::SocketWait;
using hosttest::ManualClock;
using hosttest::VirtualTimeSelector;

// Adding the seconds must leave the microseconds below one million. A clock reading of 100 s and
// 1000200 us holds a full extra second, so the deadline becomes 100 + 1 + 10 = 111 s and 200 us.
// 999999 is still in range and carries nothing over.
TEST(BhIPHostWaitTest, DeadlinesLieTenSecondsAheadNormalised) {
    struct Case {
        const char* label;
        BtWallTime now;
        BtWallTime deadline;
    } cases[] = {
        {"plain", {100, 250000}, {110, 250000}},
        {"last microsecond", {100, 999999}, {110, 999999}},
        {"clock beyond a second", {100, 1000200}, {111, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const BtWallTime d = SocketWait::deadlineAfter(c.now, SocketWait::kDeadlineSeconds);
        EXPECT_EQ(c.deadline.seconds, d.seconds);
        EXPECT_EQ(c.deadline.microseconds, d.microseconds);
    }
}

// Idle means no descriptor, no deadline and not ready. makeIdle has to bring a used record back to
// that state, or a later wait could act on an old result.
TEST(BhIPHostWaitTest, AnIdleRecordWaitsForNothing) {
    SocketWait wait;
    EXPECT_FALSE(wait.ready);
    EXPECT_EQ(-1, wait.fd);
    EXPECT_EQ(SocketWait::kWritable, wait.direction);
    EXPECT_FALSE(wait.timedOut);
    EXPECT_FALSE(wait.hasDeadline());
    wait.fd = 3;
    wait.ready = true;
    wait.deadline = {5, 6};
    wait.makeIdle();
    EXPECT_EQ(-1, wait.fd);
    EXPECT_FALSE(wait.ready);
    EXPECT_FALSE(wait.hasDeadline());
}

TEST(BhIPHostWaitTest, TheTimeLeftIsProposedAndItsPassingNoted) {
    struct Case {
        const char* label;
        BtWallTime now;
        BtWallTime proposal;
        bool timedOut;
    } cases[] = {
        {"well before", {100, 0}, {10, 500000}, false},
        {"microseconds borrowed", {105, 700000}, {4, 800000}, false},
        {"at the deadline", {110, 500000}, {0, 0}, true},
        {"after it", {120, 0}, {0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ManualClock clock(c.now);
        // A selector that never moves time: whatever is proposed, the wait returns at once.
        VirtualTimeSelector selector(clock, 0.0);
        SocketWait wait;
        // The proposed wait is the deadline minus the clock. At 105.7 s the microseconds do not
        // suffice, so a second is borrowed: 1500000 - 700000 = 800000 us and 110 - 105 - 1 = 4 s.
        // From the deadline on, the proposal is zero and does not turn negative.
        wait.deadline = {110, 500000};
        BhIPHost::selectOnce(selector, wait, clock);
        // ASSERT, because the entry at index 0 is read next.
        ASSERT_EQ(1u, selector.proposals.size());
        EXPECT_EQ(c.proposal.seconds, selector.proposals[0].seconds);
        EXPECT_EQ(c.proposal.microseconds, selector.proposals[0].microseconds);
        // The virtual wait took the whole proposal, so the deadline has passed afterwards.
        EXPECT_TRUE(wait.timedOut);
        EXPECT_TRUE(selector.flagsSeenInWait);
        // Both cycle flags must be down again once the call returns.
        EXPECT_FALSE(selector.inSelectCycle);
        EXPECT_FALSE(selector.inPostSelect);
    }
}

// A real pipe and the system's selector. The direction decides which question is asked: the end
// holding a byte is ready for reading, but the same end does not become ready for writing.
TEST(BhIPHostWaitTest, ReadinessIsTakenInTheRecordsDirection) {
    int ends[2];
    ASSERT_EQ(0, pipe(ends));
    ASSERT_EQ(1, write(ends[1], "x", 1));
    BtSystemSelector selector;
    ManualClock clock;
    struct Case {
        const char* label;
        int fd;
        int direction;
        bool ready;
    } cases[] = {
        {"readable end, read", ends[0], SocketWait::kReadable, true},
        {"writable end, write", ends[1], SocketWait::kWritable, true},
        {"readable end, write", ends[0], SocketWait::kWritable, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SocketWait wait;
        wait.fd = c.fd;
        wait.direction = c.direction;
        // A deadline already passed bounds the wait.
        wait.deadline = {clock.time.seconds, 0};
        BhIPHost::selectOnce(selector, wait, clock);
        EXPECT_EQ(c.ready, wait.ready);
        // True in the ready rows as well: readiness and the passing of the deadline are noted
        // separately, so a caller can find both set after one wait.
        EXPECT_TRUE(wait.timedOut);
    }
    close(ends[0]);
    close(ends[1]);
}

// A select that fails says nothing about readiness and may fail again at once. Marking the record
// as timed out, although the ten seconds are not over, gives a loop waiting for ready or timed out
// its way to end.
TEST(BhIPHostWaitTest, AFailedSelectEndsTheWaitInsteadOfSpinning) {
    ManualClock clock;
    VirtualTimeSelector selector(clock);
    selector.failingWaits = 1;
    SocketWait wait;
    wait.fd = 0;
    wait.direction = SocketWait::kReadable;
    wait.deadline = SocketWait::deadlineAfter(clock.time, SocketWait::kDeadlineSeconds);
    BhIPHost::selectOnce(selector, wait, clock);
    EXPECT_FALSE(wait.ready);
    EXPECT_TRUE(wait.timedOut);

    // Without a deadline there is nothing to time out, so a failure leaves this record unchanged.
    SocketWait idle;
    selector.failingWaits = 1;
    BhIPHost::selectOnce(selector, idle, clock);
    EXPECT_FALSE(idle.timedOut);
}

} // namespace
