// logProgress: the time-stamped progress lines of the camera system's host sequences.
#include "camerasystem/ProgressLog.h"

#include <cstdio>
#include <iostream>

#include "toolkit/BtSystemClock.h"

// Builds a progress line from the local wall-clock time and a text, and writes it to the error
// stream in one piece.
std::string progressLine(const std::tm& localTime, int milliseconds, const char* text) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d.%03d: ", localTime.tm_hour, localTime.tm_min,
                  localTime.tm_sec, milliseconds);
    return std::string(stamp) + (text == nullptr ? "" : text) + "\n";
}

void logProgress(const char* text) {
    const BtWallTime now = BtWallClock();
    const std::time_t seconds = static_cast<std::time_t>(now.seconds);
    std::tm local = {};
    localtime_r(&seconds, &local);
    // Integer division cuts instead of rounding: 999999 microseconds give 999, where rounding
    // would give a fourth digit.
    std::cerr << progressLine(local, now.microseconds / 1000, text) << std::flush;
}
