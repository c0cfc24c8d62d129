// BhHostReplyTimeout: bounds the blocking reads of a byte-command reply on one host record.
#include "hostclient/BhHostReplyTimeout.h"

#include "toolkit/BtSocketOptions.h"

BhHostReplyTimeout::BhHostReplyTimeout(const BhIPHost::Host& record, float seconds) {
    if (record.isPlainFile() || record.fd == -1)
        return;
    fd = record.fd;
    previous = BtSocketGetRecvTimeout(fd);
    BtSocketSetRecvTimeout(fd, seconds);
}

BhHostReplyTimeout::~BhHostReplyTimeout() {
    if (fd != -1)
        BtSocketSetRecvTimeout(fd, previous);
}
