// Tests of BtSocketIO and BtSocketState: reads, writes, the connection-error flag, the broken-connection
// callback and the read alarm, over socketpairs and loopback connections with peers in threads.
#include "toolkit/BtSocketIO.h"

#include "tests/support/SocketTestSupport.h"
#include "toolkit/BtSocket.h"
#include "toolkit/BtSocketOptions.h"
#include "toolkit/BtSocketState.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <netinet/in.h>
#include <pthread.h>
#include <string>
#include <sys/socket.h>
#include <sys/time.h>
#include <thread>
#include <vector>

using namespace sockettest;

namespace {

// A plain global, because the callback is a free function that can't reach the fixture. Tests
// compare it with exact counts, and SetUp runs once per test, so a loop over cases that expects
// one call per case must zero it itself.
int brokenCalls = 0;
void* brokenData = nullptr;

void countBroken(void* data) {
    ++brokenCalls;
    brokenData = data;
}

// The callback, the alarm seconds and the connection flag are state of the toolkit that outlives a
// test, so the fixture puts all three into a known condition before each test.
class BtSocketIOTest : public testing::Test {
protected:
    void SetUp() override {
        brokenCalls = 0;
        brokenData = nullptr;
        BtSocketSetBrokenCallback(countBroken, &marker);
        BtSocketSetReadAlarm(0);
        // Starts the flag at 1, so a test that later reads 0 shows that the call under test
        // cleared it. Marking doesn't run the callback: the tests that expect zero calls rely on
        // that, although countBroken is already registered here.
        BtSocketMarkConnectionBroken();
    }
    void TearDown() override {
        // The registered pointer leads into this fixture object, which is destroyed after the
        // test, so it must not stay registered.
        BtSocketSetBrokenCallback(nullptr, nullptr);
        BtSocketSetReadAlarm(0);
    }

    // Its address is what counts, not its value: StateFunctions compares it with the pointer that
    // the callback received.
    int marker = 0;
};

// Sends the text in pieces of 1 to 5 bytes with short pauses, so that the reader sees partial reads.
void sendInPieces(int fd, const std::string& text) {
    size_t at = 0;
    // The piece size runs 1, 2, 3, 4, 5 and then 1 again. A text of 64 bytes takes four rounds of
    // 15 bytes, then pieces of 1 and 2, then a last one cut to 1 byte: 23 sends. An empty text
    // sends nothing.
    for (size_t piece = 1; at < text.size(); piece = piece % 5 + 1) {
        const std::string part = text.substr(at, piece);
        sendBytes(fd, part);
        // Advances by the real length of the part, since substr cuts the last one short; so the
        // position ends exactly at the text's size.
        at += part.size();
        sleepSeconds(0.002);
    }
}

// Fills the socket's send buffer; the bytes that went in.
size_t fillSendBuffer(int fd) {
    const std::string chunk(4096, 'f');
    size_t total = 0;
    for (;;) {
        // MSG_DONTWAIT lets the loop end on a blocking descriptor too, and MSG_NOSIGNAL turns a
        // closed peer into an error instead of a SIGPIPE that would end the test process.
        const ssize_t sent = send(fd, chunk.data(), chunk.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        // A full buffer shows up as -1, and so does a real error; either way the total holds what
        // went in before. A short send isn't the end: the loop tries again until nothing more is
        // taken.
        if (sent <= 0)
            return total;
        total += static_cast<size_t>(sent);
    }
}

// Makes each letter depend on its position, so that lost, doubled or swapped parts show in a
// comparison. The step of 7 alone would repeat every 26 bytes; i / 251 shifts it by one letter per
// 251 bytes. Index 0 gives 'a', index 1 gives 'h', and index 251 gives (1757 + 1) % 26 = 16, 'q',
// where the step alone would give 'p'.
std::string patternedBytes(size_t n) {
    std::string bytes(n, '\0');
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    return bytes;
}

// A small buffer makes a large message go out in many parts. The kernel treats the size as a
// request (Linux doubles it), so tests must not count on an exact capacity.
void setSendBuffer(int fd, int bytes) { setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes); }

// Limits the other end's share: bytes that the peer hasn't read also sit in its receive buffer, so
// a sender stalls only when both are full.
void setReceiveBuffer(int fd, int bytes) { setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes); }

} // namespace

