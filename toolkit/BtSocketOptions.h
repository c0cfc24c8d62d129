// BtSocketOptions: socket options, receive time-outs in float seconds, and address texts.
#pragma once

#include <sys/socket.h>

/// Bytes of every buffer that receives a dotted IPv4 address text ("255.255.255.255" and more).
constexpr int kBtSocketAddressTextSize = 17;

/// TCP_NODELAY set to on; setsockopt's result.
int BtSocketSetNoDelay(int fd, int on);

/// SO_REUSEADDR set to on; setsockopt's result.
int BtSocketSetReuseAddress(int fd, int on);

/// SO_TIMESTAMP set to on (arrival times for BtSocketRecvTimestamp); a failure is reported with
/// perror("setsockopt").
void BtSocketSetTimestamping(int fd, int on);

/// The socket's pending error (SO_ERROR); 0 when there is none or the option can't be read.
int BtSocketGetError(int fd);

/// Reads SO_ERROR, writes "BtSocketConnectionWasRefused: socket_error=%d\n" with it to the error
/// stream, and tells whether it is ECONNREFUSED.
bool BtSocketConnectionWasRefused(int fd);

/// Sets the receive time-out (SO_RCVTIMEO) to seconds: floor(seconds) whole seconds and the
/// single-precision fractional part in whole microseconds; 0 removes the time-out. A failure writes
/// "SetSocketTimeout: setsockopt: %s\n" with the error text to the error stream.
void SetSocketTimeout(int fd, float seconds);

/// The receive time-out in seconds; 0 when there is none or it can't be read.
float GetSocketTimeout(int fd);

/// SetSocketTimeout.
void BtSocketSetRecvTimeout(int fd, float seconds);

/// GetSocketTimeout.
float BtSocketGetRecvTimeout(int fd);

/// Writes the IPv4 address of address as dotted decimal into buffer (kBtSocketAddressTextSize bytes)
/// and returns buffer. Null with "BtSocketGetPeerName: unknown family\n" on the error stream when the
/// address is not AF_INET, with "BtSocketGetPeerName: failed to get string\n" when it can't be printed.
char* BtSocketGetPeerName(const sockaddr* address, char* buffer);

/// The peer's address text in buffer (as BtSocketGetPeerName); null, without a message, when fd has no
/// peer address.
char* BtSocketPeerAddress(int fd, char* buffer);

/// The socket's own address text in buffer (as BtSocketGetPeerName); null, without a message, when it
/// can't be had.
char* BtSocketLocalAddress(int fd, char* buffer);

/// The local port in host order; 0 when the socket is unbound or getsockname fails. For a socket that
/// is not AF_INET "BtSocketGetSockPort: unknown family\n" goes to the error stream and the result is 0.
int BtSocketGetSockPort(int fd);

/// Writes "<name>: <text of the current errno> from <peer address or "unknown address">\n" to the
/// error stream; errno is taken before anything else runs.
void BtSocketReportError(int fd, const char* name);
