// BtSystemClock: the system's wall and monotonic clocks; the monotonic one behind BtClockInterface.
#pragma once

#include "toolkit/BtClockInterface.h"

/// The wall-clock time of gettimeofday: what the operator reads (time stamps, log lines). It
/// steps when the machine's time is set, so it never measures an interval.
BtWallTime BtWallClock();

/// The time of the monotonic clock (CLOCK_MONOTONIC) since an arbitrary moment: it never steps,
/// whatever the wall clock does.
BtWallTime BtMonotonicClock();

/// The clock the system passes to code that measures intervals: now is BtMonotonicClock.
class BtSystemClock final : public BtClockInterface {
public:
    BtWallTime now() override;
};
