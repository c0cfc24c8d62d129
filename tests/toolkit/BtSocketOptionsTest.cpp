// Tests of BtSocketOptions: socket options, receive time-outs and address texts.
#include "toolkit/BtSocketOptions.h"

#include "tests/support/SocketTestSupport.h"
#include "toolkit/BtSocket.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <string>
#include <sys/time.h>

using namespace sockettest;

namespace {

// Asks the kernel directly, so that the setter is checked without relying on GetSocketTimeout. A
// failing getsockopt leaves the zeroed value.
timeval receiveTimeoutOf(int fd) {
    timeval timeout{};
    socklen_t size = sizeof timeout;
    getsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, &size);
    return timeout;
}

// Reads an option back from the kernel, independently of the toolkit's own functions.
int intOption(int fd, int level, int option) {
    int value = -1;
    socklen_t size = sizeof value;
    getsockopt(fd, level, option, &value, &size);
    return value;
}

} // namespace

TEST(BtSocketOptionsTest, ReceiveTimeoutIsWholeSecondsAndMicroseconds) {
    struct Case {
        const char* label;
        // Halves and whole numbers are exact in a float, so the microseconds can be compared for
        // equality: 2.5 gives 2 s and exactly 500000 us.
        float seconds;
        long wholeSeconds;
        long microseconds;
    } cases[] = {
        {"two and a half", 2.5f, 2, 500000},
        {"ten", 10.0f, 10, 0},
        {"a half", 0.5f, 0, 500000},
        {"none", 0.0f, 0, 0},
    };
    ScopedFd fd(BtSocketCreate());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The cases share one socket, so each call has to replace the time-out before it. The last
        // one sets 0 over 0.5 and thereby goes back to waiting without a limit.
        SetSocketTimeout(fd.get(), c.seconds);
        const timeval timeout = receiveTimeoutOf(fd.get());
        EXPECT_EQ(c.wholeSeconds, timeout.tv_sec);
        EXPECT_EQ(c.microseconds, timeout.tv_usec);
        EXPECT_FLOAT_EQ(c.seconds, GetSocketTimeout(fd.get()));
    }
    // The second pair of names is tried with a value that no case has left on the socket.
    BtSocketSetRecvTimeout(fd.get(), 1.5f);
    EXPECT_FLOAT_EQ(1.5f, BtSocketGetRecvTimeout(fd.get()));
}

TEST(BtSocketOptionsTest, TimeoutFailuresAreReported) {
    const int bad = unusedDescriptor();
    testing::internal::CaptureStderr();
    SetSocketTimeout(bad, 1.0f);
    EXPECT_EQ("SetSocketTimeout: setsockopt: Bad file descriptor\n", testing::internal::GetCapturedStderr());
    // A failure gives 0.0, the same value as a socket without a time-out, so the result alone
    // can't tell the two apart.
    EXPECT_EQ(0.0f, GetSocketTimeout(bad));
}

TEST(BtSocketOptionsTest, BooleanOptionsAreSet) {
    ScopedFd fd(BtSocketCreate());
    EXPECT_EQ(0, BtSocketSetNoDelay(fd.get(), 1));
    // Compared with "not 0" because a kernel need not report a switched-on option as exactly 1.
    EXPECT_NE(0, intOption(fd.get(), IPPROTO_TCP, TCP_NODELAY));
    EXPECT_EQ(0, BtSocketSetReuseAddress(fd.get(), 1));
    EXPECT_NE(0, intOption(fd.get(), SOL_SOCKET, SO_REUSEADDR));
    BtSocketSetTimestamping(fd.get(), 1);
    EXPECT_NE(0, intOption(fd.get(), SOL_SOCKET, SO_TIMESTAMP));
    // Switching it off again shows that the argument is passed on and that the call doesn't just
    // turn the option on.
    BtSocketSetTimestamping(fd.get(), 0);
    EXPECT_EQ(0, intOption(fd.get(), SOL_SOCKET, SO_TIMESTAMP));
}

TEST(BtSocketOptionsTest, OptionFailuresOnABadDescriptor) {
    const int bad = unusedDescriptor();
    EXPECT_EQ(-1, BtSocketSetNoDelay(bad, 1));
    EXPECT_EQ(-1, BtSocketSetReuseAddress(bad, 1));
    // 0 is also what a socket without an error gives, so this result doesn't prove that the
    // descriptor is good.
    EXPECT_EQ(0, BtSocketGetError(bad));
    testing::internal::CaptureStderr();
    BtSocketSetTimestamping(bad, 1);
    EXPECT_EQ("setsockopt: Bad file descriptor\n", testing::internal::GetCapturedStderr());
}

