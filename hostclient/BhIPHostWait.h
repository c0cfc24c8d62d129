// BhIPHost::Impl::SocketWait: the wait record a coroutine shares with the select cycle.
#pragma once

#include <cstdint>

#include "hostclient/BhIPHost.h"
#include "toolkit/BtClockInterface.h"

/// One descriptor, one direction and one absolute deadline. A coroutine registers what it waits
/// for; the select cycle (BhIPHost::selectOnce) sets ready and timedOut; the coroutine takes the
/// outcome and puts the record back to idle, so one record serves a sequence of waits.
struct BhIPHost::Impl::SocketWait {
    /// direction value that waits until the descriptor is writable; any other waits until readable.
    static constexpr int kWritable = 1;
    static constexpr int kReadable = 0;
    /// Every wait of connecting and initialising ends this many seconds after it starts.
    static constexpr int kDeadlineSeconds = 10;
    /// The deadline of a record without one.
    static constexpr BtWallTime kNoDeadline = {INT64_MAX, 999999};

    /// Set by the select cycle when the descriptor became ready.
    bool ready = false;
    /// The descriptor waited on; -1 = none.
    int fd = -1;
    int direction = kWritable;
    /// Set by the select cycle when the deadline has passed.
    bool timedOut = false;
    /// Absolute time on the wait's clock; kNoDeadline = none.
    BtWallTime deadline = kNoDeadline;

    /// Back to {false, -1, kWritable, false, kNoDeadline}.
    void makeIdle();
    /// Whether deadline is not kNoDeadline.
    bool hasDeadline() const;
    /// Whether time a lies before time b (earlier seconds, or equal seconds and fewer microseconds).
    static bool isBefore(BtWallTime a, BtWallTime b);
    /// {now seconds + seconds, now microseconds}, one second carried when the clock's microseconds
    /// are above 999999.
    static BtWallTime deadlineAfter(BtWallTime now, int seconds);
    /// The seconds from now to the deadline; 0 or less once it has passed.
    double secondsLeft(BtWallTime now) const;

    /// Steps 2 to 4 of a select cycle at time now: registers the descriptor (unless ready) and
    /// proposes the time left to the deadline (unless timed out), {0, 0} once it has passed.
    void preSelect(BtPreSelectInterface& pre, BtWallTime now) const;
    /// Steps 6 to 8 at time now: ready when the descriptor became ready in its direction; timedOut
    /// when the deadline is not after now, or when the wait failed while something was registered.
    void postSelect(BtPostSelectInterface& post, BtWallTime now, bool waitFailed);
};
