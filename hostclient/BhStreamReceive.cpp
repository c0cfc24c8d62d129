// BhStreamReceive: the exact-count receive of the host streams, which gives up on a host gone silent.
#include "hostclient/BhStreamReceive.h"

#include <cerrno>
#include <cmath>
#include <sys/socket.h>

#include "toolkit/BtSocketState.h"
#include "toolkit/BtSocketWait.h"

namespace {

// Tries a non-blocking recv first and waits in a select only when nothing has arrived yet.
// BhStreamReceive loops over BhStreamReceivePiece, which starts the deadline passed to it when
// bytes arrive and limits its waits through BhWaitReadableFor. Only the outer loop handles the
// connection-error state, so a direct caller of one piece learns of a failure from the result
// alone. The two report functions put the host's text into an error.
constexpr double kMicrosecondsPerSecond = 1000000.0;

int receiveBroken(int result) {
    BtSocketNoteConnectionBroken();
    return result;
}

} // namespace

void BhReportStreamHost(BtExceptionHandler& status, const BtStr& hostText) {
    status.reportError("Error reading from host %s.", hostText.printable().cStr());
}

void BhReportStartFailedOn(BtExceptionHandler& status, const char* sentence, const char* kind, const BtStr& hostText) {
    status.addError(sentence);
    status.reportError("Error starting %s connection on host %s.", kind, hostText.printable().cStr());
}

bool BhWaitReadableFor(int fd, float seconds) {
    const double whole = std::floor(static_cast<double>(seconds));
    // The fraction becomes microseconds: 2.5 seconds are waited as 2 seconds and 500000
    // microseconds.
    const int waitMicroseconds = static_cast<int>((static_cast<double>(seconds) - whole) * kMicrosecondsPerSecond);
    return BtSocketWaitReadableFor(fd, static_cast<int>(whole), waitMicroseconds) > 0;
}

int BhStreamReceivePiece(int fd, void* buffer, int n, float seconds, BhArrivalDeadline* deadline) {
    for (;;) {
        // Data that has already arrived is taken without a wait; only a missing piece costs a select.
        const ssize_t result = recv(fd, buffer, static_cast<size_t>(n), MSG_DONTWAIT);
        if (result > 0) {
            if (deadline != nullptr)
                deadline->start();
            return static_cast<int>(result);
        }
        if (result == 0)
            return 0;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return -1;
        // The deadline is looked at only after recv found nothing, so bytes that have already
        // arrived are still taken once it has passed.
        if ((deadline != nullptr && deadline->passed()) ||
            !BhWaitReadableFor(fd, deadline != nullptr ? deadline->nextWait(seconds) : seconds))
            return -1;
    }
}

int BhStreamReceive(int fd, void* buffer, int n, float seconds, BhArrivalDeadline* deadline) {
    BtSocketClearConnectionBroken();
    if (n <= 0)
        return 0;
    char* bytes = static_cast<char*>(buffer);
    int got = 0;
    while (got < n) {
        const int piece = BhStreamReceivePiece(fd, bytes + got, n - got, seconds, deadline);
        // The end of the stream gives the partial count; an error gives -1, which hides how many
        // bytes already lie in buffer.
        if (piece <= 0)
            return receiveBroken(piece == 0 ? got : -1);
        got += piece;
    }
    return n;
}
