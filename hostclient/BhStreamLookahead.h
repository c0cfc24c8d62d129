// BhStreamLookahead: exact reads of a host's realtime stream through a window of bytes looked at before they are taken.
#pragma once

#include "hostclient/BhArrivalDeadline.h"
#include "toolkit/BtDArray.h"

/// Serves the many small exact reads of a frame (a glob count, then its glob records, camera after
/// camera) from one window of bytes peeked at the socket, so that a frame costs a few system calls
/// instead of two per camera. The bytes stay on the socket's stream until take() removes the ones
/// handed out, so bytes of a later frame are never consumed early: the descriptor's readiness keeps
/// telling whether the host has sent more, and other readers of the descriptor (the frame prefix)
/// find the stream where the handed-out bytes end, once take() has run.
///
/// Until take() has run, nothing else may read the descriptor.
class BhStreamLookahead {
public:
    /// The most bytes looked at in one go; reads of at least this many bytes go straight to the
    /// socket (after take()).
    static constexpr int kWindowBytes = 65536;

    /// Exactly n bytes of the stream on the socket fd into buffer, waiting at most seconds for each
    /// next piece, and no longer than the deadline (not owned) leaves, as BhStreamReceive does: n;
    /// the bytes handed out when the stream ends first; -1 on an error or when the host stayed
    /// silent or the deadline passed (the bytes handed out before then are lost to the caller).
    /// Starts by clearing the connection-error flag and sets it when the count comes up short. n of
    /// 0 or less reads nothing and gives 0.
    int read(int fd, void* buffer, int n, float seconds, BhArrivalDeadline* deadline = nullptr);
    /// Takes the bytes handed out off the socket's stream; the window is empty afterwards. False
    /// when the socket refused (the stream is then broken).
    bool take(int fd);
    /// Forgets the window without touching any socket (the descriptor was closed or replaced).
    void reset();

private:
    int peek(int fd, float seconds, BhArrivalDeadline* deadline);

    // Created on the first look, never shrunk.
    BtDArray<unsigned char> window;
    // Bytes in the window, all still on the stream; the first `used` of them have been handed out.
    int peeked = 0;
    int used = 0;
};
