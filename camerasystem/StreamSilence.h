// StreamSilence: which host of a streaming connection has sent nothing for too long.
#pragma once

#include "toolkit/BtArray.h"
#include "toolkit/BtClockInterface.h"
#include "toolkit/BtDArray.h"

/// When each watched host of a stream was last heard from, and which one has been silent for the
/// limit. A host is heard when something waits on its connection; hosts that are not watched (one
/// without a connection, or one that is not asked to stream) are never silent. The times are of a
/// clock that never steps (the monotonic clock): a wall clock set forward would make a live host
/// silent, one set back would keep a silent host heard.
class StreamSilence {
public:
    /// Watches no host; a host is silent once it has not been heard for seconds.
    explicit StreamSilence(int seconds) : limitSeconds(seconds) {}

    /// The hosts whose flag is set are watched, each heard at now; the others are not.
    void restart(const BtArray<bool>& watched, const BtWallTime& now);
    /// The host (an index into the flags of the last restart) is heard at now; nothing for another.
    void heard(int host, const BtWallTime& now);
    /// The first watched host last heard the limit or more before now; -1 for none.
    int silentHost(const BtWallTime& now) const;
    int limit() const { return limitSeconds; }

private:
    int limitSeconds;
    BtDArray<bool> watchedHosts;
    BtDArray<BtWallTime> lastHeard;
};
