// BhDovraMessageSenders: the objects that send one host message into a realtime or live-feature stream.
#pragma once

#include "hostclient/BhDovraWire.h"
#include "hostclient/BhSocketInterface.h"
#include "toolkit/BtStr.h"

namespace BhDovraProtocol {

/// One live-feature message: the header marker, a header of one byte 'm', then the framed
/// message. False when a write fails or the text is null or too long to frame (nothing is
/// written then).
bool sendLiveFeatMessage(BhSocketInterface& socket, const BtStr& text);

/// Sends one message text somewhere; remembers whether a send failed.
class MessageSenderInterface {
public:
    /// False when the text could not be sent.
    virtual bool send(const BtStr& text) = 0;

protected:
    ~MessageSenderInterface() = default;
};

/// Sends in-stream messages of the realtime stream ('m' and the framed message) on a socket that
/// it does not own.
class InStreamMessageSender final : public MessageSenderInterface {
public:
    explicit InStreamMessageSender(BhSocketInterface& socket);
    bool send(const BtStr& text) override;
    /// True once a send has failed.
    bool failed() const { return sendFailed; }

private:
    BhSocketInterface* socket;
    bool sendFailed = false;
};

/// Sends messages of the live-feature stream (sendLiveFeatMessage) on a socket that it does not own.
class LiveFeatMessageSender final : public MessageSenderInterface {
public:
    explicit LiveFeatMessageSender(BhSocketInterface& socket);
    bool send(const BtStr& text) override;
    /// True once a send has failed.
    bool failed() const { return sendFailed; }

private:
    BhSocketInterface* socket;
    bool sendFailed = false;
};

}  // namespace BhDovraProtocol
