// SocketConfigProtocol: a client-config connection over a borrowed descriptor, for the protocol tests.
#include "tests/support/SocketConfigProtocol.h"

#include "hostclient/BhDovraSocketIO.h"
#include "hostclient/BhBorrowedSocket.h"

namespace protocoltest {

// Carries the config exchange's messages over a descriptor that it wraps in a new BhBorrowedSocket
// for each call. waits keeps the seconds as requested: with timeScale 0.01, a request for 30 is
// recorded as 30 but sets a time-out of 0.3.
SocketConfigProtocol::SocketConfigProtocol(int fd, double timeScale) : fd(fd), timeScale(timeScale) {}

bool SocketConfigProtocol::sendCommand(const BtStr& message) {
    BhBorrowedSocket socket(fd);
    const bool sent = BhDovraProtocol::sendCommand(socket, message);
    return sent;
}

BtStr SocketConfigProtocol::receiveReply(float seconds) {
    waits.push_back(seconds);
    BhBorrowedSocket socket(fd);
    socket.setRecvTimeout(static_cast<float>(seconds * timeScale));
    const BtStr reply = BhDovraProtocol::receiveMessage(socket);
    return reply;
}

}  // namespace protocoltest
