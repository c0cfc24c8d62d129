// BhArrivalDeadline: how long the rest of a message or frame may take once its first byte is in.
#include "hostclient/BhArrivalDeadline.h"

#include "toolkit/BtSystemClock.h"

namespace {

constexpr double kMicrosecondsPerSecond = 1000000.0;

// The clock is built on first use and then shared by the deadlines that were given none.
BtClockInterface& systemClock() {
    static BtSystemClock clock;
    return clock;
}

} // namespace

BhArrivalDeadline::BhArrivalDeadline(float seconds, BtClockInterface* clock)
    : limitSeconds(seconds), clock(clock != nullptr ? clock : &systemClock()) {}

void BhArrivalDeadline::start() {
    if (running)
        return;
    began = clock->now();
    running = true;
}

bool BhArrivalDeadline::passed() { return running && elapsed() >= static_cast<double>(limitSeconds); }

float BhArrivalDeadline::nextWait(float seconds) {
    if (!running)
        return seconds;
    const double left = static_cast<double>(limitSeconds) - elapsed();
    const double wait = left < static_cast<double>(seconds) ? left : static_cast<double>(seconds);
    // With a limit of 5 s, 4.5 s elapsed and seconds at 2, the result is 0.5. At 6 s elapsed the
    // time left is -1 and the result is 0.001, so only passed() tells the caller that the limit is
    // over.
    return wait < static_cast<double>(kShortestWaitSeconds) ? kShortestWaitSeconds : static_cast<float>(wait);
}

double BhArrivalDeadline::elapsed() {
    const BtWallTime now = clock->now();
    // The microsecond part may be negative: from 10 s 900000 to 12 s 100000 gives 2 - 0.8 = 1.2 s.
    return static_cast<double>(now.seconds - began.seconds) +
           static_cast<double>(now.microseconds - began.microseconds) / kMicrosecondsPerSecond;
}
