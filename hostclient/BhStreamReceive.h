// BhStreamReceive: the exact-count receive of the host streams, which gives up on a host gone silent.
#pragma once

#include "hostclient/BhArrivalDeadline.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtStr.h"

/// How long a host may stay silent in the middle of a frame of the realtime or live-feature stream
/// before the read of that frame fails.
constexpr float kBhStreamReceiveSeconds = 3.0f;

/// Pushes "Error reading from host <hostText>." on top of the reasons a host's stream could not be
/// read with, so that the error that ends the stream names its host.
void BhReportStreamHost(BtExceptionHandler& status, const BtStr& hostText);

/// A stream start that failed on one host: sentence (the start's own, "Unable to start realtime
/// connection.") and on top of it "Error starting " + kind + " connection on host " + the host's
/// text + ".", where the operator reads first.
void BhReportStartFailedOn(BtExceptionHandler& status, const char* sentence, const char* kind, const BtStr& hostText);

/// Waits until fd is readable, at most seconds; false when it did not become readable in time or the
/// wait failed.
bool BhWaitReadableFor(int fd, float seconds);

/// One receive of at most n bytes from the socket fd into buffer: what has arrived is taken without a
/// wait, otherwise the next piece is waited for at most seconds and, with a deadline (not owned),
/// no longer than it leaves once a byte has arrived. The count (above 0; the deadline then runs), 0
/// at the end of the stream, -1 on an error, when the host stayed silent or the deadline passed.
/// Interrupted calls are repeated.
int BhStreamReceivePiece(int fd, void* buffer, int n, float seconds, BhArrivalDeadline* deadline);

/// Receives until n bytes have arrived on the socket fd, waiting at most seconds for each next
/// piece, and with a deadline (not owned) no longer than it leaves once a byte has arrived (the
/// first byte received starts it). Like BtSocketReadAll it starts by clearing the connection-error
/// flag and, when the count comes up short, calls the broken-connection callback and sets the flag.
/// Result: n; the bytes received when the stream ends first; -1 on an error, when the host stayed
/// silent for seconds or when the deadline passed first. Interrupted calls are repeated. n of 0 or
/// less receives nothing and gives 0.
int BhStreamReceive(int fd, void* buffer, int n, float seconds, BhArrivalDeadline* deadline = nullptr);
