// BtSystemClock: the system's wall clock, also behind BtClockInterface.
#include "toolkit/BtSystemClock.h"

#include <sys/time.h>

BtWallTime BtWallClock() {
    timeval time;
    gettimeofday(&time, nullptr);
    return {static_cast<int64_t>(time.tv_sec), static_cast<int>(time.tv_usec)};
}

BtWallTime BtSystemClock::now() { return BtWallClock(); }