TEST_F(BtSocketIOTest, StateFunctions) {
    EXPECT_EQ(1, BtSocketConnectionBroken());
    BtSocketClearConnectionBroken();
    EXPECT_EQ(0, BtSocketConnectionBroken());
    // Unlike the marking in SetUp, noting a broken connection sets the flag and also runs the
    // registered callback, once and with its data pointer.
    BtSocketNoteConnectionBroken();
    EXPECT_EQ(1, BtSocketConnectionBroken());
    EXPECT_EQ(1, brokenCalls);
    EXPECT_EQ(&marker, brokenData);

    BtSocketSetReadAlarm(3);
    int seconds = 0;
    // The seconds come back both as the result and through the pointer, and the pointer may be
    // null, as the third check shows.
    EXPECT_EQ(3, BtSocketGetReadAlarm(&seconds));
    EXPECT_EQ(3, seconds);
    EXPECT_EQ(3, BtSocketGetReadAlarm(nullptr));

    EXPECT_FALSE(BtSocketReadAlarmFired());
    // Calls the signal handler as an ordinary function, so no signal is delivered and no time
    // passes. What it records stays set until it is cleared explicitly.
    BtSocketOnReadAlarm(SIGALRM);
    EXPECT_TRUE(BtSocketReadAlarmFired());
    BtSocketClearReadAlarmFired();
    EXPECT_FALSE(BtSocketReadAlarmFired());
}

TEST_F(BtSocketIOTest, SocketRecvResults) {
    char buffer[8];
    Connection pair = makeSocketPair();
    ASSERT_TRUE(sendBytes(pair.server.get(), "abc"));
    EXPECT_EQ(3, socketRecv(pair.client.get(), buffer, sizeof buffer));
    ASSERT_TRUE(sendBytes(pair.server.get(), "de"));
    EXPECT_EQ(2, BtSocketRecv(pair.client.get(), buffer, sizeof buffer));

    // Without this the next receive would wait for data that no one sends.
    BtSocketSetNonBlocking(pair.client.get());
    EXPECT_EQ(0, socketRecv(pair.client.get(), buffer, sizeof buffer)) << "nothing now";
    // A plain recv reports the end of the stream as 0. Here 0 already means that nothing is there
    // now, so the end of the stream has to come back as -1, like an error.
    pair.server.reset();
    EXPECT_EQ(-1, socketRecv(pair.client.get(), buffer, sizeof buffer)) << "end of stream";

    ScopedFd unconnected(BtSocketCreate());
    testing::internal::CaptureStderr();
    EXPECT_EQ(-1, socketRecv(unconnected.get(), buffer, sizeof buffer));
    EXPECT_EQ("socketRecv: Transport endpoint is not connected from unknown address\n",
              testing::internal::GetCapturedStderr());
    // EINVAL shows that the negative size itself is refused: a receive on this unconnected socket
    // would fail with ENOTCONN, as above.
    EXPECT_EQ(-1, BtSocketRecv(unconnected.get(), buffer, -1));
    EXPECT_EQ(EINVAL, errno);
}

TEST_F(BtSocketIOTest, RecvWithTimeoutPutsThePreviousTimeoutBack) {
    char buffer[8];
    struct Case {
        const char* label;
        const char* peerSends;
        bool peerCloses;
        bool unconnected;
        int expected;
        const char* message;
    } cases[] = {
        {"data", "xy", false, false, 2, ""},
        {"time-out", "", false, false, -1, ""},
        {"end of stream", "", true, false, -1, ""},
        {"error", "", false, true, -1, "socketRecvWithTimeout: Transport endpoint is not connected from unknown address\n"},
    };
    // The data and the close are in place before the receive starts, so no peer thread is needed
    // and only the time-out case has to wait.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Connection pair = makeSocketPair();
        ScopedFd unconnected(BtSocketCreate());
        const int fd = c.unconnected ? unconnected.get() : pair.client.get();
        // The time-out that must be back afterwards. It is longer than the one-second limit
        // checked below, so a call that ignored its own 0.05 seconds would fail the time-out case.
        SetSocketTimeout(fd, 2.5f);
        sendBytes(pair.server.get(), c.peerSends);
        if (c.peerCloses)
            pair.server.reset();
        testing::internal::CaptureStderr();
        const double start = nowSeconds();
        EXPECT_EQ(c.expected, socketRecvWithTimeout(fd, buffer, sizeof buffer, 0.05f));
        EXPECT_LT(nowSeconds() - start, 1.0);
        // Only a real error prints a line. A time-out and the end of the stream give the same -1,
        // but silently.
        EXPECT_EQ(c.message, testing::internal::GetCapturedStderr());
        EXPECT_FLOAT_EQ(2.5f, GetSocketTimeout(fd));
    }
}

