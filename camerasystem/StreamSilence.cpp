// StreamSilence: which host of a streaming connection has sent nothing for too long.
#include "camerasystem/StreamSilence.h"

namespace {

// Keeps a last-heard time per host, started by restart and moved on by heard, and compares it with
// a caller's time in whole microseconds.
constexpr int64_t kMicrosecondsPerSecond = 1000000;

int64_t microseconds(const BtWallTime& t) { return t.seconds * kMicrosecondsPerSecond + t.microseconds; }

}  // namespace

void StreamSilence::restart(const BtArray<bool>& watched, const BtWallTime& now) {
    watchedHosts.setSize(watched.size);
    lastHeard.setSize(watched.size);
    for (int i = 0; i < watched.size; ++i) {
        watchedHosts[i] = watched[i];
        lastHeard[i] = now;
    }
}

void StreamSilence::heard(int host, const BtWallTime& now) {
    if (host >= 0 && host < lastHeard.size)
        lastHeard[host] = now;
}

int StreamSilence::silentHost(const BtWallTime& now) const {
    for (int i = 0; i < lastHeard.size; ++i) {
        // A silence of exactly the limit counts: with 5 seconds, a host last heard at 10.2 is
        // silent from 15.2 on.
        if (watchedHosts[i] && microseconds(now) - microseconds(lastHeard[i]) >= limitSeconds * kMicrosecondsPerSecond)
            return i;
    }
    return -1;
}
