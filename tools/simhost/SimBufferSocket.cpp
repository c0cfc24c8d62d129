// SimBufferSocket: the socket the protocol code of the simulated host reads and writes: memory, never the network.
#include "tools/simhost/SimBufferSocket.h"

#include <cstring>

#include "toolkit/BtSocketOptions.h"

SimBufferSocket::SimBufferSocket(int fd, size_t limit) : fd(fd), limit(limit) {}

void SimBufferSocket::give(const std::string& bytes) {
    input = bytes;
    position = 0;
}

std::string SimBufferSocket::take() {
    // Swapping with a fresh string empties output, so no byte is handed over twice.
    std::string taken;
    taken.swap(output);
    return taken;
}

bool SimBufferSocket::readableNow() { return open && position < input.size(); }

int SimBufferSocket::read(void* buffer, size_t n) {
    if (!open || position >= input.size())
        return -1;
    // With 10 bytes given and 4 already read, asking for 8 copies the remaining 6.
    const size_t count = n < input.size() - position ? n : input.size() - position;
    std::memcpy(buffer, input.data() + position, count);
    position += count;
    return static_cast<int>(count);
}

int SimBufferSocket::write(const void* data, size_t n) {
    if (!open)
        return -1;
    // A write is taken whole or refused whole: with a limit of 100, 60 bytes held elsewhere and 30
    // in output, 10 more fit and 11 do not.
    if (heldElsewhere + output.size() + n > limit) {
        // Stays set after take() has emptied output, so the connection can test it later.
        overflow = true;
        return -1;
    }
    output.append(static_cast<const char*>(data), n);
    return static_cast<int>(n);
}

// Only marks the socket closed; the descriptor belongs to the connection, whose destructor closes
// it.
void SimBufferSocket::close() { open = false; }

void SimBufferSocket::abort() { open = false; }

bool SimBufferSocket::isOpen() { return open; }

int SimBufferSocket::setNoDelay() { return BtSocketSetNoDelay(fd, 1); }

void SimBufferSocket::setNonBlocking(bool on) { nonBlocking = on; }

bool SimBufferSocket::isNonBlocking() { return nonBlocking; }

std::string SimBufferSocket::peerName() {
    char buffer[kBtSocketAddressTextSize];
    return BtSocketPeerAddress(fd, buffer) != nullptr ? buffer : "";
}

int SimBufferSocket::localPort() { return BtSocketGetSockPort(fd); }
