// BtClockInterface: the clock as seen by code that measures intervals (deadlines, silences).
#pragma once

#include <cstdint>

/// A time on one clock: whole seconds and microseconds 0..999999, counted from that clock's own
/// start (the epoch for the wall clock, an arbitrary moment for the monotonic clock). Only times
/// of the same clock are compared.
struct BtWallTime {
    int64_t seconds;
    int microseconds;
};

/// The source of the time. Code with deadlines takes one instead of reading the system clock, so
/// another clock can stand in. Clocks are members or locals, never deleted through this base.
class BtClockInterface {
public:
    /// The time now.
    virtual BtWallTime now() = 0;

protected:
    ~BtClockInterface() = default;
};
