// BhIPHost client-config adapters: commands and replies on a host record's descriptor.
#include "hostclient/BhIPHostClientConfig.h"

#include "hostclient/BhDovraSocketIO.h"
#include "hostclient/BhBorrowedSocket.h"

bool BhIPHost::Impl::NormalClientConfigProtocol::sendCommand(const BtStr& message, int fd) {
    BhBorrowedSocket socket(fd);
    const bool sent = BhDovraProtocol::sendCommand(socket, message);
    return sent;
}

BtStr BhIPHost::Impl::NormalClientConfigProtocol::receiveReply(int fd, float seconds) {
    BhBorrowedSocket socket(fd);
    const float previous = socket.recvTimeout();
    socket.setRecvTimeout(seconds);
    // The whole reply must come within that time from its first byte, not only each piece of it.
    BhArrivalDeadline deadline(seconds);
    BtStr reply = BhDovraProtocol::receiveMessage(socket, &deadline);
    socket.setRecvTimeout(previous);
    return reply;
}

bool BhIPHost::Impl::HostClientConfigProtocolWrapper::sendCommand(const BtStr& message) {
    return protocol->sendCommand(message, fd);
}

BtStr BhIPHost::Impl::HostClientConfigProtocolWrapper::receiveReply(float seconds) {
    return protocol->receiveReply(fd, seconds);
}
