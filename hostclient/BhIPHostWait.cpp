// BhIPHost::Impl::SocketWait and the select cycle of one waiter.
#include "hostclient/BhIPHostWait.h"

#include "toolkit/BtSelector.h"

namespace {

// Carries one socket wait through a select cycle. selectOnce lets the record register its
// descriptor and remaining time, blocks in the selector, then lets the record note readiness or
// expiry. The outcome stays in the record's flags, which also keep a finished part from being
// registered again until the record is made idle.
constexpr int kMicrosecondsPerSecond = 1000000;

} // namespace

void BhIPHost::Impl::SocketWait::makeIdle() { *this = SocketWait(); }

bool BhIPHost::Impl::SocketWait::hasDeadline() const {
    return deadline.seconds != kNoDeadline.seconds || deadline.microseconds != kNoDeadline.microseconds;
}

bool BhIPHost::Impl::SocketWait::isBefore(BtWallTime a, BtWallTime b) {
    return a.seconds < b.seconds || (a.seconds == b.seconds && a.microseconds < b.microseconds);
}

BtWallTime BhIPHost::Impl::SocketWait::deadlineAfter(BtWallTime now, int seconds) {
    BtWallTime deadline = {now.seconds + seconds, now.microseconds};
    if (deadline.microseconds > kMicrosecondsPerSecond - 1) {
        deadline.seconds += 1;
        deadline.microseconds -= kMicrosecondsPerSecond;
    }
    return deadline;
}

double BhIPHost::Impl::SocketWait::secondsLeft(BtWallTime now) const {
    return static_cast<double>(deadline.seconds - now.seconds) +
           static_cast<double>(deadline.microseconds - now.microseconds) / kMicrosecondsPerSecond;
}

void BhIPHost::Impl::SocketWait::preSelect(BtPreSelectInterface& pre, BtWallTime now) const {
    if (fd >= 0 && !ready) {
        if (direction == kWritable)
            pre.watchWrite(fd);
        else
            pre.watchRead(fd);
    }
    if (hasDeadline() && !timedOut) {
        if (isBefore(now, deadline)) {
            int64_t seconds = deadline.seconds - now.seconds;
            int microseconds = deadline.microseconds - now.microseconds;
            // Borrows a second when the microsecond difference is negative: from 5 s 900000 to 7 s
            // 100000 gives 2 and -800000, which becomes 1 and 200000.
            if (microseconds < 0) {
                seconds -= 1;
                microseconds += kMicrosecondsPerSecond;
            }
            pre.proposeTimeout(seconds, microseconds);
        } else {
            // A zero timeout keeps the select from blocking, so postSelect can mark the expiry in
            // this same cycle.
            pre.proposeTimeout(0, 0);
        }
    }
}

void BhIPHost::Impl::SocketWait::postSelect(BtPostSelectInterface& post, BtWallTime now, bool waitFailed) {
    const bool watching = fd >= 0 && !ready;
    if (watching && (direction == kWritable ? post.writable(fd) : post.readable(fd)))
        ready = true;
    // Checked independently of readiness, so one cycle can set both ready and timedOut.
    if (hasDeadline() && !timedOut && !isBefore(now, deadline))
        timedOut = true;
    // A select that fails would fail again at once: the wait ends as if its time had run out
    // instead of spinning until the deadline.
    if (waitFailed && !ready && !timedOut && (watching || hasDeadline()))
        timedOut = true;
}

void BhIPHost::selectOnce(BtSelector& selector, Impl::SocketWait& wait, BtClockInterface& clock) {
    selector.inSelectCycle = true;
    selector.reset();
    wait.preSelect(selector.preSelect(), clock.now());
    const bool waited = selector.wait();
    selector.inPostSelect = true;
    // The clock is read again because the wait may have taken time; the earlier reading could miss
    // a deadline that passed meanwhile.
    wait.postSelect(selector.postSelect(), clock.now(), !waited);
    selector.inPostSelect = false;
    selector.inSelectCycle = false;
}
