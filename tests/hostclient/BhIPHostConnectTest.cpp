// Tests of connecting host records: real connects on 127.0.0.1 and deadlines in virtual time.
#include "hostclient/BhIPHostConnect.h"

#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/HostPeer.h"
#include "tests/support/SocketTestSupport.h"
#include "tests/support/HostWaitFakes.h"

namespace {

using hosttest::FakeSockets;
using hosttest::HostPeer;
using hosttest::ManualClock;
using hosttest::messages;
using hosttest::VirtualTimeSelector;

// F_GETFD fails on a number that names no open descriptor, and the test for negative values covers
// the -1 of a closed record.
bool isOpen(int fd) { return fd >= 0 && fcntl(fd, F_GETFD) != -1; }

// Returns 0 when the descriptor is closed or cannot be examined, which stillOpen treats as no
// match.
ino_t inodeOf(int fd) {
    struct stat status;
    return fstat(fd, &status) == 0 ? status.st_ino : 0;
}

// Whether fd still names the socket whose inode was taken while it was open: the peer's thread
// may meanwhile have been given the same number for a descriptor of its own.
bool stillOpen(int fd, ino_t inode) { return inode != 0 && inodeOf(fd) == inode; }

// The connect itself runs in non-blocking mode so that it can time out, and the mode has to be put
// back afterwards because later reads and writes expect a blocking socket. The descriptor is also
// marked close-on-exec, so that a program started later does not inherit the connection.
TEST(BhIPHostConnectTest, AConnectedHostIsBlockingWithNoDelay) {
    HostPeer peer;
    peer.onConnection({});
    peer.start();
    BhIPHost set;
    set.setHosts(peer.hostText().c_str(), 4000);
    BtExceptionHandler handler;
    ASSERT_TRUE(set.connectSockets(handler)) << (handler.top() ? handler.top()->text().cStr() : "");
    const int fd = set.hosts[0].fd;
    ASSERT_GE(fd, 0);
    EXPECT_FALSE(set.hosts[0].disabled);
    EXPECT_EQ(0, fcntl(fd, F_GETFL) & O_NONBLOCK);
    EXPECT_NE(0, fcntl(fd, F_GETFD) & FD_CLOEXEC);
    int noDelay = 0;
    socklen_t length = sizeof noDelay;
    ASSERT_EQ(0, getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, &length));
    EXPECT_NE(0, noDelay);
    EXPECT_FALSE(handler.hasMessages());
    // The inode has to be taken while the socket is open; after the close there is nothing left to
    // compare with.
    const ino_t inode = inodeOf(fd);
    set.closeSockets();
    EXPECT_FALSE(stillOpen(fd, inode));
    EXPECT_EQ(1, peer.finish());
    EXPECT_EQ("", peer.failures());
}

// The port passed to setHosts is the default for texts that name none. A port in the text wins, as
// with cam:4100 further down.
TEST(BhIPHostConnectTest, TheRecordsPortServesWhenTheTextNamesNone) {
    HostPeer peer;
    peer.onConnection({});
    peer.start();
    BhIPHost set;
    set.setHosts("127.0.0.1", peer.port());
    BtExceptionHandler handler;
    EXPECT_TRUE(set.connectHost(set.hosts[0], handler));
    set.closeSockets();
    EXPECT_EQ(1, peer.finish());
}

// The set holds a reachable host, a placeholder and a port that refuses. One refusal undoes
// everything: the connection already made is closed and the placeholder loses its disabled mark,
// so the next attempt starts from a clean state. The placeholder's camera count of 3 stays.
TEST(BhIPHostConnectTest, ARefusedConnectClosesTheWholeSet) {
    HostPeer peer;
    peer.onConnection({});
    peer.start();
    const int port = sockettest::closedLoopbackPort();
    BhIPHost set;
    set.setHosts((peer.hostText() + ",3#cam,127.0.0.1:" + std::to_string(port)).c_str(), 4000);
    BtExceptionHandler handler;
    EXPECT_FALSE(set.connectSockets(handler));
    const std::vector<std::string> expected = {
        "Could not connect to host 127.0.0.1 on port " + std::to_string(port) + ".", "Connection refused."};
    EXPECT_EQ(expected, messages(handler));
    for (int i = 0; i < set.hosts.size; ++i) {
        EXPECT_EQ(-1, set.hosts[i].fd);
        EXPECT_FALSE(set.hosts[i].disabled);
    }
    EXPECT_EQ(3, set.hosts[1].numCameras.value);
    // The first host was really connected before the failure, so its -1 above comes from closing
    // and not from never having been opened.
    EXPECT_EQ(1, peer.finish());
}

TEST(BhIPHostConnectTest, NoHostsIsAnError) {
    BhIPHost set;
    BtExceptionHandler handler;
    EXPECT_FALSE(set.connectSockets(handler));
    EXPECT_EQ(std::vector<std::string>{"No hosts specified"}, messages(handler));
}

