// BhStreamBuffer: the bytes of a host's stream received ahead of their decoding, and the receive that fills it.
#include "hostclient/BhStreamBuffer.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "hostclient/BhDovraSocketIO.h"
#include "hostclient/BhStreamReceive.h"
#include "toolkit/BtArray.h"
#include "toolkit/BtSocketState.h"

namespace {

int receiveBroken(int result) {
    BtSocketNoteConnectionBroken();
    return result;
}

} // namespace

void BhStreamBuffer::consume(int n) {
    if (n >= size()) {
        start = 0;
        stop = 0;
        return;
    }
    if (n > 0)
        start += n;
}

int BhStreamBuffer::take(void* out, int n) {
    const int count = n < size() ? n : size();
    if (count <= 0)
        return 0;
    std::memcpy(out, begin(), static_cast<size_t>(count));
    consume(count);
    return count;
}

BhStreamBuffer::~BhStreamBuffer() { std::free(room); }

void BhStreamBuffer::makeRoom(int needed) {
    const int held = size();
    if (roomBytes - start >= needed && stop < roomBytes) {
        // The held bytes move to the front when little is left to receive into; they are few, as
        // decoding keeps up with receiving.
        if (start > 0 && roomBytes - stop < kInitialBytes / 4) {
            std::memmove(room, room + start, static_cast<size_t>(held));
            start = 0;
            stop = held;
        }
        return;
    }
    int bytes = roomBytes > 0 ? roomBytes : kInitialBytes;
    while (bytes < needed)
        bytes = bytes <= INT_MAX / 2 ? bytes * 2 : needed;
    if (bytes == roomBytes) {
        // The room is large enough once the held bytes are at its front.
        std::memmove(room, room + start, static_cast<size_t>(held));
    } else {
        // A fresh block: only the held bytes are copied, and nothing else of it is touched.
        unsigned char* grown = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(bytes)));
        if (grown == nullptr)
            BtArrayAllocFailure(bytes, 1);
        if (held > 0)
            std::memcpy(grown, room + start, static_cast<size_t>(held));
        std::free(room);
        room = grown;
        roomBytes = bytes;
    }
    start = 0;
    stop = held;
}

int BhStreamBuffer::receive(int fd, int needed, float seconds, BhArrivalDeadline* deadline) {
    BtSocketClearConnectionBroken();
    if (size() >= needed)
        return size();
    makeRoom(needed);
    while (size() < needed) {
        // Each receive asks for all the room holds, so bytes of later items come along.
        const int piece = BhStreamReceivePiece(fd, room + stop, roomBytes - stop, seconds, deadline);
        if (piece <= 0)
            return receiveBroken(piece == 0 ? size() : -1);
        stop += piece;
    }
    return size();
}

int BhStreamBuffer::receiveFrom(BhSocketInterface& socket, int needed, BhArrivalDeadline* deadline) {
    if (size() >= needed)
        return size();
    makeRoom(needed);
    while (size() < needed) {
        const int piece = BhDovraProtocol::readSocketPiece(socket, room + stop, needed - size(), deadline);
        if (piece < 0)
            return -1;
        stop += piece;
    }
    return size();
}

int BhStreamBuffer::readOnce(int fd, int needed) {
    if (size() >= needed)
        return size();
    makeRoom(needed);
    const ssize_t result = ::read(fd, room + stop, static_cast<size_t>(needed - size()));
    if (result < 0)
        return -1;
    stop += static_cast<int>(result);
    return size();
}

void BhStreamBuffer::reset() {
    start = 0;
    stop = 0;
}
