// SimBufferSocket: the socket the protocol code of the simulated host reads and writes: memory, never the network.
#pragma once

#include <string>

#include "hostclient/BhSocketInterface.h"

/// Reads come from the bytes handed in with give(), writes go to a buffer that the connection
/// takes with take(); nothing ever waits. The connection hands in complete commands only, so a
/// read that finds nothing is a fault of the caller and fails. Writes fail once the bytes held
/// would exceed the limit, so a client that does not read cannot make the host hold more.
class SimBufferSocket : public BhSocketInterface {
public:
    /// fd: the connection's descriptor, asked only for its addresses and its no-delay option.
    SimBufferSocket(int fd, size_t limit);

    /// The bytes of the next command; what was left unread of the last one is dropped.
    void give(const std::string& bytes);
    /// The bytes written since the last call.
    std::string take();
    /// Bytes held elsewhere that count against the limit.
    void setHeldElsewhere(size_t bytes) { heldElsewhere = bytes; }
    /// True once a write was refused for the limit.
    bool overflowed() const { return overflow; }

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

private:
    int fd;
    size_t limit;
    std::string input;
    size_t position = 0;
    std::string output;
    size_t heldElsewhere = 0;
    bool open = true;
    bool overflow = false;
    bool nonBlocking = true;
};
