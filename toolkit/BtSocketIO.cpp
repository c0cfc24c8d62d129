// BtSocketIO: socket reads and writes with the layer's result conventions (>0 bytes, 0 nothing now,
// -1 end of stream or error) and the exact-count reads and writes behind the connection-error flag.
#include "toolkit/BtSocketIO.h"

#include "toolkit/BtOS.h"
#include "toolkit/BtSocketOptions.h"
#include "toolkit/BtSocketState.h"
#include "toolkit/BtSocketWait.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

// Control buffer of BtSocketRecvTimestamp: room for one SCM_TIMESTAMP message.
constexpr size_t kTimestampControlBytes = 32;
constexpr double kMicrosecondsPerSecond = 1000000.0;

bool wouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

// The caller returns the count as an int, so one recv must not bring more than INT_MAX bytes.
size_t clampToInt(size_t n) { return n > static_cast<size_t>(INT_MAX) ? static_cast<size_t>(INT_MAX) : n; }

double monotonicSeconds() {
    // The monotonic clock does not jump when the system time is set, so a deadline neither
    // stretches nor passes early.
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// A point on the monotonic clock some seconds after construction.
class Deadline {
public:
    explicit Deadline(double seconds) : end_(monotonicSeconds() + seconds) {}
    double remaining() const { return end_ - monotonicSeconds(); }

private:
    double end_;
};

// The guarded read of BtSocketReadAll: the read loop under an alarm of alarmSeconds.
int BtSocketReadAllWithAlarm(int fd, void* buffer, int n, int alarmSeconds) {
    struct sigaction saved;
    sigaction(SIGALRM, nullptr, &saved);
    // Starting from the current action carries its signal mask and remaining flags over.
    // SA_SIGINFO has to go because the handler is installed through sa_handler.
    struct sigaction guard = saved;
    guard.sa_handler = BtSocketOnReadAlarm;
    // Without SA_RESTART the alarm interrupts a blocked recv, which then fails with EINTR.
    guard.sa_flags &= ~(SA_RESTART | SA_SIGINFO);
    sigaction(SIGALRM, &guard, nullptr);
    alarm(static_cast<unsigned>(alarmSeconds));
    const int result = BtSocketReadLoop(fd, buffer, n, kBtSocketReadAllDeadlineSeconds);
    // The alarm is cancelled before the saved action returns; a late SIGALRM would otherwise meet
    // that action, which by default ends the process. The fired flag is cleared last, or the next
    // read loop would break at its first check.
    alarm(0);
    sigaction(SIGALRM, &saved, nullptr);
    BtSocketClearReadAlarmFired();
    return result;
}

int readBroken() {
    BtSocketNoteConnectionBroken();
    return -1;
}

// Waits until fd may take more bytes or the deadline passes; false when there is no point in trying
// again. An interrupted wait counts as a reason to try again, as an interrupted send does.
bool awaitWritable(int fd, const Deadline& deadline) {
    const double left = deadline.remaining();
    if (left <= 0)
        return false;
    // The remainder is split for the wait: 2.25 seconds become 2 seconds and 250000 microseconds.
    const double whole = std::floor(left);
    const int seconds = static_cast<int>(whole);
    const int microseconds = static_cast<int>((left - whole) * kMicrosecondsPerSecond);
    return BtSocketWaitWritableFor(fd, seconds, microseconds) >= 0 || errno == EINTR;
}

} // namespace

long BtSocketRecv(int fd, void* buffer, int n) {
    // A negative count would become a huge size_t in the cast below.
    if (n < 0) {
        errno = EINVAL;
        return -1;
    }
    return recv(fd, buffer, static_cast<size_t>(n), 0);
}

long socketRecv(int fd, void* buffer, size_t n) {
    const ssize_t result = recv(fd, buffer, n, 0);
    if (result > 0)
        return result;
    // recv reports the end of the stream as 0, but here 0 means nothing now, so the end becomes
    // -1, without an error report.
    if (result == 0)
        return -1;
    if (wouldBlock(errno) || errno == EINTR)
        return 0;
    BtSocketReportError(fd, "socketRecv");
    return -1;
}

