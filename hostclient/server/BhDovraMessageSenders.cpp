// BhDovraMessageSenders: the objects that send one host message into a realtime or live-feature stream.
#include "hostclient/server/BhDovraMessageSenders.h"

#include "hostclient/BhDovraBytes.h"
#include "hostclient/BhDovraJSonReceiver.h"
#include "hostclient/BhDovraSocketIO.h"
#include "hostclient/server/BhDovraServerIO.h"

namespace BhDovraProtocol {

// Sends a text into the live-feature stream behind a four-byte header: the mark, a length of 1 and
// the message tag. Null or overlong text is refused before the first byte, so the stream stays in
// step. The sender classes wrap this function and sendMessage, and remember failures across calls.
bool sendLiveFeatMessage(BhSocketInterface& socket, const BtStr& text) {
    if (text.isNull() || text.length() > kMaxMessageBytes)
        return false;
    unsigned char header[4];
    unsigned char* p = header;
    putUShort(p, kLiveFeatHeaderMark);
    putByte(p, 1);
    putByte(p, kHeaderMessageTag);
    return writeBytes(socket, header, 4) && writeLengthPrefixed(socket, text);
}

InStreamMessageSender::InStreamMessageSender(BhSocketInterface& socket) : socket(&socket) {}

bool InStreamMessageSender::send(const BtStr& text) {
    const bool sent = sendMessage(*socket, text);
    // Once set, the flag stays set: a later success does not clear it, so one check after several
    // sends is enough.
    sendFailed = sendFailed || !sent;
    return sent;
}

LiveFeatMessageSender::LiveFeatMessageSender(BhSocketInterface& socket) : socket(&socket) {}

bool LiveFeatMessageSender::send(const BtStr& text) {
    const bool sent = sendLiveFeatMessage(*socket, text);
    sendFailed = sendFailed || !sent;
    return sent;
}

}  // namespace BhDovraProtocol
