// ScriptedSocket: an in-memory BhSocketInterface that hands out scripted input in chunks and records writes.
#include "tests/support/ScriptedSocket.h"

#include <algorithm>
#include <cstring>

namespace protocoltest {

// Plays a socket from memory: read serves the scripted input from a moving position and write
// collects bytes in a string. Public fields set how calls are cut up or made to fail, and two
// counters show how often the socket was read or aborted. An abort ends reading for good, while
// close changes only what isOpen answers.
ScriptedSocket::ScriptedSocket(std::string input, std::vector<int> chunks)
    : input(std::move(input)), chunks(std::move(chunks)) {}

bool ScriptedSocket::readableNow() { return readable; }

int ScriptedSocket::read(void* buffer, size_t n) {
    ++reads;
    if (position >= input.size() || aborts > 0)
        return -1;
    // Zeros and data alternate: one call returns 0 and sets the flag, the next clears it and
    // delivers a chunk.
    if (zeroBetweenChunks && !zeroGiven) {
        zeroGiven = true;
        return 0;
    }
    zeroGiven = false;
    size_t count = std::min(n, input.size() - position);
    if (!chunks.empty()) {
        // With chunks {3, 5} and 10 bytes of input, large reads return 3, 5 and then the remaining
        // 2.
        count = std::min(count, static_cast<size_t>(chunks[nextChunk % chunks.size()]));
        ++nextChunk;
    }
    std::memcpy(buffer, input.data() + position, count);
    position += count;
    return static_cast<int>(count);
}

int ScriptedSocket::write(const void* data, size_t n) {
    if (writeLimit >= 0 && static_cast<long>(written.size()) >= writeLimit)
        return -1;
    size_t count = n;
    if (writeChunk > 0)
        count = std::min(count, static_cast<size_t>(writeChunk));
    // With writeLimit 10 and 8 bytes already written, a write of 5 takes 2 and the next returns
    // -1.
    if (writeLimit >= 0)
        count = std::min(count, static_cast<size_t>(writeLimit - static_cast<long>(written.size())));
    written.append(static_cast<const char*>(data), count);
    return static_cast<int>(count);
}

void ScriptedSocket::close() { open = false; }

void ScriptedSocket::abort() { ++aborts; }

bool ScriptedSocket::isOpen() { return open; }

int ScriptedSocket::setNoDelay() { return 0; }

void ScriptedSocket::setNonBlocking(bool) {}

bool ScriptedSocket::isNonBlocking() { return false; }

std::string ScriptedSocket::peerName() { return "127.0.0.1"; }

int ScriptedSocket::localPort() { return 0; }

}  // namespace protocoltest
