// BtSocketIO: socket reads and writes with the layer's result conventions (>0 bytes, 0 nothing now,
// -1 end of stream or error) and the exact-count reads and writes behind the connection-error flag.
#pragma once

#include <cstddef>

/// How long BtSocketReadAll keeps waiting for data that a non-blocking socket (or an expired receive
/// time-out) does not have yet, counted from the start of the read.
constexpr double kBtSocketReadAllDeadlineSeconds = 10.0;

/// How long BtSocketSendAll keeps waiting to send the rest of a message that the socket took only in
/// part, counted from the start of the send.
constexpr double kBtSocketSendAllDeadlineSeconds = 10.0;

/// recv(fd, buffer, n, 0), its result unchanged; -1 with errno EINVAL for n below 0.
long BtSocketRecv(int fd, void* buffer, int n);

/// One recv of up to n bytes: the byte count; 0 when nothing is there now or the call was interrupted
/// (EAGAIN, EINTR); -1 at end of stream; -1 on any other error, reported with BtSocketReportError under
/// "socketRecv".
long socketRecv(int fd, void* buffer, size_t n);

/// One recv of up to n bytes under a receive time-out of seconds (0: none), the socket's previous
/// time-out put back afterwards in every case: the byte count; -1 at end of stream or when the time-out
/// passed; 0 when interrupted (EINTR); -1 on any other error, reported under "socketRecvWithTimeout".
int socketRecvWithTimeout(int fd, void* buffer, size_t n, float seconds);

/// Reads exactly n bytes: n; a short count when the stream ends first; -1 when the connection breaks.
/// Starts by clearing the connection-error flag; a short count or -1 calls the broken-connection
/// callback and sets the flag. Interrupted receives are repeated; when the read alarm is set
/// (BtSocketSetReadAlarm) the read runs under that alarm and its firing breaks the read. While the
/// socket has no data yet (EAGAIN) it sleeps one clock tick per try, for at most
/// kBtSocketReadAllDeadlineSeconds, then breaks. n of 0 or less reads nothing and returns 0.
int BtSocketReadAll(int fd, void* buffer, int n);

/// The read loop of BtSocketReadAll, without the alarm guard, giving up on EAGAIN after
/// deadlineSeconds instead of kBtSocketReadAllDeadlineSeconds.
int BtSocketReadLoop(int fd, void* buffer, int n, double deadlineSeconds);

/// Reads up to n bytes under a receive time-out of seconds per receive (0: none), the previous time-out
/// put back afterwards. Starts by clearing the connection-error flag and *timedOut (when given). Ends
/// with n bytes, at end of stream (short: callback and flag), when a receive times out (*timedOut = 1)
/// or on an error (callback and flag). Result: the bytes read, or -1 when an error came before any byte.
/// Interrupted receives are repeated.
int BtSocketReadAllWithTimeout(int fd, void* buffer, int n, int* timedOut, float seconds);

/// One send of n bytes with MSG_NOSIGNAL (a closed peer gives an error, never SIGPIPE): the bytes sent;
/// 0 when nothing was sent now (send returned 0, EAGAIN, EINTR); -1 on any other error after writing
/// "send: %s\n" with the error text to the error stream.
long BtSocketSend(int fd, const void* data, size_t n);

/// Sends all n bytes: n, else the bytes sent (0 when the socket took nothing at once) or -1 on an error
/// before any byte, after calling the broken-connection callback and setting the flag. Starts by
/// clearing the connection-error flag. Interrupted sends and waits are repeated; when the socket takes
/// only part of the bytes, the rest follows as the socket becomes writable, for at most
/// kBtSocketSendAllDeadlineSeconds. Writes no message. n of 0 or less sends nothing and returns 0.
int BtSocketSendAll(int fd, const void* data, int n);

/// BtSocketSendAll waiting at most deadlineSeconds for the rest of a partial send.
int BtSocketSendLoop(int fd, const void* data, int n, double deadlineSeconds);

/// One recvmsg of up to n bytes on a socket with BtSocketSetTimestamping on; recvmsg's result. The
/// arrival time (seconds since the epoch) goes to *arrival when given: -1.0 when recvmsg fails or no
/// time stamp came with the data, also after "Unknown level\n", "Unknown type\n" or "Unknown size: %lu,
/// %lu\n" and "sizeof time: %lu\n" on the error stream for a control message of another kind.
int BtSocketRecvTimestamp(int fd, void* buffer, int n, double* arrival);