TEST_F(BtSocketIOTest, ReadAllCollectsPartialReads) {
    Connection connection = connectOverLoopback();
    boundReads(connection.client.get(), 2.0);
    const std::string message = patternedBytes(64);
    // The peer sends while this thread reads, so the 64 bytes arrive across many receives and have
    // to be put together in order.
    std::thread peer([&] { sendInPieces(connection.server.get(), message); });
    std::string got(message.size(), '\0');
    // Between starting a peer and joining it, checks are EXPECT, not ASSERT: an ASSERT would leave
    // the function early, and destroying a thread that is still joinable ends the process.
    EXPECT_EQ(64, BtSocketReadAll(connection.client.get(), &got[0], 64));
    peer.join();
    EXPECT_EQ(message, got);
    EXPECT_EQ(0, BtSocketConnectionBroken());
    EXPECT_EQ(0, brokenCalls);
}

TEST_F(BtSocketIOTest, ReadAllOfNothingReadsNothing) {
    Connection pair = makeSocketPair();
    char byte;
    // No byte is waiting, so a call that went to the socket would block. A length of zero returns
    // 0 at once and still counts as a success that clears the flag.
    EXPECT_EQ(0, BtSocketReadAll(pair.client.get(), &byte, 0));
    EXPECT_EQ(0, BtSocketConnectionBroken());
}

