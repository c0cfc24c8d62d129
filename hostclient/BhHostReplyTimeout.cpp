// BhHostReplyTimeout: bounds the blocking reads of a byte-command reply on one host record.
#include "hostclient/BhHostReplyTimeout.h"

BhHostReplyTimeout::BhHostReplyTimeout(BhIPHost::Host& host, float seconds) : deadline(seconds) {
    if (host.isPlainFile() || host.fd == -1)
        return;
    record = &host;
    previous = host.replyDeadline;
    host.replyDeadline = &deadline;
}

BhHostReplyTimeout::~BhHostReplyTimeout() {
    if (record != nullptr)
        record->replyDeadline = previous;
}
