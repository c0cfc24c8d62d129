// BtTiming: clock ticks and microsecond counts for measuring short stretches of time.
#include "toolkit/BtTiming.h"

#include <cstdint>
#include <iostream>
#include <sys/times.h>

#include "toolkit/BtSystemClock.h"

namespace {

constexpr uint32_t kMicrosecondsPerSecond = 1000000;
constexpr float kMicrosecondsPerSecondF = 1000000.0f;

} // namespace

long BtCpuTicks() {
    tms unused;
    return static_cast<long>(times(&unused));
}

int BtMicrosecondsSinceStart() {
    static bool started = false;
    static int64_t baseSeconds = 0;
    // The monotonic clock, so that a step of the machine's time does not count as time passed.
    const BtWallTime time = BtMonotonicClock();
    if (!started) {
        started = true;
        baseSeconds = time.seconds;
    }
    const uint32_t count = static_cast<uint32_t>(time.seconds - baseSeconds) * kMicrosecondsPerSecond +
                           static_cast<uint32_t>(time.microseconds);
    return static_cast<int>(count);
}

float BtElapsedSeconds(unsigned a, unsigned b) {
    return static_cast<float>(static_cast<uint32_t>(b - a)) / kMicrosecondsPerSecondF;
}

std::ostream& BtPrintElapsed(std::ostream& out, const char* name, unsigned a, unsigned b) {
    if (name == nullptr) {
        out.setstate(std::ios::badbit);
        return out;
    }
    return out << name << " time: " << BtElapsedSeconds(a, b) << "s\n";
}

void BtPrintElapsedToErr(const char* name, unsigned a, unsigned b) {
    // A bad state would silence the process's error stream for good.
    if (name != nullptr)
        BtPrintElapsed(std::cerr, name, a, b);
}