TEST_F(BtSocketIOTest, ReadAllEndingShortAtEndOfStreamSetsTheFlag) {
    struct Case {
        const char* label;
        const char* peerSends;
        int expected;
    } cases[] = {{"part of the message", "abc", 3}, {"nothing", "", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // SetUp ran only once for both cases, and each one expects exactly one call.
        brokenCalls = 0;
        Connection connection = connectOverLoopback();
        boundReads(connection.client.get(), 2.0);
        std::thread peer([&] {
            sendInPieces(connection.server.get(), c.peerSends);
            // Closing after the last piece lets the reader take the sent bytes first and then meet
            // the end of the stream.
            connection.server.reset();
        });
        char buffer[8];
        // The end of the stream gives the count so far, 3 of 8 or 0 of 8, not -1. A caller has to
        // compare the count with the length it asked for, or look at the flag.
        EXPECT_EQ(c.expected, BtSocketReadAll(connection.client.get(), buffer, 8));
        peer.join();
        EXPECT_EQ(1, BtSocketConnectionBroken());
        EXPECT_EQ(1, brokenCalls);
    }
}

TEST_F(BtSocketIOTest, ReadAllOnANonBlockingSocketWaitsForTheData) {
    Connection pair = makeSocketPair();
    // The first receive finds nothing for about 30 ms and later ones run dry between the pieces.
    // The read has to wait each time instead of passing on "nothing now" as its result.
    BtSocketSetNonBlocking(pair.client.get());
    std::thread peer([&] {
        sleepSeconds(0.03);
        sendInPieces(pair.server.get(), "0123456789");
    });
    char buffer[10];
    EXPECT_EQ(10, BtSocketReadAll(pair.client.get(), buffer, 10));
    peer.join();
    EXPECT_EQ("0123456789", std::string(buffer, 10));
    EXPECT_EQ(0, BtSocketConnectionBroken());
}

TEST_F(BtSocketIOTest, ReadLoopGivesUpOnAnIdleNonBlockingSocketAtItsDeadline) {
    Connection pair = makeSocketPair();
    BtSocketSetNonBlocking(pair.client.get());
    sendBytes(pair.server.get(), "ab");
    char buffer[8];
    const double start = nowSeconds();
    // Two of the eight bytes did arrive, yet running out of time gives -1 and not 2; a short count
    // is what the end of the stream gives.
    EXPECT_EQ(-1, BtSocketReadLoop(pair.client.get(), buffer, 8, 0.1));
    const double elapsed = nowSeconds() - start;
    EXPECT_GE(elapsed, 0.1);
    EXPECT_LT(elapsed, 1.0);
    EXPECT_EQ(1, BtSocketConnectionBroken());
    EXPECT_EQ(1, brokenCalls);
}

TEST_F(BtSocketIOTest, ReadAllRetriesAnInterruptedReceive) {
    // Has to be in place before the peer sends SIGUSR1, whose default action ends the process.
    InterruptingSignal interrupting;
    Connection connection = connectOverLoopback();
    boundReads(connection.client.get(), 2.0);
    // Taken out here because inside the lambda pthread_self would name the peer's own thread.
    const pthread_t reader = pthread_self();
    std::thread peer([&] {
        sendBytes(connection.server.get(), "ab");
        sleepSeconds(0.03);
        // Aims the signal at the reading thread. By now it has had 30 ms to take "ab" and block
        // for the other two bytes, so its receive is what gets interrupted.
        pthread_kill(reader, SIGUSR1);
        sleepSeconds(0.03);
        sendBytes(connection.server.get(), "cd");
    });
    char buffer[4];
    EXPECT_EQ(4, BtSocketReadAll(connection.client.get(), buffer, 4));
    peer.join();
    EXPECT_EQ("abcd", std::string(buffer, 4));
    EXPECT_EQ(0, BtSocketConnectionBroken());
    // Proves that the signal was really handled; without this the test would also pass if no
    // interruption had taken place.
    EXPECT_EQ(1, InterruptingSignal::count());
}

// The one slow test of the suite: the read alarm counts in whole seconds.
TEST_F(BtSocketIOTest, ReadAlarmBreaksABlockedReadAndPutsTheActionBack) {
    struct sigaction before;
    // With a null new action sigaction only reports the current one, to be compared after the
    // read.
    sigaction(SIGALRM, nullptr, &before);
    Connection pair = makeSocketPair();
    BtSocketSetReadAlarm(1);
    char buffer[4];
    const double start = nowSeconds();
    // The peer stays open and silent, so the alarm is what ends this blocked read.
    EXPECT_EQ(-1, BtSocketReadAll(pair.client.get(), buffer, 4));
    const double elapsed = nowSeconds() - start;
    EXPECT_GE(elapsed, 0.9);
    EXPECT_LT(elapsed, 3.0);
    EXPECT_EQ(1, BtSocketConnectionBroken());
    EXPECT_EQ(1, brokenCalls);
    // The read clears the fired mark before it returns, so that the next read doesn't take an old
    // alarm for its own.
    EXPECT_FALSE(BtSocketReadAlarmFired());
    struct sigaction after;
    sigaction(SIGALRM, nullptr, &after);
    EXPECT_EQ(before.sa_handler, after.sa_handler);
    // alarm(0) cancels a pending alarm and returns the seconds it had left, so 0 means that the
    // read left none running.
    EXPECT_EQ(0u, alarm(0));
}

TEST_F(BtSocketIOTest, ReadAlarmLetsATimelyReadThrough) {
    Connection pair = makeSocketPair();
    // Sent before the read, so the read finishes far inside the five seconds and has to cancel an
    // alarm that is still counting.
    sendBytes(pair.server.get(), "wxyz");
    BtSocketSetReadAlarm(5);
    char buffer[4];
    EXPECT_EQ(4, BtSocketReadAll(pair.client.get(), buffer, 4));
    EXPECT_EQ(0, BtSocketConnectionBroken());
    EXPECT_EQ(0u, alarm(0)) << "the alarm is switched off after the read";
}

TEST_F(BtSocketIOTest, ReadAllWithTimeoutOutcomes) {
    struct Case {
        const char* label;
        const char* peerSends;
        bool peerCloses;
        int expected;
        int timedOut;
        // Expected value of the connection flag and also the number of callback calls, since the
        // two go together here.
        int flag;
    } cases[] = {
        {"all bytes", "abcdef", false, 6, 0, 0},
        {"time-out after some bytes", "abc", false, 3, 1, 0},
        {"time-out before any byte", "", false, 0, 1, 0},
        {"end of stream after some bytes", "ab", true, 2, 0, 1},
        {"end of stream at once", "", true, 0, 0, 1},
    };
    // Zero bytes can mean a time-out or the end of the stream; the two outputs tell them apart. A
    // time-out sets timedOut and leaves the connection usable, the end of the stream sets the
    // flag.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        brokenCalls = 0;
        Connection pair = makeSocketPair();
        SetSocketTimeout(pair.client.get(), 3.0f);
        sendBytes(pair.server.get(), c.peerSends);
        if (c.peerCloses)
            pair.server.reset();
        char buffer[6];
        // Neither expected value, so a call that failed to write its result would be noticed in
        // every case.
        int timedOut = -1;
        EXPECT_EQ(c.expected, BtSocketReadAllWithTimeout(pair.client.get(), buffer, 6, &timedOut, 0.05f));
        EXPECT_EQ(c.timedOut, timedOut);
        EXPECT_EQ(c.flag, BtSocketConnectionBroken());
        EXPECT_EQ(c.flag, brokenCalls);
        // The 0.05 seconds hold for the call alone; the socket's own time-out is back afterwards.
        EXPECT_FLOAT_EQ(3.0f, GetSocketTimeout(pair.client.get()));
    }
}

