// Tests of BtSocket: socket life, blocking mode, lookup, connect, listen and accept over 127.0.0.1.
#include "toolkit/BtSocket.h"

#include "tests/support/SocketTestSupport.h"
#include "toolkit/BtSocketOptions.h"
#include "toolkit/BtSocketWait.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

using namespace sockettest;

namespace {

// A name that fails in the resolver itself (a DNS label is at most 63 characters), so the test never
// queries a name server.
const std::string kUnresolvableName(300, 'a');

// Looks at the descriptor flags (F_GETFD), which are separate from the status flags that hold the
// blocking mode.
bool isCloseOnExec(int fd) { return (fcntl(fd, F_GETFD) & FD_CLOEXEC) != 0; }

// Waits (bounded) until a non-blocking connect has finished one way or the other.
void awaitConnectOutcome(int fd) { ASSERT_EQ(1, BtSocketWaitWritableFor(fd, 2, 0)); }

} // namespace

TEST(BtSocketTest, CreatedSocketIsCloseOnExecIPv4Stream) {
    ScopedFd fd(BtSocketCreate());
    ASSERT_GE(fd.get(), 0);
    EXPECT_TRUE(isCloseOnExec(fd.get()));
    int domain = 0, type = 0;
    socklen_t size = sizeof domain;
    getsockopt(fd.get(), SOL_SOCKET, SO_DOMAIN, &domain, &size);
    // getsockopt writes the length it used back into size, so it is set anew for the next option.
    size = sizeof type;
    getsockopt(fd.get(), SOL_SOCKET, SO_TYPE, &type, &size);
    EXPECT_EQ(AF_INET, domain);
    EXPECT_EQ(SOCK_STREAM, type);
    // release gives up ownership first; otherwise ScopedFd would close the same number a second
    // time.
    EXPECT_EQ(0, BtSocketClose(fd.release()));
}

TEST(BtSocketTest, BlockingModeFollowsTheSetters) {
    ScopedFd fd(BtSocketCreate());
    EXPECT_EQ(0, BtSocketIsNonBlocking(fd.get()));
    EXPECT_EQ(0, BtSocketSetNonBlocking(fd.get()));
    EXPECT_EQ(1, BtSocketIsNonBlocking(fd.get()));
    EXPECT_EQ(0, BtSocketSetBlocking(fd.get()));
    EXPECT_EQ(0, BtSocketIsNonBlocking(fd.get()));
    // Gives the next call a flag to lose.
    EXPECT_EQ(0, BtSocketSetNonBlockingFlag(fd.get(), true));
    // F_SETFL replaces the whole set of status flags. This call writes its own flag without
    // reading the old ones, so the non-blocking mode is gone afterwards and a caller that needs
    // both has to set non-blocking last.
    EXPECT_EQ(0, BtSocketSetSyncWrites(fd.get()));
    EXPECT_EQ(0, BtSocketIsNonBlocking(fd.get())) << "sync writes replace every other status flag";
}

TEST(BtSocketTest, FailingFcntlIsReportedAndTheProcessGoesOn) {
    const int bad = unusedDescriptor();
    struct Case {
        const char* label;
        // The four functions share one signature, so a single loop can drive them through this
        // pointer.
        int (*call)(int);
        int expected;
        const char* message;
    } cases[] = {
        {"is non-blocking", BtSocketIsNonBlocking, 0, "fcntl F_GETFL: Bad file descriptor\n"},
        {"set non-blocking", BtSocketSetNonBlocking, -1, "fcntl F_GETFL: Bad file descriptor\n"},
        {"set blocking", BtSocketSetBlocking, -1, "fcntl F_GETFL: Bad file descriptor\n"},
        {"sync writes", BtSocketSetSyncWrites, -1, "fcntl F_SETFL,FSYNC: Bad file descriptor\n"},
    };
    // The messages show the order of work: the blocking-mode functions read the flags first and
    // stop there, while sync writes goes straight to setting them. The query has no failure value
    // of its own: a bad descriptor gives 0, the same as a blocking socket.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testing::internal::CaptureStderr();
        EXPECT_EQ(c.expected, c.call(bad));
        EXPECT_EQ(c.message, testing::internal::GetCapturedStderr());
    }
}

TEST(BtSocketTest, AbortiveCloseResetsTheConnection) {
    Connection connection = connectOverLoopback();
    boundReads(connection.server.get(), 2.0);
    // The call closes the descriptor itself, so ownership is handed over with release.
    BtSocketAbortiveClose(connection.client.release());
    char byte;
    // An orderly close would give 0 here, the end of the stream; a reset gives -1 with ECONNRESET.
    EXPECT_EQ(-1, recv(connection.server.get(), &byte, 1, 0));
    EXPECT_EQ(ECONNRESET, errno);
}

