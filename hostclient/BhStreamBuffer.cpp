// BhStreamBuffer: the bytes of a host's stream received ahead of their decoding, and the receive that fills it.
#include "hostclient/BhStreamBuffer.h"

#include <cstring>
#include <unistd.h>

#include "hostclient/BhDovraSocketIO.h"
#include "hostclient/BhStreamReceive.h"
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

void BhStreamBuffer::makeRoom(int needed) {
    // The held bytes move to the front when what is needed would not fit behind them, or when
    // little is left to receive into; they are few, as decoding keeps up with receiving.
    if (start > 0 && (bytes.size - start < needed || bytes.size - stop < kInitialBytes / 4)) {
        const int held = size();
        std::memmove(bytes.items, bytes.items + start, static_cast<size_t>(held));
        start = 0;
        stop = held;
    }
    if (bytes.size - start >= needed && stop < bytes.size)
        return;
    int room = bytes.size > 0 ? bytes.size : kInitialBytes;
    while (room - start < needed || room <= stop)
        room *= 2;
    bytes.setSize(room);
}

int BhStreamBuffer::receive(int fd, int needed, float seconds, BhArrivalDeadline* deadline) {
    BtSocketClearConnectionBroken();
    if (size() >= needed)
        return size();
    makeRoom(needed);
    while (size() < needed) {
        // Each receive asks for all the room holds, so bytes of later items come along.
        const int piece = BhStreamReceivePiece(fd, bytes.items + stop, bytes.size - stop, seconds, deadline);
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
        const int piece = BhDovraProtocol::readSocketPiece(socket, bytes.items + stop, needed - size(), deadline);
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
    const ssize_t result = ::read(fd, bytes.items + stop, static_cast<size_t>(needed - size()));
    if (result < 0)
        return -1;
    stop += static_cast<int>(result);
    return size();
}

void BhStreamBuffer::reset() {
    start = 0;
    stop = 0;
}
