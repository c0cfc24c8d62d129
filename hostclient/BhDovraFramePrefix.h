// BhDovraFramePrefix: the in-stream messages a host sends ahead of each realtime frame, and their reader.
#pragma once

#include <cstdint>

#include "hostclient/BhArrivalDeadline.h"
#include "hostclient/BhDovraDecoded.h"
#include "hostclient/BhDovraWire.h"
#include "hostclient/BhSocketInterface.h"
#include "toolkit/BtStr.h"

namespace BhDovraProtocol {

/// Receives the messages found in a realtime frame prefix. The realtime server's
/// RealtimeProtocol names this interface as its nested MessageHandlerInterface.
class RealtimeMessageHandlerInterface {
public:
    /// One message text of the host's realtime stream.
    virtual void handleMessage(const BtStr& text) = 0;

protected:
    ~RealtimeMessageHandlerInterface() = default;
};

/// Reads the prefix of one realtime frame: any number of 'm' messages, then 'f' and the frame word.
class AbstractRealtimeFramePrefixReader {
public:
    /// One byte and whether reading it failed.
    struct PrefixByte {
        unsigned char byte;
        bool failed;
    };
    /// The big-endian 32-bit word after 'f' and whether reading it failed.
    struct FrameWord {
        uint32_t value;
        bool failed;
    };

    /// Results of readNext.
    enum Step { kFrameStarts = 0, kPrefixGoesOn = 1, kPrefixFailed = 2 };

    virtual PrefixByte readPrefixByte() = 0;
    /// One framed message; null on failure.
    virtual BtStr readMessage() = 0;
    virtual FrameWord readFrameWord() = 0;
    virtual void handleMessage(const BtStr& text) = 0;
    virtual void frameStart() = 0;

    /// Reads one item of the prefix: a failed byte gives kPrefixFailed; 'm' reads a message
    /// (null: kPrefixFailed) and hands it on (kPrefixGoesOn); 'f' marks the frame start and reads
    /// the frame word (failed: kPrefixFailed, else kFrameStarts); any other byte writes
    /// "Reading frame prefix: unknown character '<byte>'\n" to the error stream (kPrefixGoesOn).
    int readNext();

protected:
    ~AbstractRealtimeFramePrefixReader() = default;
};

/// The prefix reader over a socket; it hands every message to handler. Neither is owned, nor is the
/// deadline, which (when given) bounds every read of the prefix as readSocketBytes says.
class SocketFramePrefixReader final : public AbstractRealtimeFramePrefixReader {
public:
    SocketFramePrefixReader(BhSocketInterface& socket, RealtimeMessageHandlerInterface& handler,
                            BhArrivalDeadline* deadline = nullptr);

    /// One byte, reading until it arrives; failed when a read fails.
    PrefixByte readPrefixByte() override;
    /// receiveMessage on the socket.
    BtStr readMessage() override;
    /// Four bytes, reading until they arrive; failed when a read fails.
    FrameWord readFrameWord() override;
    /// The handler's handleMessage.
    void handleMessage(const BtStr& text) override;
    /// Nothing.
    void frameStart() override;

private:
    BhSocketInterface* socket;
    RealtimeMessageHandlerInterface* handler;
    BhArrivalDeadline* deadline;
};

/// One item of a frame prefix as decodePrefixItem finds it.
struct PrefixItem {
    enum Kind { kMessage = 0, kFrameStart = 1, kOtherByte = 2 };

    int kind = kOtherByte;
    /// kMessage: the text, inside the bytes decoded.
    const unsigned char* text = nullptr;
    int textLength = 0;
    /// kFrameStart: the frame word after kFramePrefix.
    uint32_t frameWord = 0;
    /// The item's first byte.
    unsigned char byte = 0;
};

/// The prefix item at the front of [begin, end): kMessagePrefix, a 32-bit length and that many
/// bytes of text (a length that reads as negative or exceeds kMaxMessageBytes is refused with
/// length 0, as the stream is then out of step); kFramePrefix and the 32-bit frame word; or any
/// other byte alone.
Decoded decodePrefixItem(const unsigned char* begin, const unsigned char* end, PrefixItem& item);

/// readNext until the frame starts (true) or the prefix fails (false).
bool readFramePrefixes(AbstractRealtimeFramePrefixReader& reader);
/// readFramePrefixes over a SocketFramePrefixReader of socket, handler and deadline.
bool readFramePrefixes(BhSocketInterface& socket, RealtimeMessageHandlerInterface& handler,
                       BhArrivalDeadline* deadline = nullptr);

}  // namespace BhDovraProtocol
