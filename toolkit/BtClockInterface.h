// BtClockInterface: the wall clock as seen by code that computes deadlines.
#pragma once

#include <cstdint>

/// A wall-clock time since the epoch: whole seconds and microseconds 0..999999.
struct BtWallTime {
    int64_t seconds;
    int microseconds;
};

/// The source of the wall-clock time. Code with deadlines takes one instead of reading the
/// system clock, so another clock can stand in. Clocks are members or locals, never deleted
/// through this base.
class BtClockInterface {
public:
    /// The wall-clock time now.
    virtual BtWallTime now() = 0;

protected:
    ~BtClockInterface() = default;
};
