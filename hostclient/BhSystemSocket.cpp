// BhSystemSocket: BhSocketInterface over a plain socket descriptor, which it closes only when told.
#include "hostclient/BhSystemSocket.h"

#include "toolkit/BtSocket.h"
#include "toolkit/BtSocketIO.h"
#include "toolkit/BtSocketOptions.h"
#include "toolkit/BtSocketWait.h"

#include <climits>
#include <iostream>
#include <unistd.h>

namespace {

// One receive or send reports its count as an int.
size_t clampToInt(size_t n) { return n > static_cast<size_t>(INT_MAX) ? static_cast<size_t>(INT_MAX) : n; }

} // namespace

// The descriptor is tested first, so for -1 no status flags are asked for and nonBlocking starts
// as false.
BhSystemSocket::BhSystemSocket(int descriptor)
    : fd(descriptor), writeError(false), readError(false), aborted(false),
      nonBlocking(descriptor >= 0 && BtSocketIsNonBlocking(descriptor) != 0), recvTimeoutSeconds(0.0f) {}

BhSystemSocket::~BhSystemSocket() {
    // Closing here would take the descriptor away from a record that lent it. The message points
    // to an owner that did not call close or a borrower that did not set fd to -1.
    if (fd >= 0)
        std::cerr << "Socket " << static_cast<const void*>(this) << " is still open!\n";
}

float BhSystemSocket::recvTimeout() const { return recvTimeoutSeconds; }

void BhSystemSocket::setRecvTimeout(float seconds) { recvTimeoutSeconds = seconds; }

// An aborted socket counts as readable so that a caller polling before it reads goes on to read,
// which fails at once, instead of waiting for input.
bool BhSystemSocket::readableNow() { return aborted || BtSocketIsReadable(fd) != 0; }

int BhSystemSocket::read(void* buffer, size_t n) {
    if (aborted) {
        readError = true;
        return -1;
    }
    n = clampToInt(n);
    if (recvTimeoutSeconds > 0)
        return socketRecvWithTimeout(fd, buffer, n, recvTimeoutSeconds);
    const int result = static_cast<int>(socketRecv(fd, buffer, n));
    if (result < 0)
        readError = true;
    return result;
}

int BhSystemSocket::readWithin(void* buffer, size_t n, float seconds) {
    if (aborted) {
        readError = true;
        return -1;
    }
    // The shorter limit wins: a receive time-out of 2 with seconds of 5 waits 2, while a receive
    // time-out of 0 leaves the 5.
    const float wait = recvTimeoutSeconds > 0 && recvTimeoutSeconds < seconds ? recvTimeoutSeconds : seconds;
    // A time-out of 0 would wait without limit.
    if (!(wait > 0))
        return -1;
    return socketRecvWithTimeout(fd, buffer, clampToInt(n), wait);
}

int BhSystemSocket::write(const void* data, size_t n) {
    if (aborted) {
        writeError = true;
        return -1;
    }
    // A request above INT_MAX is shortened, so a caller with more to send has to continue from the
    // count returned.
    const int result = static_cast<int>(BtSocketSend(fd, data, clampToInt(n)));
    if (result < 0)
        writeError = true;
    return result;
}

void BhSystemSocket::close() {
    // fd keeps its old number after abort, so the flag is what prevents a second close here.
    // Setting fd to -1 in both cases also makes a repeated close harmless and keeps the destructor
    // quiet.
    if (!aborted && fd >= 0)
        ::close(fd);
    fd = -1;
}

void BhSystemSocket::abort() {
    std::cerr << "Aborting socket\n";
    // A second abort must not close a descriptor number that may belong to someone else by now.
    if (!aborted && fd >= 0)
        BtSocketAbortiveClose(fd);
    // Set last because the test above reads it.
    aborted = true;
}

bool BhSystemSocket::isOpen() { return fd >= 0; }

int BhSystemSocket::setNoDelay() {
    if (aborted)
        return -1;
    return BtSocketSetNoDelay(fd, 1);
}

void BhSystemSocket::setNonBlocking(bool on) {
    // Recorded before the test for aborted, so isNonBlocking reports the mode asked for even when
    // the descriptor is no longer touched.
    nonBlocking = on;
    if (aborted)
        return;
    if (on)
        BtSocketSetNonBlocking(fd);
    else
        BtSocketSetBlocking(fd);
}

bool BhSystemSocket::isNonBlocking() { return nonBlocking; }

std::string BhSystemSocket::peerName() {
    if (aborted)
        return std::string();
    char buffer[kBtSocketAddressTextSize];
    const char* text = BtSocketPeerAddress(fd, buffer);
    // A null text has to be caught here, as a std::string can't be built from a null pointer.
    return text ? std::string(text) : std::string();
}

int BhSystemSocket::localPort() {
    if (aborted)
        return 0;
    return BtSocketGetSockPort(fd);
}