TEST(BtSocketTest, AbortiveCloseOfABadDescriptorReportsTheOption) {
    testing::internal::CaptureStderr();
    // Closing the bad descriptor fails as well, but only the failed option leaves a line on
    // stderr.
    BtSocketAbortiveClose(unusedDescriptor());
    EXPECT_EQ("setsockopt(2): Bad file descriptor\n", testing::internal::GetCapturedStderr());
}

TEST(BtSocketTest, ShutdownWriteEndsThePeersStreamOnly) {
    Connection connection = connectOverLoopback();
    boundReads(connection.server.get(), 2.0);
    boundReads(connection.client.get(), 2.0);
    // Closes one direction only: the server reads the end of the stream, while the client's
    // descriptor stays open and can still receive the "x" sent afterwards.
    EXPECT_EQ(0, BtSocketShutdownWrite(connection.client.get()));
    char byte;
    EXPECT_EQ(0, recv(connection.server.get(), &byte, 1, 0));
    ASSERT_TRUE(sendBytes(connection.server.get(), "x"));
    EXPECT_EQ("x", receiveBytes(connection.client.get(), 1));
}

TEST(BtSocketTest, ResolvesNumericAddresses) {
    sockaddr_in address;
    ASSERT_TRUE(BtSocketResolveAddress(&address, "127.0.0.1", 4000));
    EXPECT_EQ(AF_INET, address.sin_family);
    // The port is stored in network byte order: 4000 is 0x0FA0, kept as the bytes 0F and A0.
    EXPECT_EQ(htons(4000), address.sin_port);
    EXPECT_EQ(htonl(INADDR_LOOPBACK), address.sin_addr.s_addr);

    char text[kBtSocketAddressTextSize];
    ASSERT_TRUE(BtSocketResolveDotted(text, "127.200.250.1"));
    EXPECT_STREQ("127.200.250.1", text);
}

TEST(BtSocketTest, UnresolvableNameFailsWithoutTouchingTheOutputs) {
    sockaddr_in address;
    // Fills the structure with a known byte. The two-byte family then reads 0x5A5A in either byte
    // order, so any write to it would show.
    memset(&address, 0x5A, sizeof address);
    EXPECT_FALSE(BtSocketResolveAddress(&address, kUnresolvableName.c_str(), 4000));
    EXPECT_EQ(0x5A5A, address.sin_family);

    char text[kBtSocketAddressTextSize] = "untouched";
    EXPECT_FALSE(BtSocketResolveDotted(text, kUnresolvableName.c_str()));
    EXPECT_STREQ("untouched", text);

    char message[64];
    BtSocketHostErrorText(message, sizeof message);
    // The text follows h_errno, which the failed lookups above have set, so no other lookup may
    // come in between.
    EXPECT_STREQ(hstrerror(h_errno), message);
}

TEST(BtSocketTest, HostErrorTextStaysWithinItsBuffer) {
    // Sets the error by hand, so the test needs no lookup and knows the full text.
    h_errno = HOST_NOT_FOUND;
    char buffer[8];
    memset(buffer, '#', sizeof buffer);
    // A size of 4 leaves room for three characters and the terminator at index 3; the '#' at index
    // 4 shows that nothing was written beyond.
    BtSocketHostErrorText(buffer, 4);
    EXPECT_EQ(std::string(hstrerror(HOST_NOT_FOUND)).substr(0, 3), buffer);
    EXPECT_EQ('#', buffer[4]);
    // With a size of 0 there is no room even for the terminator, so the byte must stay as it was.
    BtSocketHostErrorText(buffer + 5, 0);
    EXPECT_EQ('#', buffer[5]);
}

TEST(BtSocketTest, NonBlockingConnectToAListenerReturnsAtOnceAndCompletes) {
    LoopbackListener listener = listenOnLoopback();
    ScopedFd fd(BtSocketCreate());
    BtSocketSetNonBlocking(fd.get());
    // True means that the connect has started, not that it has succeeded; the outcome is known
    // only after the wait and the check of the pending error.
    EXPECT_TRUE(BtSocketConnect(fd.get(), "127.0.0.1", listener.port));
    awaitConnectOutcome(fd.get());
    EXPECT_EQ(0, BtSocketGetError(fd.get()));

    // The listener is in blocking mode, so waiting with a limit first keeps a missing connection
    // from hanging the accept.
    ASSERT_EQ(1, BtSocketWaitReadableFor(listener.fd.get(), 2, 0));
    ScopedFd accepted(BtSocketAccept(listener.fd.get()));
    ASSERT_GE(accepted.get(), 0);
    EXPECT_TRUE(isCloseOnExec(accepted.get()));
}

