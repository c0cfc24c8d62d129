// Tests of BtSystemSelector and BtSelectParams: registration, time-outs and real waits on socketpairs.
#include "toolkit/BtSystemSelector.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using Params = BtSelectParams<SystemSelectSet>;

// Measured on the steady clock, so that setting the system time during a wait cannot distort the
// result.
double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// An installed handler, even an empty one, makes a blocked select return with EINTR. The default
// action of SIGALRM would end the process, and an ignored signal would not interrupt the wait.
void ignoreSignal(int) {}

// A connected socket pair, closed at the end of the test.
struct SocketPair {
    int fd[2] = {-1, -1};
    SocketPair() { EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fd), 0); }
    ~SocketPair() {
        close(fd[0]);
        close(fd[1]);
    }
};

// A pipe whose write end has been filled, so that neither end is ready.
struct FullPipe {
    int fd[2] = {-1, -1};
    FullPipe() {
        EXPECT_EQ(pipe(fd), 0);
        // Without O_NONBLOCK the write that finds the pipe full would block for ever, as nobody
        // reads from it.
        fcntl(fd[1], F_SETFL, O_NONBLOCK);
        const char block[4096] = {};
        // Ends when write returns -1 because a further block no longer fits.
        while (write(fd[1], block, sizeof block) > 0) {
        }
    }
    ~FullPipe() {
        close(fd[0]);
        close(fd[1]);
    }
    int writeEnd() const { return fd[1]; }
};

// SIGALRM after the given microseconds and again at that interval, so that one lands in the wait
// however late the wait starts; the handler does nothing. Undone at the end.
struct AlarmAfter {
    // The handling of SIGALRM found at construction, put back by the destructor.
    struct sigaction previous{};
    explicit AlarmAfter(int microseconds) {
        struct sigaction action{};
        action.sa_handler = ignoreSignal;
        EXPECT_EQ(sigaction(SIGALRM, &action, &previous), 0);
        itimerval timer{};
        // Both times go into the microseconds field, which setitimer accepts only up to 999999, so
        // the argument must stay below one second. A value of 0 would leave the timer off.
        timer.it_value.tv_usec = microseconds;
        timer.it_interval.tv_usec = microseconds;
        EXPECT_EQ(setitimer(ITIMER_REAL, &timer, nullptr), 0);
    }
    // The timer stops before the old handling returns. In the other order a late SIGALRM could
    // meet the default action and end the test program.
    ~AlarmAfter() {
        itimerval off{};
        setitimer(ITIMER_REAL, &off, nullptr);
        sigaction(SIGALRM, &previous, nullptr);
    }
};

// The steps run in order on one object, so a row's expected time-out depends on the rows before
// it. After {3, 100} the proposal {4, 0} changes nothing, and {3, -1} loses too, because -1 taken
// as unsigned is 4294967295, which is more than 100.
TEST(BtSelectParamsTest, EarliestProposalWins) {
    const struct {
        const char* label;
        int64_t seconds;
        int microseconds;
        int64_t expectSeconds;
        int expectMicroseconds;
    } steps[] = {
        {"first proposal", 5, 0, 5, 0},
        {"fewer seconds", 3, 900000, 3, 900000},
        {"same seconds, fewer microseconds", 3, 100, 3, 100},
        {"equal proposal", 3, 100, 3, 100},
        {"later proposal", 4, 0, 3, 100},
        {"same seconds, more microseconds", 3, 200, 3, 100},
        {"negative microseconds compare unsigned", 3, -1, 3, 100},
        {"deadline passed", 0, 0, 0, 0},
    };
    // The starting time-out is so late that an ordinary proposal replaces it.
    Params params;
    EXPECT_EQ(params.timeoutSeconds, INT64_MAX);
    EXPECT_EQ(params.timeoutMicroseconds, 999999);
    for (const auto& s : steps) {
        SCOPED_TRACE(s.label);
        params.proposeTimeout(s.seconds, s.microseconds);
        EXPECT_EQ(params.timeoutSeconds, s.expectSeconds);
        EXPECT_EQ(params.timeoutMicroseconds, s.expectMicroseconds);
    }
    params.reset();
    EXPECT_EQ(params.timeoutSeconds, INT64_MAX);
    EXPECT_EQ(params.timeoutMicroseconds, 999999);
}

