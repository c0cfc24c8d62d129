// BhHostReplyTimeout: bounds the blocking reads of a byte-command reply on one host record.
#pragma once

#include "hostclient/BhIPHost.h"

/// Sets the receive time-out of a socket record's descriptor for the object's life and puts the
/// previous one back on destruction, so that a host that stops in the middle of a reply cannot
/// hold its caller forever. Does nothing for a plain-file record or a closed one.
class BhHostReplyTimeout {
public:
    /// How long each receive of a byte-command reply waits for its bytes.
    static constexpr float kByteReplySeconds = 10.0f;

    explicit BhHostReplyTimeout(const BhIPHost::Host& record, float seconds = kByteReplySeconds);
    ~BhHostReplyTimeout();
    BhHostReplyTimeout(const BhHostReplyTimeout&) = delete;
    BhHostReplyTimeout& operator=(const BhHostReplyTimeout&) = delete;

private:
    int fd = -1;
    float previous = 0;
};