// The text 3#cam stands for three cameras without a host. Connecting it succeeds by marking the
// record disabled and setting its count to 3, with no socket created and no wait begun. Its
// descriptor stays -1, so success does not promise an open connection.
TEST(BhIPHostConnectTest, APlaceholderNeedsNoSocket) {
    BhIPHost set;
    set.setHosts("3#cam", 4000);
    FakeSockets sockets;
    ManualClock clock;
    VirtualTimeSelector selector(clock);
    BtExceptionHandler handler;
    EXPECT_TRUE(hosttest::runConnect(set, set.hosts[0], handler, selector, clock, sockets));
    EXPECT_EQ(0, sockets.creates);
    EXPECT_TRUE(set.hosts[0].disabled);
    EXPECT_EQ(3, set.hosts[0].numCameras.value);
    EXPECT_EQ(-1, set.hosts[0].fd);
    EXPECT_TRUE(selector.proposals.empty());
}

TEST(BhIPHostConnectTest, AnOlderErrorOnTheHandlerDoesNotStopAConnect) {
    BhIPHost set;
    set.setHosts("cam:4100", 4000);
    FakeSockets sockets;
    ManualClock clock;
    VirtualTimeSelector selector(clock);
    BtExceptionHandler handler;
    handler.addError("left over");
    // The fake socket is writable from the start, so the wait ends at once and the connect counts
    // as completed.
    sockets.handOutWritable = true;
    EXPECT_TRUE(hosttest::runConnect(set, set.hosts[0], handler, selector, clock, sockets));
    const int fd = set.hosts[0].fd;
    EXPECT_TRUE(isOpen(fd));
    EXPECT_EQ("cam", sockets.lastHostName);
    EXPECT_EQ(4100, sockets.lastPort);
    EXPECT_EQ(std::vector<int>{fd}, sockets.noDelay);
    // One switch to non-blocking and one back: the pair has to balance, or the socket would be
    // handed over in the wrong mode.
    EXPECT_EQ(1, sockets.nonBlockingCalls);
    EXPECT_EQ(1, sockets.blockingCalls);
    EXPECT_TRUE(sockets.closed.empty());
    EXPECT_EQ(std::vector<std::string>{"left over"}, messages(handler));
    set.closeSockets();
    // The descriptor is a real one even though its creator is a fake, so the close can be checked
    // with the system.
    EXPECT_FALSE(isOpen(fd));
}

