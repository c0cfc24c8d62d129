// SocketConfigProtocol: a client-config connection over a borrowed descriptor, for the protocol tests.
#include "tests/support/SocketConfigProtocol.h"

#include "hostclient/BhDovraSocketIO.h"
#include "hostclient/BhSystemSocket.h"

namespace protocoltest {

SocketConfigProtocol::SocketConfigProtocol(int fd, double timeScale) : fd(fd), timeScale(timeScale) {}

bool SocketConfigProtocol::sendCommand(const BtStr& message) {
    BhSystemSocket socket(fd);
    const bool sent = BhDovraProtocol::sendCommand(socket, message);
    socket.fd = -1;
    return sent;
}

BtStr SocketConfigProtocol::receiveReply(float seconds) {
    waits.push_back(seconds);
    BhSystemSocket socket(fd);
    socket.setRecvTimeout(static_cast<float>(seconds * timeScale));
    const BtStr reply = BhDovraProtocol::receiveMessage(socket);
    socket.fd = -1;
    return reply;
}

}  // namespace protocoltest
