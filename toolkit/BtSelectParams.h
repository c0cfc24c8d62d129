// BtSelectParams: the descriptor sets, count and earliest time-out of one select() cycle.
#pragma once

#include "toolkit/BtSelector.h"

#include <cstdint>
#include <sys/select.h>

/// The system's descriptor set of FD_SETSIZE (1024) descriptors.
struct SystemSelectSet {
    using Set = fd_set;
    static constexpr int kMaxDescriptors = FD_SETSIZE;

    static void clear(Set& set) { FD_ZERO(&set); }
    static void add(int fd, Set& set) { FD_SET(fd, &set); }
    static bool contains(int fd, const Set& set) { return FD_ISSET(fd, &set); }
};

/// The state of one cycle over descriptor sets of the kind SelectSet. Before the wait `count` is
/// the highest watched descriptor plus 1; the waiting selector leaves the ready descriptors in
/// the sets and their number in `count`. The time-out is relative to the moment of the wait.
template <class SelectSet>
class BtSelectParams final : public BtPreSelectInterface, public BtPostSelectInterface {
public:
    using Set = typename SelectSet::Set;

    /// Seconds of the unset time-out; with kUnsetMicroseconds it means "no time-out proposed".
    static constexpr int64_t kUnsetSeconds = INT64_MAX;
    static constexpr int kUnsetMicroseconds = 999999;

    int count;
    Set writeSet;
    Set readSet;
    /// Nothing adds to it; it is passed to the wait and emptied with the others.
    Set exceptionSet;
    int64_t timeoutSeconds;
    int timeoutMicroseconds;

    /// In the reset state.
    BtSelectParams() { reset(); }

    /// Empties the three sets; count 0; time-out unset.
    void reset() {
        clearSets();
        timeoutSeconds = kUnsetSeconds;
        timeoutMicroseconds = kUnsetMicroseconds;
    }

    /// Empties the three sets and sets count to 0, keeping the time-out.
    void clearSets() {
        count = 0;
        SelectSet::clear(writeSet);
        SelectSet::clear(readSet);
        SelectSet::clear(exceptionSet);
    }

    /// Whether fd can be kept in a set of this kind.
    static bool inRange(int fd) { return fd >= 0 && fd < SelectSet::kMaxDescriptors; }

    void watchWrite(int fd) override { watch(fd, writeSet); }
    void watchRead(int fd) override { watch(fd, readSet); }

    /// Earlier means fewer seconds (signed), or equal seconds and fewer microseconds (compared
    /// unsigned, so a negative microsecond count is never earlier). An equal proposal changes
    /// nothing.
    void proposeTimeout(int64_t seconds, int microseconds) override {
        if (seconds < timeoutSeconds ||
            (seconds == timeoutSeconds &&
             static_cast<unsigned>(microseconds) < static_cast<unsigned>(timeoutMicroseconds))) {
            timeoutSeconds = seconds;
            timeoutMicroseconds = microseconds;
        }
    }

    bool isWatchedForWrite(int fd) override { return inRange(fd) && SelectSet::contains(fd, writeSet); }
    bool isWatchedForRead(int fd) override { return inRange(fd) && SelectSet::contains(fd, readSet); }
    int nfds() override { return count; }

    bool writable(int fd) override { return isWatchedForWrite(fd); }
    bool readable(int fd) override { return isWatchedForRead(fd); }
    int readyCount() override { return count; }

private:
    void watch(int fd, Set& set) {
        if (!inRange(fd))
            return;
        SelectSet::add(fd, set);
        if (fd >= count)
            count = fd + 1;
    }
};
