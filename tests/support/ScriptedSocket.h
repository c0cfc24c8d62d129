// ScriptedSocket: an in-memory BhSocketInterface that hands out scripted input in chunks and records writes.
#pragma once

#include <string>
#include <vector>

#include "hostclient/BhSocketInterface.h"

namespace protocoltest {

/// Reads hand out the input in chunks whose sizes cycle through `chunks` (all at once when it is
/// empty); with `zeroBetweenChunks` every chunk is preceded by a read that returns 0 (nothing now).
/// Once the input is used up reads return -1. Writes append to `written`, at most `writeChunk` bytes
/// per call (0 for no limit); once `writeLimit` bytes have been written (-1 for none) writes fail.
class ScriptedSocket : public BhSocketInterface {
public:
    explicit ScriptedSocket(std::string input = std::string(), std::vector<int> chunks = std::vector<int>());

    bool readableNow() override;
    int read(void* buffer, size_t n) override;
    int write(const void* data, size_t n) override;
    void close() override;
    void abort() override;
    bool isOpen() override;
    int setNoDelay() override;
    void setNonBlocking(bool on) override;
    bool isNonBlocking() override;
    std::string peerName() override;
    int localPort() override;

    /// Bytes not yet read.
    size_t unread() const { return input.size() - position; }

    std::string input;
    std::vector<int> chunks;
    bool zeroBetweenChunks = false;
    /// What readableNow answers.
    bool readable = true;
    std::string written;
    int writeChunk = 0;
    long writeLimit = -1;
    int reads = 0;
    int aborts = 0;

private:
    size_t position = 0;
    size_t nextChunk = 0;
    bool zeroGiven = false;
    bool open = true;
};

}  // namespace protocoltest
