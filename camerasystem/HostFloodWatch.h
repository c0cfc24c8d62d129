// HostFloodWatch: which hosts of a scan stream send more frames than the ticks take in, and
// whether the picture falls behind them or their extra frames are only passed over.
#pragma once

#include "toolkit/BtArray.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtStr.h"

/// Watches the hosts over windows of kWindowTicks scan ticks that count. A host is named when, in
/// more than half of a window, it still had input after the tick or had kFloodFramesPerTick of
/// its frames dropped in it: once per stream, in one warning for every host named at the end of
/// that window. A named host whose catch-up ran out of reading time before its newest frame in
/// more than half of the window makes the picture fall behind; for the others the picture stays
/// current, their extra frames passed over.
class HostFloodWatch {
public:
    static constexpr int kWindowTicks = 100;
    /// Far more frames than a host at any studio rate sends between two ticks, even after the
    /// program was busy for a second.
    static constexpr int kFloodFramesPerTick = 100;

    /// What one tick read of one host.
    struct HostTick {
        BtStr name;
        /// A host that is not asked to stream (a placeholder, a disabled host) never counts.
        bool watched = false;
        bool inputLeft = false;
        long dropped = 0;
        bool outOfTime = false;
    };

    /// A new stream: no host is reported yet, and the window starts again.
    void restart();
    /// A tick that does not count (held up by a late host, or in an auto-mask run): the window
    /// starts again.
    void skipTick();
    /// Counts a tick of the hosts given (the same hosts every tick; others start the window
    /// again). At the end of a window, the hosts named go on status as one warning, the hosts
    /// the picture falls behind and those passed over each in a sentence of their own.
    void noteTick(const BtArray<HostTick>& hosts, BtExceptionHandler& status);

private:
    // The ticks of the window so far and, per host, how many left it behind and how many ran
    // its catch-up out of time.
    int windowTicks = 0;
    BtDArray<int> ticksBehind;
    BtDArray<int> ticksOutOfTime;
    bool reported = false;
};
