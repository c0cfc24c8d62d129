// Tests of BtSocketWait: select()-based waits over socketpairs and loopback connections.
#include "toolkit/BtSocketWait.h"

#include "tests/support/SocketTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <pthread.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace sockettest;

// Runs the waits on real descriptors: socketpairs for most tests, and a loopback connection where
// urgent data is needed. Each test prepares the state of its own descriptors first and then asks
// for it, so the expected result follows from what was sent or closed. A result above zero counts
// ready descriptors, 0 means that time ran out, and -1 that a descriptor was refused. Timeouts are
// passed as seconds followed by microseconds.
TEST(BtSocketWaitTest, WithoutDescriptorsItSleepsForTheTimeout) {
    const double start = nowSeconds();
    EXPECT_EQ(0, BtSocketWaitReadable(nullptr, nullptr, 0, 0, 50000));
    EXPECT_GE(nowSeconds() - start, 0.045);
}

TEST(BtSocketWaitTest, ReadyFlagsMarkTheReadableDescriptors) {
    Connection a = makeSocketPair(), b = makeSocketPair(), c = makeSocketPair();
    ASSERT_TRUE(sendBytes(a.server.get(), "x"));
    ASSERT_TRUE(sendBytes(c.server.get(), "y"));
    const int fds[] = {a.client.get(), b.client.get(), c.client.get()};
    // The flags start at 7, so the 0 expected for b proves that the call clears idle entries
    // rather than leaving them alone.
    int ready[] = {7, 7, 7};
    EXPECT_EQ(2, BtSocketWaitReadable(fds, ready, 3, -1, 0));
    EXPECT_EQ(1, ready[0]);
    EXPECT_EQ(0, ready[1]);
    EXPECT_EQ(1, ready[2]);
    EXPECT_EQ(2, BtSocketWaitAnyReadable(fds, 3, 0, 0));
    EXPECT_EQ(0, BtSocketWaitReadableFor(b.client.get(), 0, 1000));
    EXPECT_EQ(1, BtSocketIsReadable(c.client.get()));
    EXPECT_EQ(0, BtSocketIsReadable(b.client.get()));
}

TEST(BtSocketWaitTest, EndOfStreamCountsAsReadable) {
    Connection pair = makeSocketPair();
    // With the peer closed, a read returns 0 at once instead of blocking, and that is what
    // select() means by readable.
    pair.server.reset();
    EXPECT_EQ(1, BtSocketIsReadable(pair.client.get()));
}

TEST(BtSocketWaitTest, MicrosecondsAboveASecondCarryOver) {
    Connection pair = makeSocketPair();
    ASSERT_TRUE(sendBytes(pair.server.get(), "x"));
    // 2500000 microseconds must become 2 s and 500000, because select() may reject a timeval whose
    // microsecond part reaches a million.
    EXPECT_EQ(1, BtSocketWaitReadableFor(pair.client.get(), 0, 2500000));
    EXPECT_EQ(1, BtSocketWaitWritableFor(pair.client.get(), 0, 2500000));
}

TEST(BtSocketWaitTest, RejectedDescriptorGivesMinusOneAndEveryFlagSet) {
    Connection pair = makeSocketPair();
    const int fds[] = {pair.client.get(), unusedDescriptor()};
    // Both flags start at 0, and even the valid, idle descriptor must end up with 1 when its
    // neighbour is rejected.
    int ready[] = {0, 0};
    EXPECT_EQ(-1, BtSocketWaitReadable(fds, ready, 2, -1, 0));
    EXPECT_EQ(1, ready[0]);
    EXPECT_EQ(1, ready[1]);
    EXPECT_EQ(-1, BtSocketIsReadable(unusedDescriptor()));
}

// Such descriptors are never put into an fd_set: the set holds only 0..FD_SETSIZE-1.
TEST(BtSocketWaitTest, DescriptorsOutsideTheSelectSetAreRefused) {
    Connection pair = makeSocketPair();
    ASSERT_TRUE(sendBytes(pair.server.get(), "x"));
    // dup2() picks the number: with an FD_SETSIZE of 1024 this is 1500. The duplicate is open and
    // has a byte waiting, so its number is the one reason for refusal.
    ScopedFd high(dup2(pair.client.get(), FD_SETSIZE + 476));
    ASSERT_EQ(FD_SETSIZE + 476, high.get()) << "needs a descriptor limit above FD_SETSIZE";
    struct Case {
        const char* label;
        int fd;
    } cases[] = {{"open, above the set", high.get()}, {"just above", FD_SETSIZE}, {"negative", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        int ready = 0;
        // Cleared on each pass, so EBADF has to come from this call and not from the case before.
        errno = 0;
        EXPECT_EQ(-1, BtSocketWaitReadable(&c.fd, &ready, 1, 0, 0));
        EXPECT_EQ(EBADF, errno);
        EXPECT_EQ(1, ready);
        EXPECT_EQ(-1, BtSocketIsReadable(c.fd));
        EXPECT_EQ(-1, BtSocketIsWritable(c.fd));
        EXPECT_EQ(-1, BtSocketWaitWritableFor(c.fd, 0, 0));
        EXPECT_EQ(-1, BtSocketHasException(c.fd));
    }
}

TEST(BtSocketWaitTest, AnInterruptedWaitGoesOn) {
    // SIGUSR1 ends a process by default, so this object comes before the thread that sends the
    // signal.
    InterruptingSignal interrupting;
    Connection pair = makeSocketPair();
    // Taken here because pthread_self() inside the lambda would name the peer thread.
    const pthread_t waiter = pthread_self();
    std::thread peer([&] {
        // The signal comes after about 20 ms and the byte after about 40 ms, both well within the
        // 2 s wait. A wait that gave up on the signal would return before the byte was there.
        sleepSeconds(0.02);
        pthread_kill(waiter, SIGUSR1);
        sleepSeconds(0.02);
        sendBytes(pair.server.get(), "x");
    });
    const int fd = pair.client.get();
    const int result = BtSocketWaitReadable(&fd, nullptr, 1, 2, 0);
    peer.join();
    EXPECT_EQ(1, result);
    EXPECT_EQ(1, InterruptingSignal::count());
}

TEST(BtSocketWaitTest, WritabilityAndExceptions) {
    Connection connection = connectOverLoopback();
    EXPECT_EQ(1, BtSocketIsWritable(connection.client.get()));
    EXPECT_EQ(0, BtSocketHasException(connection.server.get()));
    ASSERT_EQ(1, send(connection.client.get(), "!", 1, MSG_OOB));
    int exception = 0;
    // Urgent data may take a moment to arrive, so the check is repeated up to 200 times with 5 ms
    // pauses, about a second.
    for (int tries = 0; tries < 200 && exception == 0; ++tries) {
        exception = BtSocketHasException(connection.server.get());
        if (exception == 0)
            sleepSeconds(0.005);
    }
    EXPECT_EQ(1, exception) << "urgent data shows as an exceptional condition";
}

TEST(BtSocketWaitTest, AFullSocketIsNotWritable) {
    Connection pair = makeSocketPair();
    const std::string chunk(4096, 'z');
    int rounds = 0;
    // MSG_DONTWAIT keeps send() from blocking when less than a chunk fits. The cap of 10000
    // rounds, about 40 MB, ends the loop if the socket never fills.
    while (BtSocketIsWritable(pair.client.get()) == 1 && rounds++ < 10000)
        send(pair.client.get(), chunk.data(), chunk.size(), MSG_DONTWAIT);
    EXPECT_EQ(0, BtSocketWaitWritableFor(pair.client.get(), 0, 10000));
}
