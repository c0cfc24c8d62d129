// BtSystemClock: the system's wall and monotonic clocks; the monotonic one behind BtClockInterface.
#include "toolkit/BtSystemClock.h"

#include <ctime>
#include <sys/time.h>

namespace {

constexpr long kNanosecondsPerMicrosecond = 1000;

} // namespace

BtWallTime BtWallClock() {
    timeval time;
    gettimeofday(&time, nullptr);
    return {static_cast<int64_t>(time.tv_sec), static_cast<int>(time.tv_usec)};
}

BtWallTime BtMonotonicClock() {
    timespec time;
    clock_gettime(CLOCK_MONOTONIC, &time);
    return {static_cast<int64_t>(time.tv_sec), static_cast<int>(time.tv_nsec / kNanosecondsPerMicrosecond)};
}

BtWallTime BtSystemClock::now() { return BtMonotonicClock(); }