// nfds() is the highest registered descriptor plus one, the form select expects: watching 7 and
// then 3 gives 8. Read and write registrations are kept apart, so 7 is not watched for writing.
TEST(BtSelectParamsTest, RegistrationSetsTheCountAndLastsUntilReset) {
    Params params;
    EXPECT_EQ(params.nfds(), 0);
    params.watchRead(7);
    params.watchWrite(3);
    EXPECT_EQ(params.nfds(), 8);
    EXPECT_TRUE(params.isWatchedForRead(7));
    EXPECT_FALSE(params.isWatchedForWrite(7));
    EXPECT_TRUE(params.isWatchedForWrite(3));
    EXPECT_FALSE(params.isWatchedForRead(3));

    // A lower descriptor added later must neither reduce the count nor displace 7.
    params.watchRead(5);
    EXPECT_EQ(params.nfds(), 8);
    EXPECT_TRUE(params.isWatchedForRead(7));
    EXPECT_TRUE(params.isWatchedForRead(5));

    params.reset();
    EXPECT_EQ(params.nfds(), 0);
    EXPECT_FALSE(params.isWatchedForRead(7));
    EXPECT_FALSE(params.isWatchedForWrite(3));
}

// The set holds descriptors 0 to 1023. Setting a bit outside that range would touch memory beyond
// the set, so -1, 1024 and 5000 must leave no trace, and asking about them must give false.
TEST(BtSelectParamsTest, DescriptorsOutsideTheSetAreIgnored) {
    Params params;
    for (int fd : {-1, 1024, 5000}) {
        SCOPED_TRACE(fd);
        params.watchRead(fd);
        params.watchWrite(fd);
        EXPECT_EQ(params.nfds(), 0);
        EXPECT_FALSE(params.isWatchedForRead(fd));
        EXPECT_FALSE(params.readable(fd));
        EXPECT_FALSE(params.writable(fd));
    }
    // The highest descriptor that fits, which brings the count to its limit of 1024.
    params.watchRead(1023);
    EXPECT_EQ(params.nfds(), 1024);
}

TEST(BtSystemSelectorTest, StartsWithLoweredFlagsAndNothingRegistered) {
    BtSystemSelector selector;
    EXPECT_FALSE(selector.inPostSelect);
    EXPECT_FALSE(selector.inSelectCycle);
    EXPECT_EQ(selector.preSelect().nfds(), 0);
    EXPECT_EQ(selector.postSelect().readyCount(), 0);
}

// With no descriptors the wait is a plain sleep that ends by time-out, and a time-out counts as
// success. A busy machine can lengthen the sleep, so the check is a lower bound, set slightly
// under the proposed 0.25 seconds.
TEST(BtSystemSelectorTest, EmptyCycleWaitsForTheProposedTime) {
    BtSystemSelector selector;
    BtSelector& wait = selector;
    wait.reset();
    wait.preSelect().proposeTimeout(0, 250000);
    const Clock::time_point start = Clock::now();
    EXPECT_TRUE(wait.wait());
    EXPECT_GE(secondsSince(start), 0.24);
    EXPECT_EQ(wait.postSelect().readyCount(), 0);
}

