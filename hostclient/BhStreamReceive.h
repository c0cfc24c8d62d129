// BhStreamReceive: the exact-count receive of the host streams, which gives up on a host gone silent.
#pragma once

/// How long a host may stay silent in the middle of a frame of the realtime or live-feature stream
/// before the read of that frame fails.
constexpr float kBhStreamReceiveSeconds = 3.0f;

/// Receives until n bytes have arrived on the socket fd, waiting at most seconds for each next
/// piece. Like BtSocketReadAll it starts by clearing the connection-error flag and, when the count
/// comes up short, calls the broken-connection callback and sets the flag. Result: n; the bytes
/// received when the stream ends first; -1 on an error or when the host stayed silent for seconds.
/// Interrupted calls are repeated. n of 0 or less receives nothing and gives 0.
int BhStreamReceive(int fd, void* buffer, int n, float seconds);
