// BhHostReplyTimeout: bounds the blocking reads of a byte-command reply on one host record.
#pragma once

#include "hostclient/BhIPHost.h"

/// Bounds the reads of one byte-command reply on a socket record for the object's life: each
/// receive waits at most seconds, and once the reply's first byte is in, the rest must come
/// within seconds of it, so that a host that stops or trickles in the middle of a reply cannot
/// hold its caller for longer. The record's earlier bound is put back on destruction. Does
/// nothing for a plain-file record or a closed one.
class BhHostReplyTimeout {
public:
    /// How long a byte-command reply may take: before its first byte, and from it to its last.
    static constexpr float kByteReplySeconds = 10.0f;

    explicit BhHostReplyTimeout(BhIPHost::Host& record, float seconds = kByteReplySeconds);
    ~BhHostReplyTimeout();
    BhHostReplyTimeout(const BhHostReplyTimeout&) = delete;
    BhHostReplyTimeout& operator=(const BhHostReplyTimeout&) = delete;

private:
    BhIPHost::Host* record = nullptr;
    BhArrivalDeadline* previous = nullptr;
    BhArrivalDeadline deadline;
};
