// HostFloodWatch: which hosts of a scan stream send more frames than the ticks take in.
#include "camerasystem/HostFloodWatch.h"

// Counts, host by host, the ticks that left input behind or dropped many frames, and turns a full
// window of them into at most one warning. noteTick does the counting and, on the last tick of a
// window, the judging; restart and skipTick only set the state it starts from. A window counter of
// 0 means that the per-host counts are stale, and the next noteTick clears them before use. Once a
// warning is out, noteTick returns at once until restart is called for a new stream.
void HostFloodWatch::restart() {
    windowTicks = 0;
    reported = false;
}

void HostFloodWatch::skipTick() { windowTicks = 0; }

void HostFloodWatch::noteTick(const BtArray<HostTick>& hosts, BtExceptionHandler& status) {
    if (reported)
        return;
    // The counts are indexed like hosts, so they must have its size before the loops below; the
    // zeroed counter makes the next block clear them.
    if (ticksBehind.size != hosts.size) {
        ticksBehind.resize(hosts.size);
        ticksOutOfTime.resize(hosts.size);
        windowTicks = 0;
    }
    if (windowTicks == 0) {
        for (int h = 0; h < hosts.size; ++h) {
            ticksBehind[h] = 0;
            ticksOutOfTime[h] = 0;
        }
    }
    for (int h = 0; h < hosts.size; ++h) {
        const HostTick& tick = hosts[h];
        if (!tick.watched)
            continue;
        // A tick counts once for a host even when both conditions hold, so a count cannot exceed
        // kWindowTicks.
        if (tick.inputLeft || tick.dropped >= kFloodFramesPerTick)
            ++ticksBehind[h];
        if (tick.outOfTime)
            ++ticksOutOfTime[h];
    }
    if (++windowTicks < kWindowTicks)
        return;
    windowTicks = 0;
    // A host at the frame rate seldom has input left after a tick, nor a pile of frames to drop.
    BtStr behind("");
    BtStr passedOver("");
    int behindCount = 0;
    int passedOverCount = 0;
    for (int h = 0; h < hosts.size; ++h) {
        // Strictly more than half: 50 of 100 ticks give 100 <= 100 and the host is skipped, 51
        // name it.
        if (ticksBehind[h] * 2 <= kWindowTicks)
            continue;
        const bool fallsBehind = ticksOutOfTime[h] * 2 > kWindowTicks;
        BtStr& names = fallsBehind ? behind : passedOver;
        int& count = fallsBehind ? behindCount : passedOverCount;
        names = names + (count > 0 ? ", " : "") + hosts[h].name.printable();
        ++count;
    }
    // With nobody named, reported stays false and the next tick opens a fresh window.
    if (behindCount + passedOverCount == 0)
        return;
    reported = true;
    BtStr text("");
    if (passedOverCount > 0) {
        text = passedOverCount == 1
                   ? "Host " + passedOver + " sends more frames than a camera makes: the extra frames are passed over."
                   : "Hosts " + passedOver + " send more frames than a camera makes: the extra frames are passed over.";
    }
    if (behindCount > 0) {
        text = text + (passedOverCount > 0 ? "\n" : "") +
               (behindCount == 1 ? "Host " + behind + " sends frames faster than they can be read: the picture falls behind."
                                 : "Hosts " + behind + " send frames faster than they can be read: the picture falls behind.");
    }
    status.addWarning(text);
}
