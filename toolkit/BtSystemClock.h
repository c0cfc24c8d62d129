// BtSystemClock: the system's wall clock, also behind BtClockInterface.
#pragma once

#include "toolkit/BtClockInterface.h"

/// The wall-clock time of gettimeofday.
BtWallTime BtWallClock();

/// The clock the system passes to code with deadlines: now is BtWallClock.
class BtSystemClock final : public BtClockInterface {
public:
    BtWallTime now() override;
};
