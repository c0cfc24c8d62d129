// BtSocket: IPv4 TCP socket descriptors: creation and closing, blocking mode, lookup, connect, listen.
#pragma once

#include <netinet/in.h>

/// New IPv4 stream socket, marked close-on-exec; -1 when socket() fails.
int BtSocketCreate();

/// close(fd); its result.
int BtSocketClose(int fd);

/// Closes fd so that the connection is reset at once (SO_LINGER on with 0 seconds). A failure to set
/// the option is reported with perror("setsockopt(2)"); the descriptor is closed in any case.
void BtSocketAbortiveClose(int fd);

/// shutdown(fd, SHUT_WR); its result.
int BtSocketShutdownWrite(int fd);

/// 1 when O_NONBLOCK is among fd's status flags, else 0. When the flags can't be read, perror("fcntl
/// F_GETFL") and 0.
int BtSocketIsNonBlocking(int fd);

/// Sets (on) or clears O_NONBLOCK in fd's status flags; F_SETFL's result. A failing fcntl is reported
/// with perror under "fcntl F_GETFL" or "fcntl F_SETFL" and gives -1.
int BtSocketSetNonBlockingFlag(int fd, bool on);

/// BtSocketSetNonBlockingFlag(fd, true).
int BtSocketSetNonBlocking(int fd);

/// BtSocketSetNonBlockingFlag(fd, false).
int BtSocketSetBlocking(int fd);

/// Replaces fd's status flags with O_SYNC alone, O_NONBLOCK and every other flag cleared; F_SETFL's
/// result. A failure is reported with perror("fcntl F_SETFL,FSYNC") and gives -1.
int BtSocketSetSyncWrites(int fd);

/// Looks hostName up (gethostbyname) and fills the zeroed record with its first IPv4 address and the
/// port in network order. False when the lookup fails (h_errno as the resolver left it) or gives no
/// 4-byte IPv4 address; the record is then untouched.
bool BtSocketResolveAddress(sockaddr_in* address, const char* hostName, int port);

/// Copies the resolver's text for the current h_errno into buffer, cut to size - 1 characters and
/// terminated; size of 0 or less writes nothing.
void BtSocketHostErrorText(char* buffer, int size);

/// Looks hostName up and writes its first address as dotted decimal into buffer (at least
/// kBtSocketAddressTextSize bytes); false, buffer untouched, when the lookup fails.
bool BtSocketResolveDotted(char* buffer, const char* hostName);

/// Resolves hostName and connects fd to it on port. True when connect succeeds or reports
/// EINPROGRESS (a non-blocking socket). False with errno 0 when the name does not resolve (nothing is
/// connected), else false with connect's errno.
bool BtSocketConnect(int fd, const char* hostName, int port);

/// Binds fd to INADDR_ANY and port; fd, or -1 when bind fails.
int BtSocketBind(int fd, int port);

/// New socket bound to INADDR_ANY and port and listening with backlog; SO_REUSEADDR first when reuse
/// is set. -1 when any step fails, the new socket then closed.
int BtSocketListen(int port, int backlog, bool reuse);

/// BtSocketListen without SO_REUSEADDR.
int BtSocketListenOnPort(int port, int backlog);

/// BtSocketListen with SO_REUSEADDR.
int BtSocketListenOnPortReuse(int port, int backlog);

/// listen(fd, backlog); 0, or -1 when it fails.
int BtSocketStartListening(int fd, int backlog);

/// accept on a listening fd; the new descriptor or -1.
int BtSocketAccept(int fd);

/// Accepts only when a connection is pending now (BtSocketIsReadable); -1 when none is.
int BtSocketAcceptPending(int fd);
