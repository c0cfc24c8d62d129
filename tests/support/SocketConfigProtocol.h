// SocketConfigProtocol: a client-config connection over a borrowed descriptor, for the protocol tests.
#pragma once

#include <vector>

#include "hostclient/BhDovraConfigExchange.h"

namespace protocoltest {

/// Sends commands and receives replies on a descriptor it borrows for each exchange, as a host
/// record does. Each reply wait is recorded and then scaled by timeScale, so that the protocol's
/// long waits can be exercised in a fraction of their time.
class SocketConfigProtocol final : public BhDovraProtocol::HostClientConfigProtocolInterface {
public:
    explicit SocketConfigProtocol(int fd, double timeScale = 1.0);

    bool sendCommand(const BtStr& message) override;
    BtStr receiveReply(float seconds) override;

    /// The seconds of every receiveReply call, in order.
    std::vector<float> waits;

private:
    int fd;
    double timeScale;
};

}  // namespace protocoltest
