// BhStreamLookahead: exact reads of a host's realtime stream through a window of bytes looked at before they are taken.
#include "hostclient/BhStreamLookahead.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <sys/socket.h>

#include "hostclient/BhStreamReceive.h"
#include "toolkit/BtSocketState.h"
#include "toolkit/BtSocketWait.h"

namespace {

int readBroken(int result) {
    BtSocketNoteConnectionBroken();
    return result;
}

} // namespace

int BhStreamLookahead::read(int fd, void* buffer, int n, float seconds, BhArrivalDeadline* deadline) {
    BtSocketClearConnectionBroken();
    if (n <= 0)
        return 0;
    unsigned char* bytes = static_cast<unsigned char*>(buffer);
    int got = 0;
    while (got < n) {
        if (used < peeked) {
            const int piece = n - got < peeked - used ? n - got : peeked - used;
            std::memcpy(bytes + got, window.items + used, static_cast<size_t>(piece));
            used += piece;
            got += piece;
            continue;
        }
        if (!take(fd))
            return readBroken(-1);
        if (n - got >= kWindowBytes) {
            const int rest = BhStreamReceive(fd, bytes + got, n - got, seconds, deadline);
            return rest < 0 ? -1 : got + rest;
        }
        const int looked = peek(fd, seconds, deadline);
        if (looked <= 0)
            return readBroken(looked == 0 ? got : -1);
    }
    return n;
}

bool BhStreamLookahead::take(int fd) {
    // The bytes are known to be there; TCP drops them without copying, other sockets copy them into
    // the window, whose contents are done with.
    while (used > 0) {
        const ssize_t result = recv(fd, window.items, static_cast<size_t>(used), MSG_TRUNC | MSG_DONTWAIT);
        if (result < 0 && errno == EINTR)
            continue;
        if (result <= 0) {
            reset();
            return false;
        }
        used -= static_cast<int>(result);
    }
    peeked = 0;
    return true;
}

void BhStreamLookahead::reset() {
    peeked = 0;
    used = 0;
}

// Fills the empty window with what the stream holds now, waiting for the first byte: 1; 0 at the end
// of the stream; -1 on an error or silence.
int BhStreamLookahead::peek(int fd, float seconds, BhArrivalDeadline* deadline) {
    if (window.size < kWindowBytes)
        window.setSize(kWindowBytes);
    for (;;) {
        const ssize_t result = recv(fd, window.items, kWindowBytes, MSG_PEEK | MSG_DONTWAIT);
        if (result > 0) {
            peeked = static_cast<int>(result);
            if (deadline != nullptr)
                deadline->start();
            return 1;
        }
        if (result == 0)
            return 0;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return -1;
        if ((deadline != nullptr && deadline->passed()) ||
            !BhWaitReadableFor(fd, deadline != nullptr ? deadline->nextWait(seconds) : seconds))
            return -1;
    }
}