TEST_F(BtSocketIOTest, ReadAllWithTimeoutErrorBeforeAnyByte) {
    ScopedFd unconnected(BtSocketCreate());
    char buffer[4];
    // The time-out output may be null. With no byte read, an error gives -1, unlike a time-out or
    // the end of the stream, which give 0 here.
    EXPECT_EQ(-1, BtSocketReadAllWithTimeout(unconnected.get(), buffer, 4, nullptr, 0.05f));
    EXPECT_EQ(1, BtSocketConnectionBroken());
    EXPECT_EQ(1, brokenCalls);
}

TEST_F(BtSocketIOTest, SendResults) {
    Connection pair = makeSocketPair();
    EXPECT_EQ(3, BtSocketSend(pair.client.get(), "abc", 3));
    BtSocketSetNonBlocking(pair.client.get());
    // The buffer has to be full for the next send to find no room; the peer never reads, so it
    // stays full.
    fillSendBuffer(pair.client.get());
    EXPECT_EQ(0, BtSocketSend(pair.client.get(), "x", 1)) << "nothing sent now";
    pair.server.reset();
    testing::internal::CaptureStderr();
    EXPECT_EQ(-1, BtSocketSend(pair.client.get(), "x", 1)) << "a closed peer is an error, not SIGPIPE";
    EXPECT_EQ("send: Broken pipe\n", testing::internal::GetCapturedStderr());
}

TEST_F(BtSocketIOTest, SendAllOfNothingSendsNothing) {
    Connection pair = makeSocketPair();
    // As with an empty read, sending nothing is a success: it clears the flag that SetUp raised
    // and runs no callback.
    EXPECT_EQ(0, BtSocketSendAll(pair.client.get(), "", 0));
    EXPECT_EQ(0, BtSocketConnectionBroken());
    EXPECT_EQ(0, brokenCalls);
}

TEST_F(BtSocketIOTest, SendAllToAFullSocketSendsNothingAndMarksTheConnection) {
    Connection pair = makeSocketPair();
    BtSocketSetNonBlocking(pair.client.get());
    fillSendBuffer(pair.client.get());
    // The result is the count that went in, here 0, so the flag is what tells the caller that the
    // message was not delivered.
    EXPECT_EQ(0, BtSocketSendAll(pair.client.get(), "x", 1));
    EXPECT_EQ(1, BtSocketConnectionBroken());
    EXPECT_EQ(1, brokenCalls);
}

TEST_F(BtSocketIOTest, SendAllToAClosedPeerFailsQuietly) {
    Connection pair = makeSocketPair();
    pair.server.reset();
    testing::internal::CaptureStderr();
    EXPECT_EQ(-1, BtSocketSendAll(pair.client.get(), "abc", 3));
    // BtSocketSend prints a line for the same broken pipe; this call reports it through -1, the
    // flag and the callback alone.
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    EXPECT_EQ(1, BtSocketConnectionBroken());
    EXPECT_EQ(1, brokenCalls);
}