int socketRecvWithTimeout(int fd, void* buffer, size_t n, float seconds) {
    const float saved = GetSocketTimeout(fd);
    SetSocketTimeout(fd, seconds);
    const ssize_t result = recv(fd, buffer, clampToInt(n), 0);
    // Kept before the time-out is put back, because that call may change errno.
    const int error = errno;
    SetSocketTimeout(fd, saved);
    if (result > 0)
        return static_cast<int>(result);
    if (result == 0 || wouldBlock(error))
        return -1;
    if (error == EINTR)
        return 0;
    // BtSocketReportError takes its text from errno, so recv's error goes back there first.
    errno = error;
    BtSocketReportError(fd, "socketRecvWithTimeout");
    return -1;
}

int BtSocketReadAll(int fd, void* buffer, int n) {
    int alarmSeconds = 0;
    // The alarm path replaces the process-wide SIGALRM action, so it is taken only when
    // BtSocketGetReadAlarm returns something other than 0.
    if (BtSocketGetReadAlarm(&alarmSeconds) == 0)
        return BtSocketReadLoop(fd, buffer, n, kBtSocketReadAllDeadlineSeconds);
    return BtSocketReadAllWithAlarm(fd, buffer, n, alarmSeconds);
}

// Collects bytes over several receives, for example 300 and then 700 for n = 1000. With n above 0,
// a short count comes only from the end of the stream; an error, a passed deadline or a fired
// alarm gives -1, even if some bytes are already in the buffer. The deadline is checked only when
// a receive finds no data, so it does not interrupt a recv that blocks.
int BtSocketReadLoop(int fd, void* buffer, int n, double deadlineSeconds) {
    BtSocketClearConnectionBroken();
    if (n <= 0)
        return 0;
    char* bytes = static_cast<char*>(buffer);
    const Deadline deadline(deadlineSeconds);
    int got = 0;
    for (;;) {
        ssize_t result = recv(fd, bytes + got, static_cast<size_t>(n - got), 0);
        if (result == 0) {
            // The stream ended before n bytes: as broken as any other short read.
            BtSocketNoteConnectionBroken();
            return got;
        }
        if (result < 0) {
            if (errno == EINTR) {
                if (BtSocketReadAlarmFired())
                    return readBroken();
                continue;
            }
            if (!wouldBlock(errno) || deadline.remaining() <= 0)
                return readBroken();
            BtSleepTicks(1);
            // The failed result becomes 0 so that the shared code below adds nothing to got, yet
            // still checks the alarm, which may have fired during the sleep.
            result = 0;
        }
        if (BtSocketReadAlarmFired())
            return readBroken();
        got += static_cast<int>(result);
        if (got == n)
            return n;
    }
}

int BtSocketReadAllWithTimeout(int fd, void* buffer, int n, int* timedOut, float seconds) {
    if (timedOut)
        *timedOut = 0;
    const float saved = GetSocketTimeout(fd);
    SetSocketTimeout(fd, seconds);
    BtSocketClearConnectionBroken();
    char* bytes = static_cast<char*>(buffer);
    int got = 0;
    bool failed = false;
    while (got < n) {
        // The time-out starts anew with each recv, so the whole read can last longer than seconds.
        const ssize_t result = recv(fd, bytes + got, static_cast<size_t>(n - got), 0);
        if (result > 0) {
            got += static_cast<int>(result);
            continue;
        }
        // An error of 0 stands for the end of the stream: it passes both checks below and marks
        // the connection broken, but does not count as a failure, so the result is got even when
        // that is 0.
        const int error = result < 0 ? errno : 0;
        if (error == EINTR)
            continue;
        // A time-out leaves the connection-error flag clear; the bytes read so far are returned
        // and the caller may go on reading.
        if (wouldBlock(error)) {
            if (timedOut)
                *timedOut = 1;
            break;
        }
        BtSocketNoteConnectionBroken();
        failed = error != 0;
        break;
    }
    SetSocketTimeout(fd, saved);
    return failed && got == 0 ? -1 : got;
}

