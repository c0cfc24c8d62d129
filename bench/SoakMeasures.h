// SoakMeasures: the clock and the memory reading of the soak programs.
#pragma once

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

/// Seconds of the monotonic clock.
inline double soakSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

/// The resident memory in kB (VmRSS) of this process, or of the process whose status file is
/// given; -1 when it cannot be read.
inline long soakResidentKb(const std::string& statusFile = "/proc/self/status") {
    std::ifstream status(statusFile);
    for (std::string line; std::getline(status, line);) {
        if (line.compare(0, 6, "VmRSS:") == 0)
            return std::atol(line.c_str() + 6);
    }
    return -1;
}