// The byte written to fd[0] arrives at fd[1]. That makes fd[1] readable, while fd[0] has nothing
// to read but has room to write, so two of the three registrations are ready.
TEST(BtSystemSelectorTest, ReadyDescriptorsAreReportedAndOthersNot) {
    SocketPair sockets;
    ASSERT_EQ(write(sockets.fd[0], "x", 1), 1);
    BtSystemSelector selector;
    selector.reset();
    BtPreSelectInterface& pre = selector.preSelect();
    pre.watchRead(sockets.fd[0]);
    pre.watchRead(sockets.fd[1]);
    pre.watchWrite(sockets.fd[0]);
    pre.proposeTimeout(5, 0);
    EXPECT_TRUE(pre.isWatchedForRead(sockets.fd[0]));

    const Clock::time_point start = Clock::now();
    EXPECT_TRUE(selector.wait());
    EXPECT_LT(secondsSince(start), 4.0);
    BtPostSelectInterface& post = selector.postSelect();
    EXPECT_EQ(post.readyCount(), 2);
    EXPECT_TRUE(post.readable(sockets.fd[1]));
    EXPECT_FALSE(post.readable(sockets.fd[0]));
    EXPECT_TRUE(post.writable(sockets.fd[0]));
    // Its buffer has room as well, but it was not watched for writing, so it is not reported.
    EXPECT_FALSE(post.writable(sockets.fd[1]));
    // Registrations do not survive the wait: a descriptor that was watched but not ready no longer
    // reads as watched. A caller must register again for the next cycle.
    EXPECT_FALSE(pre.isWatchedForRead(sockets.fd[0]));
}

// The time-out is still INT64_MAX seconds here, and the wait has to accept it rather than fail. A
// fresh socket can be written at once, so the test does not actually wait.
TEST(BtSystemSelectorTest, WithoutAProposalTheWaitLastsUntilADescriptorIsReady) {
    SocketPair sockets;
    BtSystemSelector selector;
    selector.reset();
    selector.preSelect().watchWrite(sockets.fd[0]);
    EXPECT_TRUE(selector.wait());
    EXPECT_EQ(selector.postSelect().readyCount(), 1);
    EXPECT_TRUE(selector.postSelect().writable(sockets.fd[0]));
}

// Nothing is sent to the socket and the pipe has no room, so the 50 milliseconds run out. The
// result is still true, and both registrations must be gone from the ready sets.
TEST(BtSystemSelectorTest, TimedOutWaitLeavesNothingReady) {
    SocketPair sockets;
    FullPipe full;
    BtSystemSelector selector;
    selector.reset();
    selector.preSelect().watchRead(sockets.fd[0]);
    selector.preSelect().watchWrite(full.writeEnd());
    selector.preSelect().proposeTimeout(0, 50000);
    EXPECT_TRUE(selector.wait());
    EXPECT_EQ(selector.postSelect().readyCount(), 0);
    EXPECT_FALSE(selector.postSelect().readable(sockets.fd[0]));
    EXPECT_FALSE(selector.postSelect().writable(full.writeEnd()));
}

