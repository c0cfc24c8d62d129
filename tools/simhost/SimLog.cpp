// SimLog: the command and change log of the simulated hosts.
#include "tools/simhost/SimLog.h"

#include <cerrno>
#include <cstring>

SimLog::~SimLog() {
    if (file != nullptr)
        std::fclose(file);
}

bool SimLog::open(const std::string& path, std::string& error) {
    file = std::fopen(path.c_str(), "w");
    if (file == nullptr) {
        error = "cannot open log file " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

void SimLog::line(int port, const std::string& text) {
    if (file == nullptr)
        return;
    std::fprintf(file, "%d %s\n", port, text.c_str());
    std::fflush(file);
}

std::string SimLog::printable(const std::string& text) {
    // The cut counts bytes and comes before the replacement, which swaps one byte for one dot, so
    // the result never exceeds kMaxLoggedText.
    std::string out = text.substr(0, kMaxLoggedText);
    for (char& c : out) {
        // Where char is signed, bytes from 0x80 up are negative and fall under the first test;
        // where it is unsigned, the second test catches them.
        if (c < 0x20 || c > 0x7e)
            c = '.';
    }
    return out;
}
