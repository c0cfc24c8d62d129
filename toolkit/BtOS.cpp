// BtOS: process-level services of the operating system behind the toolkit's own names.
#include "toolkit/BtOS.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace {

constexpr size_t kErrorTextBytes = 1024;
constexpr long kNanosecondsPerSecond = 1000000000L;

// strerror_r comes in an XSI form returning int and a GNU form returning the text to use.
[[maybe_unused]] const char* errorTextOf(int result, const char* buffer) { return result == 0 ? buffer : "Unknown error"; }
[[maybe_unused]] const char* errorTextOf(const char* result, const char*) { return result; }

} // namespace

const char* BtTempDir() { return "/var/tmp"; }

long BtClockTicksPerSecond() { return sysconf(_SC_CLK_TCK); }

void BtSleepTicks(int n) {
    const long ticksPerSecond = BtClockTicksPerSecond();
    if (n <= 0 || ticksPerSecond <= 0)
        return;
    timespec duration;
    duration.tv_sec = n / ticksPerSecond;
    duration.tv_nsec = (n % ticksPerSecond) * (kNanosecondsPerSecond / ticksPerSecond);
    nanosleep(&duration, nullptr);
}

int BtProcessorCount() { return static_cast<int>(sysconf(_SC_NPROCESSORS_CONF)); }

char* BtErrorText(int errorNumber) {
    char buffer[kErrorTextBytes];
    buffer[0] = '\0';
    return strdup(errorTextOf(strerror_r(errorNumber, buffer, sizeof buffer), buffer));
}
