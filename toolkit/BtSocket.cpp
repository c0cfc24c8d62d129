// BtSocket: IPv4 TCP socket descriptors: creation and closing, blocking mode, lookup, connect, listen.
#include "toolkit/BtSocket.h"

#include "toolkit/BtSocketOptions.h"
#include "toolkit/BtSocketWait.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Wraps the system calls for IPv4 TCP descriptors and keeps no state of its own. Both name lookups
// pass through one helper that lets only IPv4 entries through, and connecting builds its address
// from such a lookup. Listening chains creation, optional address reuse, bind and listen, and
// closes the descriptor when bind or listen fails. Descriptors made here, by creation or by
// accept, are marked close-on-exec, and the caller who receives one has to close it.
constexpr int kIPv4AddressBytes = 4;

void markCloseOnExec(int fd) { fcntl(fd, F_SETFD, FD_CLOEXEC); }

// The host entry's first address when it is an IPv4 one; null otherwise.
const hostent* lookUpIPv4(const char* hostName) {
    // The entry lives in the resolver's static storage, which a later lookup may overwrite, so
    // callers copy or format what they need at once. A null name gives null without asking the
    // resolver.
    const hostent* entry = hostName ? gethostbyname(hostName) : nullptr;
    if (!entry || entry->h_addrtype != AF_INET || entry->h_length != kIPv4AddressBytes ||
        !entry->h_addr_list || !entry->h_addr_list[0])
        return nullptr;
    return entry;
}

} // namespace

int BtSocketCreate() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd >= 0)
        markCloseOnExec(fd);
    return fd;
}

int BtSocketClose(int fd) { return close(fd); }

void BtSocketAbortiveClose(int fd) {
    linger resetOnClose;
    resetOnClose.l_onoff = 1;
    // With a linger time of 0, close discards unsent data instead of delivering it first.
    resetOnClose.l_linger = 0;
    if (setsockopt(fd, SOL_SOCKET, SO_LINGER, &resetOnClose, sizeof resetOnClose) != 0)
        perror("setsockopt(2)");
    close(fd);
}

int BtSocketShutdownWrite(int fd) { return shutdown(fd, SHUT_WR); }

int BtSocketIsNonBlocking(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0) {
        perror("fcntl F_GETFL");
        return 0;
    }
    return (flags & O_NONBLOCK) ? 1 : 0;
}

int BtSocketSetNonBlockingFlag(int fd, bool on) {
    int flags = fcntl(fd, F_GETFL);
    if (flags < 0) {
        perror("fcntl F_GETFL");
        return -1;
    }
    // F_SETFL replaces the settable status flags as a group, so the bit is changed within the
    // flags just read and the others survive.
    flags = on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    const int result = fcntl(fd, F_SETFL, flags);
    if (result < 0)
        perror("fcntl F_SETFL");
    return result;
}

int BtSocketSetNonBlocking(int fd) { return BtSocketSetNonBlockingFlag(fd, true); }

int BtSocketSetBlocking(int fd) { return BtSocketSetNonBlockingFlag(fd, false); }

int BtSocketSetSyncWrites(int fd) {
    const int result = fcntl(fd, F_SETFL, O_SYNC);
    if (result < 0)
        perror("fcntl F_SETFL,FSYNC");
    return result;
}

bool BtSocketResolveAddress(sockaddr_in* address, const char* hostName, int port) {
    const hostent* entry = lookUpIPv4(hostName);
    if (!entry)
        return false;
    memset(address, 0, sizeof *address);
    address->sin_family = static_cast<sa_family_t>(entry->h_addrtype);
    address->sin_port = htons(static_cast<uint16_t>(port));
    memcpy(&address->sin_addr, entry->h_addr_list[0], kIPv4AddressBytes);
    return true;
}

void BtSocketHostErrorText(char* buffer, int size) {
    if (size <= 0)
        return;
    snprintf(buffer, static_cast<size_t>(size), "%s", hstrerror(h_errno));
}

bool BtSocketResolveDotted(char* buffer, const char* hostName) {
    const hostent* entry = lookUpIPv4(hostName);
    if (!entry)
        return false;
    // Read as unsigned, since a byte of 200 would print as -56 through a signed char.
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(entry->h_addr_list[0]);
    snprintf(buffer, kBtSocketAddressTextSize, "%d.%d.%d.%d", bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

bool BtSocketConnect(int fd, const char* hostName, int port) {
    sockaddr_in address;
    if (!BtSocketResolveAddress(&address, hostName, port)) {
        // Errno 0 lets the caller tell a failed lookup from a failed connect.
        errno = 0;
        return false;
    }
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return true;
    // A non-blocking connect is still under way here; its outcome is known once the socket becomes
    // writable, and BtSocketGetError can then read it.
    return errno == EINPROGRESS;
}

int BtSocketBind(int fd, int port) {
    sockaddr_in address;
    memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    // Port 0 lets the system choose a free port, which BtSocketGetSockPort can read afterwards.
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return -1;
    return fd;
}

int BtSocketListen(int port, int backlog, bool reuse) {
    const int fd = BtSocketCreate();
    if (fd < 0)
        return -1;
    // The option has to be set before bind, because bind is where the system checks whether the
    // port is in use.
    if (reuse)
        BtSocketSetReuseAddress(fd, 1);
    if (BtSocketBind(fd, port) < 0 || listen(fd, backlog) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

int BtSocketListenOnPort(int port, int backlog) { return BtSocketListen(port, backlog, false); }

int BtSocketListenOnPortReuse(int port, int backlog) { return BtSocketListen(port, backlog, true); }

int BtSocketStartListening(int fd, int backlog) { return listen(fd, backlog) == 0 ? 0 : -1; }

int BtSocketAccept(int fd) {
    sockaddr_in peer;
    socklen_t size = sizeof peer;
    const int connection = accept(fd, reinterpret_cast<sockaddr*>(&peer), &size);
    if (connection >= 0)
        markCloseOnExec(connection);
    return connection;
}

int BtSocketAcceptPending(int fd) {
    // Only a result of 0 stops here; any other goes on to accept, whose own failure also gives -1.
    if (BtSocketIsReadable(fd) == 0)
        return -1;
    return BtSocketAccept(fd);
}
