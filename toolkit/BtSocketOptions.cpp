// BtSocketOptions: socket options, receive time-outs in float seconds, and address texts.
#include "toolkit/BtSocketOptions.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/time.h>

namespace {

// Sets and reads single socket options and turns socket addresses into text. Receive time-outs are
// converted between float seconds and the system's timeval, so a caller can read the current one,
// set its own and put the first back. The peer and local address lookups end in one shared IPv4
// formatter, and the error report builds on the peer lookup. Address texts go into buffers the
// caller provides, and nothing is kept between calls.
constexpr double kMicrosecondsPerSecond = 1000000.0;

int setIntOption(int fd, int level, int option, int value) {
    return setsockopt(fd, level, option, &value, sizeof value);
}

} // namespace

int BtSocketSetNoDelay(int fd, int on) { return setIntOption(fd, IPPROTO_TCP, TCP_NODELAY, on); }

int BtSocketSetReuseAddress(int fd, int on) { return setIntOption(fd, SOL_SOCKET, SO_REUSEADDR, on); }

void BtSocketSetTimestamping(int fd, int on) {
    if (setIntOption(fd, SOL_SOCKET, SO_TIMESTAMP, on) != 0)
        perror("setsockopt");
}

int BtSocketGetError(int fd) {
    int error = 0;
    socklen_t size = sizeof error;
    // Reading SO_ERROR also clears it, so a second call gives 0 unless a new error has come up.
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
        return 0;
    return error;
}

bool BtSocketConnectionWasRefused(int fd) {
    // This takes the pending error off the socket, so a later BtSocketGetError no longer sees it.
    const int error = BtSocketGetError(fd);
    fprintf(stderr, "BtSocketConnectionWasRefused: socket_error=%d\n", error);
    return error == ECONNREFUSED;
}

void SetSocketTimeout(int fd, float seconds) {
    timeval timeout;
    // 2.5 becomes 2 seconds and 500000 microseconds; 0 becomes a zero timeval, which the system
    // takes as no time-out.
    timeout.tv_sec = static_cast<time_t>(std::floor(seconds));
    timeout.tv_usec = static_cast<suseconds_t>(std::fmod(seconds, 1.0f) * static_cast<float>(kMicrosecondsPerSecond));
    if (setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout) != 0)
        fprintf(stderr, "SetSocketTimeout: setsockopt: %s\n", strerror(errno));
}

float GetSocketTimeout(int fd) {
    timeval timeout;
    socklen_t size = sizeof timeout;
    // A failed query gives the same 0 as a socket without a time-out.
    if (getsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, &size) != 0)
        return 0.0f;
    return static_cast<float>(static_cast<double>(timeout.tv_sec) +
                              static_cast<double>(timeout.tv_usec) / kMicrosecondsPerSecond);
}

void BtSocketSetRecvTimeout(int fd, float seconds) { SetSocketTimeout(fd, seconds); }

float BtSocketGetRecvTimeout(int fd) { return GetSocketTimeout(fd); }

char* BtSocketGetPeerName(const sockaddr* address, char* buffer) {
    if (address->sa_family != AF_INET) {
        fputs("BtSocketGetPeerName: unknown family\n", stderr);
        return nullptr;
    }
    const sockaddr_in* inet = reinterpret_cast<const sockaddr_in*>(address);
    if (!inet_ntop(AF_INET, &inet->sin_addr, buffer, kBtSocketAddressTextSize)) {
        fputs("BtSocketGetPeerName: failed to get string\n", stderr);
        return nullptr;
    }
    return buffer;
}

char* BtSocketPeerAddress(int fd, char* buffer) {
    // sockaddr_storage has room for an address of any family, so the formatter can see and reject
    // one that is not IPv4.
    sockaddr_storage address;
    socklen_t size = sizeof address;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return nullptr;
    return BtSocketGetPeerName(reinterpret_cast<const sockaddr*>(&address), buffer);
}

char* BtSocketLocalAddress(int fd, char* buffer) {
    sockaddr_storage address;
    socklen_t size = sizeof address;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return nullptr;
    return BtSocketGetPeerName(reinterpret_cast<const sockaddr*>(&address), buffer);
}

int BtSocketGetSockPort(int fd) {
    sockaddr_storage address;
    socklen_t size = sizeof address;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return 0;
    if (address.ss_family != AF_INET) {
        fputs("BtSocketGetSockPort: unknown family\n", stderr);
        return 0;
    }
    // The port is returned in host order, so a caller can compare it directly with the number
    // given to BtSocketBind.
    return ntohs(reinterpret_cast<const sockaddr_in*>(&address)->sin_port);
}

void BtSocketReportError(int fd, const char* name) {
    // Taken first because the peer lookup can fail and overwrite errno, for instance when the
    // socket is no longer connected.
    const int error = errno;
    char peer[kBtSocketAddressTextSize];
    const char* address = BtSocketPeerAddress(fd, peer);
    fprintf(stderr, "%s: %s from %s\n", name, strerror(error), address ? address : "unknown address");
}