TEST(BtSocketOptionsTest, AddressesOfALoopbackConnection) {
    LoopbackListener listener = listenOnLoopback();
    ScopedFd client(BtSocketCreate());
    // The kernel completes the connection in the listener's queue, so this blocking connect
    // returns before anyone accepts.
    ASSERT_TRUE(BtSocketConnect(client.get(), "127.0.0.1", listener.port));
    ScopedFd server(BtSocketAccept(listener.fd.get()));

    char buffer[kBtSocketAddressTextSize];
    EXPECT_STREQ("127.0.0.1", BtSocketPeerAddress(client.get(), buffer));
    EXPECT_STREQ("127.0.0.1", BtSocketLocalAddress(client.get(), buffer));
    // An accepted socket keeps the listener's local port; only the client gets a port of its own,
    // chosen by the kernel, so that one can merely be checked to be above 0.
    EXPECT_EQ(listener.port, BtSocketGetSockPort(server.get()));
    EXPECT_EQ(listener.port, BtSocketGetSockPort(listener.fd.get()));
    EXPECT_GT(BtSocketGetSockPort(client.get()), 0);
}

TEST(BtSocketOptionsTest, AddressesThatCantBeHad) {
    char buffer[kBtSocketAddressTextSize];
    ScopedFd unconnected(BtSocketCreate());
    // One capture spans all four calls: a missing peer, an unbound socket and a bad descriptor are
    // reported through nullptr or 0 alone, without a line on stderr.
    testing::internal::CaptureStderr();
    EXPECT_EQ(nullptr, BtSocketPeerAddress(unconnected.get(), buffer));
    EXPECT_EQ(0, BtSocketGetSockPort(unconnected.get()));
    EXPECT_EQ(0, BtSocketGetSockPort(unusedDescriptor()));
    EXPECT_EQ(nullptr, BtSocketLocalAddress(unusedDescriptor(), buffer));
    EXPECT_EQ("", testing::internal::GetCapturedStderr());

    // Here the address lookup itself works, but a socketpair isn't of an internet family, so there
    // is no dotted text or port to give. This case does print a line.
    Connection pair = makeSocketPair();
    testing::internal::CaptureStderr();
    EXPECT_EQ(nullptr, BtSocketPeerAddress(pair.client.get(), buffer));
    EXPECT_EQ(0, BtSocketGetSockPort(pair.client.get()));
    EXPECT_EQ("BtSocketGetPeerName: unknown family\nBtSocketGetSockPort: unknown family\n",
              testing::internal::GetCapturedStderr());
}

TEST(BtSocketOptionsTest, PeerNamePrintsEveryByteUnsigned) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Bytes above 127 are the point: read as signed char, 200 would print as -56 and 255 as -1.
    ASSERT_EQ(1, inet_pton(AF_INET, "127.200.255.1", &address.sin_addr));
    char buffer[kBtSocketAddressTextSize];
    EXPECT_STREQ("127.200.255.1", BtSocketGetPeerName(reinterpret_cast<const sockaddr*>(&address), buffer));
}

TEST(BtSocketOptionsTest, ReportErrorNamesTheErrorAndThePeer) {
    // The connection is healthy; the error comes from errno alone, and the socket only supplies
    // the peer's address for the end of the line.
    Connection connection = connectOverLoopback();
    ScopedFd unconnected(BtSocketCreate());
    struct Case {
        const char* label;
        int fd;
        const char* expected;
    } cases[] = {
        {"connected", connection.client.get(), "socketRecv: Connection reset by peer from 127.0.0.1\n"},
        {"no peer", unconnected.get(), "socketRecv: Connection reset by peer from unknown address\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testing::internal::CaptureStderr();
        // Set right before the call, because starting the capture makes system calls of its own
        // that could change errno.
        errno = ECONNRESET;
        BtSocketReportError(c.fd, "socketRecv");
        EXPECT_EQ(c.expected, testing::internal::GetCapturedStderr());
    }
}

TEST(BtSocketOptionsTest, PendingErrorIsReadOnce) {
    const int port = closedLoopbackPort();
    ScopedFd fd(BtSocketCreate());
    BtSocketSetNonBlocking(fd.get());
    // A refusal that comes at once is reported by connect itself, so no pending error is left on
    // the socket to test.
    if (!BtSocketConnect(fd.get(), "127.0.0.1", port))
        GTEST_SKIP() << "the refusal came at once";
    fd_set set;
    FD_ZERO(&set);
    FD_SET(fd.get(), &set);
    timeval limit{2, 0};
    // A failed connect also makes a socket writable, so select returns 1 for the refusal; 0 would
    // mean that the two seconds ran out.
    ASSERT_EQ(1, select(fd.get() + 1, nullptr, &set, nullptr, &limit));
    // Reading the pending error clears it in the kernel, so the second read gives 0. Code that
    // needs the value twice has to keep it.
    EXPECT_EQ(ECONNREFUSED, BtSocketGetError(fd.get()));
    EXPECT_EQ(0, BtSocketGetError(fd.get()));
}
