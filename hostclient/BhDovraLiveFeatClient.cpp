// BhDovraLiveFeatClient: the live-feature client whose sockets are system sockets over the host descriptors.
#include "hostclient/BhDovraLiveFeatClient.h"

#include "hostclient/BhStreamReceive.h"

BhDovraLiveFeatClient::RealSocketAllocator::~RealSocketAllocator() {
    if (held)
        releaseSocket(*held);
}

BhSocketInterface& BhDovraLiveFeatClient::RealSocketAllocator::socketForHost(BhIPHost::Host& record) {
    if (held)
        releaseSocket(*held);
    held.emplace(record.fd);
    held->setRecvTimeout(kBhStreamReceiveSeconds);
    return *held;
}

void BhDovraLiveFeatClient::RealSocketAllocator::releaseSocket(BhSocketInterface&) {
    held.reset();
}