// A signal ends the wait early but is no failure: wait() returns true, prints nothing and does not
// start over. When select fails it leaves its sets as they were, so unless the selector clears
// them, the watched descriptors would look ready.
TEST(BtSystemSelectorTest, InterruptedWaitLeavesNothingReadyOrWatched) {
    SocketPair sockets;
    FullPipe full;
    BtSystemSelector selector;
    selector.reset();
    selector.preSelect().watchRead(sockets.fd[0]);
    selector.preSelect().watchWrite(full.writeEnd());
    selector.preSelect().proposeTimeout(5, 0);
    testing::internal::CaptureStderr();
    bool completed;
    double elapsed;
    {
        // Lives for this block only, so the timer is off before the checks run.
        AlarmAfter alarm(50000);
        const Clock::time_point start = Clock::now();
        completed = selector.wait();
        elapsed = secondsSince(start);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(completed);
    // The first alarm comes after 50 milliseconds. A wait that resumed after it would last the
    // full 5 seconds.
    EXPECT_LT(elapsed, 4.0);
    EXPECT_EQ(selector.postSelect().readyCount(), 0);
    EXPECT_FALSE(selector.postSelect().readable(sockets.fd[0]));
    EXPECT_FALSE(selector.postSelect().writable(full.writeEnd()));
    EXPECT_FALSE(selector.preSelect().isWatchedForRead(sockets.fd[0]));
    EXPECT_FALSE(selector.preSelect().isWatchedForWrite(full.writeEnd()));
}

TEST(BtSystemSelectorTest, FailedWaitIsReportedAndEndsTheCycle) {
    // Capturing opens files, so the descriptor to close is taken after that.
    testing::internal::CaptureStderr();
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[1]);
    // The number is free after close(), so opening anything before the wait could make it valid
    // again.
    const int closedFd = ends[1];
    BtSystemSelector selector;
    selector.reset();
    selector.preSelect().watchRead(ends[0]);
    selector.preSelect().watchRead(closedFd);
    selector.preSelect().proposeTimeout(5, 0);
    // A wait that retried its failure for ever would be ended by the alarm's default action.
    alarm(10);
    const Clock::time_point start = Clock::now();
    const bool completed = selector.wait();
    const double elapsed = secondsSince(start);
    // Cancels the pending alarm, which would otherwise end the program during a later test.
    alarm(0);
    const std::string err = testing::internal::GetCapturedStderr();
    close(ends[0]);
    EXPECT_FALSE(completed);
    EXPECT_LT(elapsed, 4.0);
    // The text carries the error of select itself, so errno has to be read before another call
    // changes it.
    EXPECT_EQ(err, std::string("select failed: ") + strerror(EBADF) + "\n");
    EXPECT_EQ(selector.postSelect().readyCount(), 0);
    // With its write end closed this pipe is at end of file, which select would report as
    // readable, yet a failed wait reports nothing.
    EXPECT_FALSE(selector.postSelect().readable(ends[0]));
    EXPECT_FALSE(selector.postSelect().readable(closedFd));
}

// select rejects a negative time with EINVAL, so the selector has to turn it into a wait of zero.
// The -1 is taken over as a proposal because seconds compare as signed; if it were ignored, the
// wait on the silent socket would not end.
TEST(BtSystemSelectorTest, ATimeOutWithANegativePartCountsAsPassed) {
    const struct {
        const char* label;
        int64_t seconds;
        int microseconds;
    } cases[] = {
        {"negative seconds", -1, 0},
        {"negative microseconds", 0, -5},
    };
    SocketPair sockets;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        BtSystemSelector selector;
        selector.reset();
        selector.preSelect().watchRead(sockets.fd[0]);
        selector.preSelect().proposeTimeout(c.seconds, c.microseconds);
        testing::internal::CaptureStderr();
        const Clock::time_point start = Clock::now();
        EXPECT_TRUE(selector.wait());
        EXPECT_LT(secondsSince(start), 1.0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(selector.postSelect().readyCount(), 0);
    }
}

// The byte is left unread, so fd[1] stays readable throughout. In the second cycle it must still
// read as not ready, because reset() dropped its registration and only fd[0] was watched.
TEST(BtSystemSelectorTest, EachCycleStartsAfresh) {
    SocketPair sockets;
    ASSERT_EQ(write(sockets.fd[0], "x", 1), 1);
    BtSystemSelector selector;
    selector.reset();
    selector.preSelect().watchRead(sockets.fd[1]);
    // A time-out of zero polls: the wait returns at once with what is ready now.
    selector.preSelect().proposeTimeout(0, 0);
    ASSERT_TRUE(selector.wait());
    ASSERT_TRUE(selector.postSelect().readable(sockets.fd[1]));

    selector.reset();
    selector.preSelect().watchRead(sockets.fd[0]);
    selector.preSelect().proposeTimeout(0, 20000);
    ASSERT_TRUE(selector.wait());
    EXPECT_FALSE(selector.postSelect().readable(sockets.fd[1]));
    EXPECT_EQ(selector.postSelect().readyCount(), 0);
}

} // namespace
