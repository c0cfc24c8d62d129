// BhIPHost::AvailableCameraFindingTaskHostSet: the camera finder's view of the hosts of one BhIPHost.
#include "hostclient/BhIPHost.h"

#include "hostclient/BhDovraSocketIO.h"
#include "hostclient/BhBorrowedSocket.h"
#include "toolkit/BtSocketWait.h"

int BhIPHost::AvailableCameraFindingTaskHostSet::hostCount() { return owner->hosts.size; }

bool BhIPHost::AvailableCameraFindingTaskHostSet::hostIsDisabled(int host) {
    const Host& record = owner->hosts[host];
    if (record.disabled)
        return true;
    // A placeholder is disabled only while it is connected, but a search starts on closed records:
    // its host text tells that it has no connection to search.
    BtExceptionHandler dropped;
    HostSpec spec;
    parseHostSpec(record, dropped, spec);
    return spec.disabled;
}

bool BhIPHost::AvailableCameraFindingTaskHostSet::connectHost(int host) {
    return owner->connectHost(owner->hosts[host], BtGlobalExceptionHandler);
}

void BhIPHost::AvailableCameraFindingTaskHostSet::closeHostSocket(int host) {
    BhIPHost::closeHostSocket(owner->hosts[host]);
}

bool BhIPHost::AvailableCameraFindingTaskHostSet::hostSpeaksConfigProtocol(int host) {
    return (owner->hosts[host].capabilityFlags & Host::kSpeaksConfigProtocol) != 0;
}

BtStr BhIPHost::AvailableCameraFindingTaskHostSet::hostName(int host) { return owner->hosts[host].name; }

bool BhIPHost::AvailableCameraFindingTaskHostSet::sendCommand(int host, const BtStr& message) {
    BhBorrowedSocket socket(owner->hosts[host].fd);
    const bool sent = BhDovraProtocol::sendCommand(socket, message);
    return sent;
}

BtStr BhIPHost::AvailableCameraFindingTaskHostSet::receiveReply(int host, float seconds) {
    BhBorrowedSocket socket(owner->hosts[host].fd);
    socket.setRecvTimeout(seconds);
    // The whole reply must come within that time from its first byte, not only each piece of it.
    BhArrivalDeadline deadline(seconds);
    BtStr reply = BhDovraProtocol::receiveMessage(socket, &deadline);
    return reply;
}

bool BhIPHost::AvailableCameraFindingTaskHostSet::hostHasNoInput(int host) {
    // A descriptor the system rejects counts as having input, so that reading it reports the loss.
    return BtSocketIsReadable(owner->hosts[host].fd) == 0;
}

BtNullable<BtDArray<BtStr> > BhIPHost::AvailableCameraFindingTaskHostSet::cameraNamesFromSettings(int host) {
    BtExceptionHandler dropped;
    BtDArray<BhCameraSettings> cameras;
    BhDovraProtocol::BasicCameraArrayBuilder<BtDArray<BhCameraSettings> > builder(cameras);
    if (!owner->hostSettings(owner->hosts[host], builder, dropped))
        return BtNullable<BtDArray<BtStr> >();
    return BhCameraNames(cameras);
}

void BhIPHost::AvailableCameraFindingTaskHostSet::closeSockets() { owner->closeSockets(); }
