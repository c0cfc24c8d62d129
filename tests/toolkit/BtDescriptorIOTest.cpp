// Tests of writing a whole buffer to a file descriptor: through a pipe that takes it in parts,
// across an interrupting signal, and on a descriptor that cannot be written.
#include "toolkit/BtDescriptorIO.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "tests/support/SocketTestSupport.h"

namespace {

struct Pipe {
    Pipe() { EXPECT_EQ(0, pipe(fds)); }
    ~Pipe() {
        close(fds[0]);
        close(fds[1]);
    }
    int fds[2] = {-1, -1};
};

int unreadBytes(int fd) {
    int n = 0;
    ioctl(fd, FIONREAD, &n);
    return n;
}

}  // namespace

TEST(BtDescriptorIOTest, AWriteLargerThanThePipeArrivesWholeAcrossAnInterruptingSignal) {
    sockettest::InterruptingSignal interrupting;
    Pipe pipe;
    const int capacity = fcntl(pipe.fds[1], F_GETPIPE_SZ);
    ASSERT_GT(capacity, 0);
    std::string bytes;
    for (int i = 0; i < 3 * capacity; ++i)
        bytes += static_cast<char>('a' + i % 26);
    const pthread_t writer = pthread_self();
    std::string received;
    std::thread reader([&] {
        // The writer is blocked once the pipe is full.
        const double deadline = sockettest::nowSeconds() + 5.0;
        while (unreadBytes(pipe.fds[0]) < capacity && sockettest::nowSeconds() < deadline) {
        }
        pthread_kill(writer, SIGUSR1);
        char piece[4096];
        while (received.size() < bytes.size()) {
            const ssize_t got = read(pipe.fds[0], piece, sizeof piece);
            if (got <= 0)
                break;
            received.append(piece, static_cast<size_t>(got));
        }
    });
    EXPECT_TRUE(BtWriteAll(pipe.fds[1], bytes.data(), bytes.size()));
    reader.join();
    EXPECT_EQ(1, sockettest::InterruptingSignal::count());
    EXPECT_TRUE(received == bytes) << received.size() << " of " << bytes.size() << " bytes";
}

TEST(BtDescriptorIOTest, NothingToWriteSucceedsAndADescriptorThatCannotBeWrittenFails) {
    Pipe pipe;
    EXPECT_TRUE(BtWriteAll(pipe.fds[1], "", 0));
    EXPECT_EQ(0, unreadBytes(pipe.fds[0]));
    EXPECT_FALSE(BtWriteAll(pipe.fds[0], "x", 1)) << "the read end";
    EXPECT_FALSE(BtWriteAll(-1, "x", 1));
}
