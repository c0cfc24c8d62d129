// Tests of BhSystemSocket over loopback TCP connections and socketpairs.
#include "hostclient/BhSystemSocket.h"

#include "tests/support/SocketTestSupport.h"
#include "toolkit/BtSocketOptions.h"
#include "toolkit/BtSocketWait.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

using namespace sockettest;

namespace {

// Tests the socket object on live descriptors and, where it writes to standard error, compares the
// exact text. Reads return a count, 0 when a non-blocking socket has nothing now, and -1 for an
// end, a failure or a time-out, with the error flags separating these. Destroying the object never
// closes the descriptor, it only warns if the object still counts as open, so a test either calls
// close or sets fd to -1. Abort does close the descriptor but leaves the object open until close
// is called, and several tests give the freed number to another file to prove it is left alone.
const std::string kAborting = "Aborting socket\n";

// Whether text is "Socket ", an address in pointer notation and " is still open!\n".
bool isStillOpenWarning(const std::string& text) {
    const std::string head = "Socket 0x", tail = " is still open!\n";
    // The length is checked first so that the subtractions below cannot wrap around, and so that
    // at least one digit must stand between head and tail.
    if (text.size() <= head.size() + tail.size() || text.compare(0, head.size(), head) != 0 ||
        text.compare(text.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    const std::string digits = text.substr(head.size(), text.size() - head.size() - tail.size());
    return digits.find_first_not_of("0123456789abcdef") == std::string::npos;
}

bool hasNonBlockingFlag(int fd) { return (fcntl(fd, F_GETFL) & O_NONBLOCK) != 0; }

// Gives the number of a descriptor that was just closed to a new, unrelated descriptor.
ScopedFd reuseNumber(int number) {
    ScopedFd unrelated(open("/dev/null", O_RDONLY | O_CLOEXEC));
    // The system hands out the lowest free number, which may already be the wanted one. Otherwise
    // the descriptor is duplicated onto that number and the first copy is closed on return.
    if (unrelated.get() == number)
        return unrelated;
    ScopedFd fd(dup2(unrelated.get(), number));
    EXPECT_EQ(number, fd.get());
    return fd;
}

} // namespace

TEST(BhSystemSocketTest, OverNoDescriptorItIsClosedAndSilent) {
    testing::internal::CaptureStderr();
    {
        // With -1 there is nothing to close or ask, so the getters return plain defaults and the
        // destructor prints no warning.
        BhSystemSocket socket(-1);
        EXPECT_FALSE(socket.isOpen());
        EXPECT_FALSE(socket.isNonBlocking());
        EXPECT_EQ(0.0f, socket.recvTimeout());
    }
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
}

TEST(BhSystemSocketTest, ReadsAndWritesOneReceiveOrSendAtATime) {
    Connection connection = connectOverLoopback();
    boundReads(connection.server.get(), 2.0);
    // Releasing the descriptor leaves the socket object as its sole holder, which is why this test
    // ends with an explicit close.
    BhSystemSocket socket(connection.client.release());
    EXPECT_TRUE(socket.isOpen());
    EXPECT_FALSE(socket.readableNow());

    EXPECT_EQ(5, socket.write("hello", 5));
    EXPECT_EQ("hello", receiveBytes(connection.server.get(), 5));

    ASSERT_TRUE(sendBytes(connection.server.get(), "0123456789"));
    // Sending returns before the bytes are sure to have reached the other end. Without this wait
    // the check for readable data could run too early.
    ASSERT_EQ(1, BtSocketWaitReadableFor(socket.fd, 2, 0));
    EXPECT_TRUE(socket.readableNow());
    char buffer[16];
    EXPECT_EQ(4, socket.read(buffer, 4));
    EXPECT_EQ("0123", std::string(buffer, 4));
    // The buffer has room for 16 bytes but 6 are left of the 10. A read returns what is there and
    // does not wait to fill the buffer.
    EXPECT_EQ(6, socket.read(buffer, sizeof buffer));

    socket.setNonBlocking(true);
    EXPECT_TRUE(socket.isNonBlocking());
    EXPECT_TRUE(hasNonBlockingFlag(socket.fd));
    // In contrast to plain recv, 0 means "nothing yet" and is no error. The end of the stream has
    // to be reported differently, as -1 with the flag set.
    EXPECT_EQ(0, socket.read(buffer, sizeof buffer)) << "nothing now";
    EXPECT_FALSE(socket.readError);

    connection.server.reset();
    // An ended stream also counts as readable, so waiting here makes sure the close has arrived
    // before the read.
    ASSERT_EQ(1, BtSocketWaitReadableFor(socket.fd, 2, 0));
    EXPECT_EQ(-1, socket.read(buffer, sizeof buffer)) << "end of stream";
    EXPECT_TRUE(socket.readError);
    socket.close();
    EXPECT_FALSE(socket.isOpen());
}

TEST(BhSystemSocketTest, AddressesAndOptions) {
    LoopbackListener listener = listenOnLoopback();
    // This connection does not use the listener above, which serves the second half of the test as
    // a socket that has a local port but no peer.
    Connection connection = connectOverLoopback();
    BhSystemSocket client(connection.client.release());
    EXPECT_EQ("127.0.0.1", client.peerName());
    EXPECT_GT(client.localPort(), 0);
    EXPECT_EQ(0, client.setNoDelay());
    int noDelay = 0;
    socklen_t size = sizeof noDelay;
    getsockopt(client.fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, &size);
    EXPECT_NE(0, noDelay);
    client.close();

    BhSystemSocket listening(listener.fd.release());
    EXPECT_EQ(listener.port, listening.localPort());
    // A listening socket is not connected, so there is no peer address, and the name is empty.
    EXPECT_EQ("", listening.peerName());
    listening.close();
}

TEST(BhSystemSocketTest, BlockingModeIsTakenFromTheDescriptor) {
    Connection pair = makeSocketPair();
    // The flag is set before the object exists, so a constructor that assumed blocking mode would
    // report the wrong state.
    fcntl(pair.client.get(), F_SETFL, fcntl(pair.client.get(), F_GETFL) | O_NONBLOCK);
    BhSystemSocket socket(pair.client.get());
    EXPECT_TRUE(socket.isNonBlocking());
    socket.setNonBlocking(false);
    EXPECT_FALSE(socket.isNonBlocking());
    EXPECT_FALSE(hasNonBlockingFlag(pair.client.get()));
    // The pair still owns the descriptor. Clearing the number makes the object count as closed, so
    // its destructor does not warn.
    socket.fd = -1;
}

TEST(BhSystemSocketTest, ReadWithReceiveTimeoutEndsWithoutMarkingAReadError) {
    Connection pair = makeSocketPair();
    // The descriptor gets its own time-out of 3 seconds, clearly longer than the 0.1 set on the
    // object, so the elapsed time shows which of the two was used.
    BtSocketSetRecvTimeout(pair.client.get(), 3.0f);
    BhSystemSocket socket(pair.client.get());
    socket.setRecvTimeout(0.1f);
    EXPECT_FLOAT_EQ(0.1f, socket.recvTimeout());
    char buffer[4];
    const double start = nowSeconds();
    EXPECT_EQ(-1, socket.read(buffer, sizeof buffer));
    const double elapsed = nowSeconds() - start;
    EXPECT_GE(elapsed, 0.09);
    EXPECT_LT(elapsed, 1.0);
    // A time-out returns -1 like a real failure, but the flag stays clear. The socket remains
    // usable, as the later read of "ok" confirms.
    EXPECT_FALSE(socket.readError);
    // The object's time-out must leave no trace on the descriptor, which may be shared with code
    // that relies on its own setting.
    EXPECT_FLOAT_EQ(3.0f, BtSocketGetRecvTimeout(pair.client.get()));

    ASSERT_TRUE(sendBytes(pair.server.get(), "ok"));
    EXPECT_EQ(2, socket.read(buffer, sizeof buffer));
    socket.fd = -1;
}

TEST(BhSystemSocketTest, WriteToAClosedPeerMarksAWriteError) {
    Connection pair = makeSocketPair();
    pair.server.reset();
    BhSystemSocket socket(pair.client.get());
    testing::internal::CaptureStderr();
    // Writing to a closed peer would normally raise SIGPIPE and end the process. Here it has to
    // come back as an ordinary failure with a printed message.
    EXPECT_EQ(-1, socket.write("x", 1));
    EXPECT_EQ("send: Broken pipe\n", testing::internal::GetCapturedStderr());
    EXPECT_TRUE(socket.writeError);
    socket.fd = -1;
}

TEST(BhSystemSocketTest, AbortResetsTheConnectionAndLeavesTheDescriptorAlone) {
    Connection connection = connectOverLoopback();
    boundReads(connection.server.get(), 2.0);
    const int number = connection.client.get();
    BhSystemSocket socket(connection.client.release());
    testing::internal::CaptureStderr();
    socket.abort();
    EXPECT_EQ(kAborting, testing::internal::GetCapturedStderr());
    char byte;
    // An orderly close would make recv return 0. The reset shows up as a failure with ECONNRESET,
    // telling the peer that the connection was cut off.
    EXPECT_EQ(-1, recv(connection.server.get(), &byte, 1, 0));
    EXPECT_EQ(ECONNRESET, errno);

    // The number may belong to another descriptor by now; the aborted socket must not touch it.
    ScopedFd other = reuseNumber(number);
    const int flagsBefore = fcntl(other.get(), F_GETFL);
    EXPECT_TRUE(socket.isOpen());
    // Readable means that a read would not block. On an aborted socket the read fails at once, so
    // the answer is true.
    EXPECT_TRUE(socket.readableNow());
    EXPECT_EQ(-1, socket.read(&byte, 1));
    EXPECT_TRUE(socket.readError);
    EXPECT_EQ(-1, socket.write("x", 1));
    EXPECT_TRUE(socket.writeError);
    EXPECT_EQ(0, socket.localPort());
    EXPECT_EQ("", socket.peerName());
    EXPECT_EQ(-1, socket.setNoDelay());
    socket.setNonBlocking(true);
    // The mode is now remembered in the object alone. The flags of the unrelated file must not
    // change, as the next check shows.
    EXPECT_TRUE(socket.isNonBlocking());
    EXPECT_EQ(flagsBefore, fcntl(other.get(), F_GETFL));

    testing::internal::CaptureStderr();
    // After an abort, close only ends the object's open state. It prints nothing and makes no
    // system call on the old number.
    socket.close();
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    EXPECT_FALSE(socket.isOpen());
    EXPECT_TRUE(isOpenDescriptor(other.get())) << "close does not close the descriptor a second time";
}

TEST(BhSystemSocketTest, AbortedSocketDestroyedWithoutCloseWarns) {
    Connection connection = connectOverLoopback();
    const int number = connection.client.get();
    // Held by pointer so that destruction happens at a chosen moment, while standard error is
    // still being captured.
    auto socket = std::make_unique<BhSystemSocket>(connection.client.release());
    testing::internal::CaptureStderr();
    socket->abort();
    ScopedFd other = reuseNumber(number);
    // Repeating the abort prints its line again but must not close the number, which belongs to
    // another file by now.
    socket->abort();
    socket.reset();
    const std::string output = testing::internal::GetCapturedStderr();
    // Requiring position 0 means that the output starts with exactly the two abort lines; whatever
    // follows them has to be the warning from the destructor.
    EXPECT_EQ(0u, output.find(kAborting + kAborting)) << output;
    EXPECT_TRUE(isStillOpenWarning(output.substr(2 * kAborting.size()))) << output;
    EXPECT_TRUE(isOpenDescriptor(other.get())) << "a second abort does not close the number again";
}

TEST(BhSystemSocketTest, DestroyingAnOpenSocketWarnsButKeepsTheDescriptor) {
    Connection pair = makeSocketPair();
    testing::internal::CaptureStderr();
    { BhSystemSocket socket(pair.client.get()); }
    EXPECT_TRUE(isStillOpenWarning(testing::internal::GetCapturedStderr()));
    // The destructor warns without closing, so the pair can still close its descriptor itself and
    // no number is closed twice.
    EXPECT_TRUE(isOpenDescriptor(pair.client.get()));
}

TEST(BhSystemSocketTest, ABorrowedDescriptorStaysOpenAndUsable) {
    Connection connection = connectOverLoopback();
    boundReads(connection.client.get(), 2.0);
    testing::internal::CaptureStderr();
    {
        BhSystemSocket borrowed(connection.client.get());
        borrowed.setRecvTimeout(1.0f);
        EXPECT_EQ(3, borrowed.write("req", 3));
        // Hands the descriptor back before the scope ends. Leaving the number in place would print
        // the "still open" warning.
        borrowed.fd = -1;
    }
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    EXPECT_EQ("req", receiveBytes(connection.server.get(), 3));
    ASSERT_TRUE(sendBytes(connection.server.get(), "rep"));
    // The reply is received through the original holder, which shows that borrowing left the
    // connection working in both directions.
    EXPECT_EQ("rep", receiveBytes(connection.client.get(), 3));
}
