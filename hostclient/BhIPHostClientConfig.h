// BhIPHost client-config adapters: commands and replies on a host record's descriptor.
#pragma once

#include "hostclient/BhDovraConfigExchange.h"
#include "hostclient/BhIPHost.h"

/// Sends a command and reads a reply on a descriptor.
class BhIPHost::Impl::ClientConfigProtocolInterface {
public:
    /// The message as a command (prefix 'C' and the framed message); false when sending failed.
    virtual bool sendCommand(const BtStr& message, int fd) = 0;
    /// One bare message, each receive waiting at most seconds and the whole message arriving
    /// within seconds of its first byte; null on failure, end of stream or time-out.
    virtual BtStr receiveReply(int fd, float seconds) = 0;

protected:
    ~ClientConfigProtocolInterface() = default;
};

/// The exchanges on a BhSystemSocket borrowing the descriptor; the descriptor's receive time-out
/// is put back afterwards.
class BhIPHost::Impl::NormalClientConfigProtocol final : public ClientConfigProtocolInterface {
public:
    bool sendCommand(const BtStr& message, int fd) override;
    BtStr receiveReply(int fd, float seconds) override;
};

/// BhDovraProtocol::HostClientConfigProtocolInterface over one descriptor and a
/// ClientConfigProtocolInterface (not owned). Built on the stack over a record's fd for each
/// exchange.
class BhIPHost::Impl::HostClientConfigProtocolWrapper final
    : public BhDovraProtocol::HostClientConfigProtocolInterface {
public:
    HostClientConfigProtocolWrapper(ClientConfigProtocolInterface& protocol, int fd)
        : protocol(&protocol), fd(fd) {}

    bool sendCommand(const BtStr& message) override;
    BtStr receiveReply(float seconds) override;

private:
    ClientConfigProtocolInterface* protocol;
    int fd;
};
