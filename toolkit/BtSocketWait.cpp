// BtSocketWait: select()-based waits for readable, writable or exceptional socket descriptors.
#include "toolkit/BtSocketWait.h"

#include <cerrno>
#include <cstdio>
#include <sys/select.h>

namespace {

constexpr int kMicrosecondsPerSecond = 1000000;

// FD_SET on a number outside this range would touch memory beyond the fd_set, so descriptors are
// checked here first.
bool fitsDescriptorSet(int fd) { return fd >= 0 && fd < FD_SETSIZE; }

// A select time-out with microseconds in 0..999999; null (no limit) when seconds is below 0.
timeval* toTimeout(timeval& record, int seconds, int microseconds) {
    if (seconds < 0)
        return nullptr;
    if (microseconds < 0)
        microseconds = 0;
    // Whole seconds are carried out of the microseconds: 1 second and 2500000 microseconds become
    // tv_sec 3 and tv_usec 500000.
    record.tv_sec = static_cast<time_t>(seconds) + microseconds / kMicrosecondsPerSecond;
    record.tv_usec = microseconds % kMicrosecondsPerSecond;
    // The result points at the caller's record, which must therefore outlive the select call.
    return &record;
}

void markAllReady(int ready[], int count) {
    if (!ready)
        return;
    for (int i = 0; i < count; ++i)
        ready[i] = 1;
}

enum class Watch { Write, Exception };

// One select over fd alone in the set of the watched condition.
int selectOne(int fd, Watch watch, int seconds, int microseconds) {
    if (!fitsDescriptorSet(fd)) {
        errno = EBADF;
        return -1;
    }
    fd_set set;
    FD_ZERO(&set);
    FD_SET(fd, &set);
    timeval record;
    timeval* timeout = toTimeout(record, seconds, microseconds);
    // The set holds fd alone, so the result is 1 when the condition holds, 0 at the time-out and
    // -1 on a failure, EINTR included.
    return watch == Watch::Write ? select(fd + 1, nullptr, &set, nullptr, timeout)
                                 : select(fd + 1, nullptr, nullptr, &set, timeout);
}

} // namespace

int BtSocketWaitReadable(const int fds[], int ready[], int count, int seconds, int microseconds) {
    if (count < 0)
        count = 0;
    for (int i = 0; i < count; ++i) {
        if (!fitsDescriptorSet(fds[i])) {
            markAllReady(ready, count);
            errno = EBADF;
            return -1;
        }
    }
    timeval record;
    // Made once, outside the loop: on Linux select writes the time left into the record, so a
    // repeat after a signal does not start the full wait again.
    timeval* timeout = toTimeout(record, seconds, microseconds);
    fd_set set;
    int result;
    for (;;) {
        // select overwrites the set, and after a failure its content is unspecified, so it is
        // rebuilt for each round.
        FD_ZERO(&set);
        int highest = -1;
        for (int i = 0; i < count; ++i) {
            FD_SET(fds[i], &set);
            if (fds[i] > highest)
                highest = fds[i];
        }
        // With no descriptors highest stays -1 and the first argument becomes 0, which makes
        // select a plain sleep.
        result = select(highest + 1, &set, nullptr, nullptr, timeout);
        if (result >= 0)
            break;
        if (errno == EBADF) {
            markAllReady(ready, count);
            return -1;
        }
        if (errno != EINTR)
            perror("select");
    }
    if (ready) {
        for (int i = 0; i < count; ++i)
            ready[i] = FD_ISSET(fds[i], &set) ? 1 : 0;
    }
    return result;
}

int BtSocketWaitAnyReadable(const int fds[], int count, int seconds, int microseconds) {
    return BtSocketWaitReadable(fds, nullptr, count, seconds, microseconds);
}

int BtSocketWaitReadableFor(int fd, int seconds, int microseconds) {
    // The address of the parameter serves as an array of one entry.
    return BtSocketWaitReadable(&fd, nullptr, 1, seconds, microseconds);
}

int BtSocketIsReadable(int fd) { return BtSocketWaitReadableFor(fd, 0, 0); }

int BtSocketWaitWritableFor(int fd, int seconds, int microseconds) {
    return selectOne(fd, Watch::Write, seconds, microseconds);
}

int BtSocketIsWritable(int fd) { return BtSocketWaitWritableFor(fd, 0, 0); }

int BtSocketHasException(int fd) { return selectOne(fd, Watch::Exception, 0, 0); }
