// SteppedClocks: the wall and monotonic clocks of a test program, stepped and moved on by the test.
#include "tests/wallclock/SteppedClocks.h"

#include <atomic>
#include <cstdint>
#include <ctime>

#include <sys/syscall.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

constexpr int64_t kNanosecondsPerSecond = 1000000000;

std::atomic<int64_t> wallStepNanoseconds{0};
std::atomic<int64_t> passedNanoseconds{0};

int64_t nanoseconds(double seconds) { return static_cast<int64_t>(seconds * kNanosecondsPerSecond); }

bool isWallClock(clockid_t id) { return id == CLOCK_REALTIME || id == CLOCK_REALTIME_COARSE; }

// The clocks that run with time passing; the processor-time clocks do not.
bool runsWithTime(clockid_t id) {
    return isWallClock(id) || id == CLOCK_MONOTONIC || id == CLOCK_MONOTONIC_RAW || id == CLOCK_MONOTONIC_COARSE ||
           id == CLOCK_BOOTTIME;
}

}  // namespace

namespace clocktest {

void StepWallClock(double seconds) { wallStepNanoseconds += nanoseconds(seconds); }

void PassTime(double seconds) { passedNanoseconds += nanoseconds(seconds); }

void ResetWallClock() { wallStepNanoseconds = 0; }

}  // namespace clocktest

// The process's own clock functions, in place of the C library's: the system's clocks, read by
// the system call itself, moved as the test asked.
extern "C" int clock_gettime(clockid_t id, timespec* time) noexcept {
    const int result = static_cast<int>(syscall(SYS_clock_gettime, id, time));
    if (result != 0 || !runsWithTime(id))
        return result;
    const int64_t moved = passedNanoseconds + (isWallClock(id) ? wallStepNanoseconds.load() : 0);
    const int64_t total = int64_t(time->tv_sec) * kNanosecondsPerSecond + time->tv_nsec + moved;
    time->tv_sec = static_cast<time_t>(total / kNanosecondsPerSecond);
    time->tv_nsec = static_cast<long>(total % kNanosecondsPerSecond);
    return 0;
}

extern "C" int gettimeofday(timeval* value, void* zone) noexcept {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    value->tv_sec = now.tv_sec;
    value->tv_usec = static_cast<suseconds_t>(now.tv_nsec / 1000);
    if (zone != nullptr) {
        struct timezone* z = static_cast<struct timezone*>(zone);
        z->tz_minuteswest = 0;
        z->tz_dsttime = 0;
    }
    return 0;
}

extern "C" time_t time(time_t* out) noexcept {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    if (out != nullptr)
        *out = now.tv_sec;
    return now.tv_sec;
}