TEST_F(BtSocketIOTest, SendAllFinishesAMessageTheSocketTakesInParts) {
    // Far more than the small send buffer takes at once, so one send can't finish the message.
    const std::string message = patternedBytes(600000);
    struct Case {
        const char* label;
        bool nonBlocking;
    } cases[] = {{"non-blocking", true}, {"blocking", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Connection connection = connectOverLoopback();
        setSendBuffer(connection.client.get(), 16384);
        boundReads(connection.server.get(), 2.0);
        if (c.nonBlocking)
            BtSocketSetNonBlocking(connection.client.get());
        // Written by the peer thread and read here only after the join, which makes the access
        // safe without a lock.
        std::string received;
        std::thread peer([&] {
            // The delay gives the sender time to fill the buffers and stall before anyone reads.
            sleepSeconds(0.02);
            received = receiveBytes(connection.server.get(), message.size());
        });
        EXPECT_EQ(static_cast<int>(message.size()),
                  BtSocketSendAll(connection.client.get(), message.data(), static_cast<int>(message.size())));
        peer.join();
        EXPECT_EQ(0, BtSocketConnectionBroken());
        EXPECT_EQ(0, brokenCalls);
        // Compares inside EXPECT_TRUE so that a failure prints the size received instead of two
        // texts of 600000 letters.
        EXPECT_TRUE(received == message) << "received " << received.size() << " bytes";
    }
}

TEST_F(BtSocketIOTest, SendAllResumesASendCutShortBySignals) {
    // A blocking socket meets the signals inside send, a non-blocking one while waiting to be writable.
    struct Case {
        const char* label;
        bool nonBlocking;
    } cases[] = {{"blocking", false}, {"non-blocking", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh object for each case, since both the peer's loop and the final check count
        // signals from zero.
        InterruptingSignal interrupting;
        Connection connection = connectOverLoopback();
        setSendBuffer(connection.client.get(), 16384);
        boundReads(connection.server.get(), 2.0);
        if (c.nonBlocking)
            BtSocketSetNonBlocking(connection.client.get());
        // Has to exceed what the kernel buffers of both ends hold, so that the sender is still
        // stuck in the middle of the message when the signals arrive.
        const std::string message = patternedBytes(400000);
        const pthread_t sender = pthread_self();
        std::string received;
        std::thread peer([&] {
            // The peer reads nothing until the third signal is handled, which keeps the sender
            // waiting. With i = 0 the inner loop waits for a count of 1, with i = 2 for a count of
            // 3; its ten-second limit keeps a lost signal from hanging the test.
            for (int i = 0; i < 3; ++i) {
                sleepSeconds(0.02);
                pthread_kill(sender, SIGUSR1);
                // A signal sent while the last one is still pending would merge with it.
                for (const double end = nowSeconds() + 10.0; InterruptingSignal::count() <= i && nowSeconds() < end;)
                    sleepSeconds(0.001);
            }
            received = receiveBytes(connection.server.get(), message.size());
        });
        EXPECT_EQ(static_cast<int>(message.size()),
                  BtSocketSendAll(connection.client.get(), message.data(), static_cast<int>(message.size())));
        peer.join();
        EXPECT_EQ(3, InterruptingSignal::count());
        EXPECT_EQ(0, BtSocketConnectionBroken());
        EXPECT_TRUE(received == message) << "received " << received.size() << " bytes";
    }
}

TEST_F(BtSocketIOTest, SendLoopGivesUpOnTheRestAtItsDeadline) {
    Connection connection = connectOverLoopback();
    setSendBuffer(connection.client.get(), 16384);
    // Nobody reads in this test, so both buffers fill up and the rest of the 2000000 bytes can't
    // go anywhere.
    setReceiveBuffer(connection.server.get(), 16384);
    BtSocketSetNonBlocking(connection.client.get());
    const std::string message = patternedBytes(2000000);
    const double start = nowSeconds();
    // Giving up returns the count already sent, not -1 as BtSocketReadLoop does, so a short count
    // together with the flag marks the failure.
    const int sent = BtSocketSendLoop(connection.client.get(), message.data(), static_cast<int>(message.size()), 0.1);
    const double elapsed = nowSeconds() - start;
    EXPECT_GT(sent, 0);
    EXPECT_LT(sent, static_cast<int>(message.size()));
    EXPECT_GE(elapsed, 0.09);
    EXPECT_LT(elapsed, 1.0);
    EXPECT_EQ(1, BtSocketConnectionBroken());
    EXPECT_EQ(1, brokenCalls);
}

TEST_F(BtSocketIOTest, RecvTimestampGivesTheArrivalTime) {
    int fds[2];
    // Datagrams keep message borders, so one receive takes exactly the five bytes together with
    // their control data.
    ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0, fds));
    ScopedFd receiver(fds[0]), sender(fds[1]);
    BtSocketSetTimestamping(receiver.get(), 1);
    timeval before;
    gettimeofday(&before, nullptr);
    ASSERT_EQ(5, send(sender.get(), "stamp", 5, 0));
    char buffer[8];
    double arrival = 0;
    EXPECT_EQ(5, BtSocketRecvTimestamp(receiver.get(), buffer, 8, &arrival));
    timeval after;
    gettimeofday(&after, nullptr);
    // The arrival time is in seconds since the epoch with the microseconds as a fraction: 100 s
    // and 250000 us become 100.25. It must lie between the two clock readings, give or take a
    // millisecond.
    EXPECT_GE(arrival, static_cast<double>(before.tv_sec) + before.tv_usec / 1e6 - 0.001);
    EXPECT_LE(arrival, static_cast<double>(after.tv_sec) + after.tv_usec / 1e6 + 0.001);
}

