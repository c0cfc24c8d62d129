// SimLog: the file in which the simulated hosts note every command they receive and every change they make.
#pragma once

#include <cstdio>
#include <string>

/// One line per entry, "<port> <text>", written through at once so that a reader sees each line
/// as soon as the host has acted. Without a file nothing is written.
class SimLog {
public:
    SimLog() = default;
    ~SimLog();
    SimLog(const SimLog&) = delete;
    SimLog& operator=(const SimLog&) = delete;

    /// Creates or empties the file; false with the reason in error when it cannot be opened.
    bool open(const std::string& path, std::string& error);
    void line(int port, const std::string& text);

    /// At most this many characters of a text a client sent go into a line.
    static constexpr size_t kMaxLoggedText = 400;
    /// The text with every byte outside printable ASCII as '.', cut to kMaxLoggedText.
    static std::string printable(const std::string& text);

private:
    std::FILE* file = nullptr;
};