long BtSocketSend(int fd, const void* data, size_t n) {
    const ssize_t result = send(fd, data, n, MSG_NOSIGNAL);
    if (result >= 0)
        return result;
    if (wouldBlock(errno) || errno == EINTR)
        return 0;
    fprintf(stderr, "send: %s\n", strerror(errno));
    return -1;
}

int BtSocketSendAll(int fd, const void* data, int n) {
    return BtSocketSendLoop(fd, data, n, kBtSocketSendAllDeadlineSeconds);
}

// For n = 1000, a send that takes 600 bytes is followed by a wait for room and a send of the other
// 400. If the deadline passes first, the result is 600, and an error at that point gives 600 too;
// -1 is left for an error before any byte. Each result short of a positive n marks the connection
// broken, since the peer may hold part of a message.
int BtSocketSendLoop(int fd, const void* data, int n, double deadlineSeconds) {
    BtSocketClearConnectionBroken();
    if (n <= 0)
        return 0;
    const char* bytes = static_cast<const char*>(data);
    const Deadline deadline(deadlineSeconds);
    int sent = 0;
    bool failed = false;
    while (sent < n) {
        const ssize_t result = send(fd, bytes + sent, static_cast<size_t>(n - sent), MSG_NOSIGNAL);
        if (result > 0) {
            sent += static_cast<int>(result);
            continue;
        }
        const int error = result < 0 ? errno : 0;
        if (error == EINTR)
            continue;
        // Only the rest of a message already begun is waited for: a socket that takes nothing at once
        // has left nothing half-written on the wire.
        if (wouldBlock(error) && sent > 0 && awaitWritable(fd, deadline))
            continue;
        failed = error != 0 && !wouldBlock(error);
        break;
    }
    if (sent == n)
        return n;
    BtSocketNoteConnectionBroken();
    return failed && sent == 0 ? -1 : sent;
}

int BtSocketRecvTimestamp(int fd, void* buffer, int n, double* arrival) {
    iovec data;
    data.iov_base = buffer;
    data.iov_len = n > 0 ? static_cast<size_t>(n) : 0;
    // The union gives the byte buffer the alignment that a cmsghdr needs.
    union {
        cmsghdr header;
        char bytes[kTimestampControlBytes];
    } control;
    msghdr message;
    memset(&message, 0, sizeof message);
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control.bytes;
    // recvmsg overwrites this length with the space it used; when no control message came,
    // CMSG_FIRSTHDR therefore gives null and the time stays -1.0.
    message.msg_controllen = sizeof control.bytes;
    const ssize_t result = recvmsg(fd, &message, 0);
    double when = -1.0;
    const cmsghdr* first = result >= 0 ? CMSG_FIRSTHDR(&message) : nullptr;
    if (first) {
        if (first->cmsg_level != SOL_SOCKET) {
            fputs("Unknown level\n", stderr);
        } else if (first->cmsg_type != SCM_TIMESTAMP) {
            fputs("Unknown type\n", stderr);
        } else if (first->cmsg_len != CMSG_LEN(sizeof(timeval))) {
            fprintf(stderr, "Unknown size: %lu, %lu\n", static_cast<unsigned long>(first->cmsg_len),
                    static_cast<unsigned long>(CMSG_LEN(sizeof(timeval))));
            fprintf(stderr, "sizeof time: %lu\n", static_cast<unsigned long>(sizeof(timeval)));
        } else {
            timeval stamp;
            // Copied out because CMSG_DATA does not promise the alignment of a timeval. A stamp of
            // 12 seconds and 500000 microseconds becomes 12.5.
            memcpy(&stamp, CMSG_DATA(first), sizeof stamp);
            when = static_cast<double>(stamp.tv_sec) + static_cast<double>(stamp.tv_usec) / kMicrosecondsPerSecond;
        }
    }
    if (arrival)
        *arrival = when;
    return static_cast<int>(result);
}