TEST_F(BtSocketIOTest, RecvTimestampRejectsOtherControlMessages) {
    int one = 1;
    // Packet information of a datagram to 127.0.0.1: another level.
    ScopedFd udp(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    // Zero initialisation leaves the port at 0, so bind picks a free one.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(0, bind(udp.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address));
    socklen_t size = sizeof address;
    // Reads back the port that bind picked; the socket then sends the datagram to itself.
    getsockname(udp.get(), reinterpret_cast<sockaddr*>(&address), &size);
    // Has to be on before the datagram is received, since it makes the kernel attach a control
    // message of level IPPROTO_IP.
    setsockopt(udp.get(), IPPROTO_IP, IP_PKTINFO, &one, sizeof one);
    ASSERT_EQ(1, sendto(udp.get(), "u", 1, 0, reinterpret_cast<const sockaddr*>(&address), sizeof address));
    // Nanosecond time stamps: the right level, another type.
    int fds[2];
    ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0, fds));
    ScopedFd receiver(fds[0]), sender(fds[1]);
    // This stamp comes at level SOL_SOCKET, so it passes the check of the level and is turned down
    // for its type.
    setsockopt(receiver.get(), SOL_SOCKET, SO_TIMESTAMPNS, &one, sizeof one);
    ASSERT_EQ(1, send(sender.get(), "n", 1, 0));

    struct Case {
        const char* label;
        int fd;
        const char* message;
    } cases[] = {{"level", udp.get(), "Unknown level\n"}, {"type", receiver.get(), "Unknown type\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        char buffer[4];
        double arrival = 0;
        testing::internal::CaptureStderr();
        // The control message doesn't spoil the data: the byte is still returned, and only the
        // arrival time is given up, as -1.0.
        EXPECT_EQ(1, BtSocketRecvTimestamp(c.fd, buffer, sizeof buffer, &arrival));
        EXPECT_EQ(c.message, testing::internal::GetCapturedStderr());
        EXPECT_EQ(-1.0, arrival);
    }
}

TEST_F(BtSocketIOTest, RecvTimestampWithoutAStamp) {
    Connection pair = makeSocketPair();
    sendBytes(pair.server.get(), "abc");
    char buffer[8];
    // Starts at 0 so that the -1.0 below must have been written by the call.
    double arrival = 0;
    EXPECT_EQ(3, BtSocketRecvTimestamp(pair.client.get(), buffer, 8, &arrival));
    EXPECT_EQ(-1.0, arrival);
    EXPECT_EQ(-1, BtSocketRecvTimestamp(unusedDescriptor(), buffer, 8, &arrival));
    EXPECT_EQ(-1.0, arrival);
    // The arrival output may be null, also when the receive fails.
    EXPECT_EQ(-1, BtSocketRecvTimestamp(unusedDescriptor(), buffer, 8, nullptr));
}