TEST(BtSocketTest, NonBlockingConnectToAClosedPortIsRefused) {
    const int port = closedLoopbackPort();
    ScopedFd fd(BtSocketCreate());
    BtSocketSetNonBlocking(fd.get());
    // The refusal may come later, as a pending error on the socket, or at once, as a failed call
    // with errno set. Both are correct, so each has its own branch.
    if (BtSocketConnect(fd.get(), "127.0.0.1", port)) {
        awaitConnectOutcome(fd.get());
        testing::internal::CaptureStderr();
        EXPECT_TRUE(BtSocketConnectionWasRefused(fd.get()));
        EXPECT_EQ("BtSocketConnectionWasRefused: socket_error=" + std::to_string(ECONNREFUSED) + "\n",
                  testing::internal::GetCapturedStderr());
    } else {
        EXPECT_EQ(ECONNREFUSED, errno);
    }
}

TEST(BtSocketTest, ConnectToAnUnresolvableNameLeavesErrnoZero) {
    ScopedFd fd(BtSocketCreate());
    BtSocketSetNonBlocking(fd.get());
    // A value other than zero, so that the 0 below must come from BtSocketConnect. That 0 lets a
    // caller tell a failed lookup from a refused connect, which leaves its reason in errno.
    errno = EINTR;
    EXPECT_FALSE(BtSocketConnect(fd.get(), kUnresolvableName.c_str(), 4000));
    EXPECT_EQ(0, errno);
    sockaddr_in peer;
    socklen_t size = sizeof peer;
    // The lack of a peer shows that no connection was made after the lookup failed.
    EXPECT_NE(0, getpeername(fd.get(), reinterpret_cast<sockaddr*>(&peer), &size));
    EXPECT_EQ(ENOTCONN, errno);
}

TEST(BtSocketTest, AcceptPendingTakesOnlyWaitingConnections) {
    ScopedFd fd(BtSocketCreate());
    sockaddr_in address;
    // Port 0 lets the kernel choose a free port, which is read back below, and the loopback
    // address keeps the listener off the network.
    ASSERT_TRUE(BtSocketResolveAddress(&address, "127.0.0.1", 0));
    ASSERT_EQ(0, bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address));
    ASSERT_EQ(0, BtSocketStartListening(fd.get(), 4));
    const int port = BtSocketGetSockPort(fd.get());

    // With no client waiting the call returns -1 at once, where a plain accept on this blocking
    // socket would hang.
    EXPECT_EQ(-1, BtSocketAcceptPending(fd.get()));

    ScopedFd client(BtSocketCreate());
    ASSERT_TRUE(BtSocketConnect(client.get(), "127.0.0.1", port));
    // Makes sure that the connection is in the queue, since the next call doesn't wait for it.
    ASSERT_EQ(1, BtSocketWaitReadableFor(fd.get(), 2, 0));
    ScopedFd accepted(BtSocketAcceptPending(fd.get()));
    EXPECT_GE(accepted.get(), 0);
}

TEST(BtSocketTest, StartListeningOnABadDescriptorFails) {
    EXPECT_EQ(-1, BtSocketStartListening(unusedDescriptor(), 4));
    EXPECT_EQ(-1, BtSocketAccept(unusedDescriptor()));
    // Port 0 would suit any good socket, so the failure is due to the descriptor alone.
    EXPECT_EQ(-1, BtSocketBind(unusedDescriptor(), 0));
}

// Only the failure of the listen helpers is exercised: their success would listen on every address
// of the machine. The port is held by a loopback listener, so the wildcard bind is refused.
TEST(BtSocketTest, ListeningOnAPortInUseFailsAndClosesTheNewSocket) {
    LoopbackListener listener = listenOnLoopback();
    struct Case {
        const char* label;
        // Both helpers take the port and the backlog. The reuse variant has to fail too: on Linux
        // address reuse doesn't allow a bind to a port on which another socket is listening.
        int (*listen)(int, int);
    } cases[] = {{"plain", BtSocketListenOnPort}, {"reuse", BtSocketListenOnPortReuse}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // dup returns the lowest free descriptor number, and closing it frees that number again,
        // so the socket that the helper opens next gets it. Nothing may open a descriptor in
        // between, or the check below would look at the wrong one.
        const int next = dup(0);
        close(next);
        EXPECT_EQ(-1, c.listen(listener.port, 4));
        EXPECT_FALSE(isOpenDescriptor(next)) << "the failed listener's socket is closed";
    }
}