// These failures are known before any waiting, so the selector is never asked. An error code of 0
// from a failed connect means that the name did not resolve, while other codes are turned into
// their own text.
TEST(BhIPHostConnectTest, ImmediateFailuresGiveTheirReason) {
    struct Case {
        const char* label;
        bool createFails;
        int connectError;
        std::vector<std::string> expected;
    } cases[] = {
        {"no socket", true, 0, {"Unable to create socket."}},
        {"name does not resolve", false, 0,
         {"Could not connect to host nowhere on port 4000.", "Host not found."}},
        {"network unreachable", false, ENETUNREACH,
         {"Could not connect to host nowhere on port 4000.", "Network unreachable."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BhIPHost set;
        set.setHosts("nowhere,2#ph", 4000);
        // The second record is marked by hand to show that a failure on the first one resets the
        // whole set, even when a single host is being connected.
        set.hosts[1].disabled = true;
        FakeSockets sockets;
        sockets.createFails = c.createFails;
        sockets.connectSucceeds = false;
        sockets.connectError = c.connectError;
        ManualClock clock;
        VirtualTimeSelector selector(clock);
        BtExceptionHandler handler;
        EXPECT_FALSE(hosttest::runConnect(set, set.hosts[0], handler, selector, clock, sockets));
        EXPECT_EQ(c.expected, messages(handler));
        EXPECT_EQ(-1, set.hosts[0].fd);
        EXPECT_FALSE(set.hosts[1].disabled);
        EXPECT_TRUE(selector.proposals.empty());
        // A socket that was created must be closed exactly once; when creation failed there is
        // nothing to close.
        EXPECT_EQ(c.createFails ? 0u : 1u, sockets.closed.size());
    }
}

// The port is parsed before a socket is created, so a text that can never work costs no
// descriptor.
TEST(BhIPHostConnectTest, AnInvalidHostTextFailsWithoutASocket) {
    BhIPHost set;
    set.setHosts("cam:abc", 4000);
    FakeSockets sockets;
    ManualClock clock;
    VirtualTimeSelector selector(clock);
    BtExceptionHandler handler;
    EXPECT_FALSE(hosttest::runConnect(set, set.hosts[0], handler, selector, clock, sockets));
    EXPECT_EQ(std::vector<std::string>{"Invalid port number for host cam:abc."}, messages(handler));
    EXPECT_EQ(0, sockets.creates);
}

TEST(BhIPHostConnectTest, APeerThatNeverAnswersTimesOutAfterTenSeconds) {
    BhIPHost set;
    set.setHosts("silent:4200", 4000);
    FakeSockets sockets;
    // The start has a fraction of a second, so the deadline is 510.75 s and the remaining time
    // must come out as exactly 10 s and 0 microseconds. An error in carrying the microseconds
    // would show up in the proposal.
    ManualClock clock({500, 750000});
    VirtualTimeSelector selector(clock);
    BtExceptionHandler handler;
    EXPECT_FALSE(hosttest::runConnect(set, set.hosts[0], handler, selector, clock, sockets));
    const std::vector<std::string> expected = {"Could not connect to host silent on port 4200.", "Timed out."};
    EXPECT_EQ(expected, messages(handler));
    // One wait covers the whole limit, and the clock moves on by it without any real time passing.
    ASSERT_EQ(1u, selector.proposals.size());
    EXPECT_EQ(10, selector.proposals[0].seconds);
    EXPECT_EQ(0, selector.proposals[0].microseconds);
    EXPECT_EQ(510, clock.time.seconds);
    EXPECT_EQ(1u, sockets.closed.size());
    // Blocking mode is restored on the failing path too.
    EXPECT_EQ(1, sockets.blockingCalls);
}

// A non-blocking connect makes the socket writable when it fails as well as when it succeeds. The
// pending error therefore has to be read after the wait, or a refused connection would be taken
// for an open one.
TEST(BhIPHostConnectTest, APendingErrorAfterWritabilityFails) {
    FakeSockets sockets;
    sockets.handOutWritable = true;
    sockets.pendingError = ECONNREFUSED;
    BhIPHost set;
    set.setHosts("cam", 4000);
    ManualClock clock;
    VirtualTimeSelector selector(clock);
    BtExceptionHandler handler;
    EXPECT_FALSE(hosttest::runConnect(set, set.hosts[0], handler, selector, clock, sockets));
    const std::vector<std::string> expected = {"Could not connect to host cam on port 4000.", "Connection refused."};
    EXPECT_EQ(expected, messages(handler));
    EXPECT_EQ(1u, sockets.closed.size());
    EXPECT_EQ(-1, set.hosts[0].fd);
}

TEST(BhIPHostConnectTest, AFailingSelectEndsTheConnectAsATimeOut) {
    BhIPHost set;
    set.setHosts("cam", 4000);
    FakeSockets sockets;
    ManualClock clock;
    VirtualTimeSelector selector(clock);
    // Far more failures are set up than are used: the first failing select ends the connect, and
    // the single proposal shows that it is not retried. A retry loop would run without the clock
    // ever reaching the deadline.
    selector.failingWaits = 1000;
    BtExceptionHandler handler;
    EXPECT_FALSE(hosttest::runConnect(set, set.hosts[0], handler, selector, clock, sockets));
    EXPECT_EQ(1u, selector.proposals.size());
    EXPECT_EQ("Timed out.", messages(handler).at(1));
}

// Code 0 has a text of its own because it stands for a name that did not resolve. A code without
// an entry, such as EACCES, is reported by its number so that the cause is not lost.
TEST(BhIPHostConnectTest, ConnectErrorCodesHaveTheirTexts) {
    struct Case {
        int code;
        const char* text;
    } cases[] = {
        {0, "Host not found."},          {ENETDOWN, "Network down."},       {ENETUNREACH, "Network unreachable."},
        {ETIMEDOUT, "Timeout occurred."}, {ECONNREFUSED, "Connection refused."}, {EHOSTUNREACH, "Host unreachable."},
        {EACCES, "Unknown error (13)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        BtExceptionHandler handler;
        BhIPHost::connectErrorText(c.code, handler);
        ASSERT_NE(nullptr, handler.top());
        EXPECT_TRUE(handler.top()->isError());
        EXPECT_STREQ(c.text, handler.top()->text().cStr());
    }
}

// Connecting a record that is already open must not leak its old socket. The new number has to
// differ from the first, which holds when the old descriptor is released after the new one exists;
// closed earlier, its number could be handed out again. The inode check then confirms that the old
// socket itself is gone.
TEST(BhIPHostConnectTest, ReconnectingARecordReleasesItsOldDescriptor) {
    HostPeer peer;
    peer.onConnection({}).onConnection({});
    peer.start();
    BhIPHost set;
    set.setHosts(peer.hostText().c_str(), 4000);
    BtExceptionHandler handler;
    ASSERT_TRUE(set.connectHost(set.hosts[0], handler));
    const int first = set.hosts[0].fd;
    const ino_t inode = inodeOf(first);
    ASSERT_TRUE(set.connectHost(set.hosts[0], handler));
    EXPECT_NE(first, set.hosts[0].fd);
    EXPECT_FALSE(stillOpen(first, inode));
    set.closeSockets();
    EXPECT_EQ(2, peer.finish());
}

} // namespace
