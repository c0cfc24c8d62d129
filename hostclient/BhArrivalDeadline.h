// BhArrivalDeadline: how long the rest of a message or frame may take once its first byte is in.
#pragma once

#include "toolkit/BtClockInterface.h"

/// A limit on the arrival of one whole message or frame, counted from its first byte. The reads of
/// that message share one: the first byte any of them receives starts it, and from then on every
/// receive waits at most for the time left, so a host that trickles its bytes fails the read as a
/// silent one does instead of holding its caller for as long as it likes. Before the first byte
/// the receives wait as their socket's own limit says.
class BhArrivalDeadline {
public:
    /// The shortest wait handed to a receive: a receive time-out of 0 would mean no limit at all.
    static constexpr float kShortestWaitSeconds = 0.001f;

    /// A limit of seconds, not started, on clock (the system clock, monotonic, when null; not owned).
    explicit BhArrivalDeadline(float seconds, BtClockInterface* clock = nullptr);

    /// Starts the limit now unless it has started already.
    void start();
    bool started() const { return running; }
    /// Started and the limit has passed.
    bool passed();
    /// How long the next receive may wait when its own limit is seconds: seconds before the start,
    /// afterwards the smaller of seconds and the time left, at least kShortestWaitSeconds.
    float nextWait(float seconds);
    /// The limit in seconds.
    float limit() const { return limitSeconds; }

private:
    double elapsed();

    float limitSeconds;
    BtClockInterface* clock;
    bool running = false;
    BtWallTime began = {0, 0};
};
