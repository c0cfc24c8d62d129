// BhDovraFramePrefix: the in-stream messages a host sends ahead of each realtime frame, and their reader.
#include "hostclient/BhDovraFramePrefix.h"

#include <iostream>

#include "hostclient/BhDovraBytes.h"
#include "hostclient/BhDovraEcho.h"
#include "hostclient/BhDovraJSonReceiver.h"
#include "hostclient/BhDovraSocketIO.h"

namespace BhDovraProtocol {

// Consumes what a host sends ahead of a realtime frame, in two ways. Over a socket,
// readFramePrefixes repeats readNext, which hands each message to the handler, until the frame
// byte and its word have been read or a read fails. decodePrefixItem instead decodes a single item
// from bytes already in memory and leaves receiving, looping and dispatch to its caller.
int AbstractRealtimeFramePrefixReader::readNext() {
    const PrefixByte prefix = readPrefixByte();
    if (prefix.failed)
        return kPrefixFailed;
    if (prefix.byte == kMessagePrefix) {
        const BtStr text = readMessage();
        if (text.isNull())
            return kPrefixFailed;
        handleMessage(text);
        return kPrefixGoesOn;
    }
    if (prefix.byte == kFramePrefix) {
        frameStart();
        // The word's value is dropped here; reading it leaves the stream at the first byte after
        // the prefix.
        return readFrameWord().failed ? kPrefixFailed : kFrameStarts;
    }
    std::cerr << "Reading frame prefix: unknown character '" << echoedByte(prefix.byte) << "'\n";
    // Only the unknown byte is consumed, so the next call tries the byte right after it.
    return kPrefixGoesOn;
}

SocketFramePrefixReader::SocketFramePrefixReader(BhSocketInterface& socket, RealtimeMessageHandlerInterface& handler,
                                                 BhArrivalDeadline* deadline)
    : socket(&socket), handler(&handler), deadline(deadline) {}

AbstractRealtimeFramePrefixReader::PrefixByte SocketFramePrefixReader::readPrefixByte() {
    PrefixByte prefix = {0, false};
    prefix.failed = !readSocketBytes(*socket, &prefix.byte, 1, deadline);
    return prefix;
}

BtStr SocketFramePrefixReader::readMessage() { return receiveMessage(*socket, deadline); }

AbstractRealtimeFramePrefixReader::FrameWord SocketFramePrefixReader::readFrameWord() {
    unsigned char bytes[4];
    FrameWord word = {0, false};
    if (!readSocketBytes(*socket, bytes, 4, deadline)) {
        word.failed = true;
        return word;
    }
    const unsigned char* p = bytes;
    word.value = static_cast<uint32_t>(getInt32(p));
    return word;
}

void SocketFramePrefixReader::handleMessage(const BtStr& text) { handler->handleMessage(text); }

void SocketFramePrefixReader::frameStart() {}

bool readFramePrefixes(AbstractRealtimeFramePrefixReader& reader) {
    for (;;) {
        const int step = reader.readNext();
        if (step == AbstractRealtimeFramePrefixReader::kFrameStarts)
            return true;
        if (step == AbstractRealtimeFramePrefixReader::kPrefixFailed)
            return false;
    }
}

bool readFramePrefixes(BhSocketInterface& socket, RealtimeMessageHandlerInterface& handler,
                       BhArrivalDeadline* deadline) {
    SocketFramePrefixReader reader(socket, handler, deadline);
    return readFramePrefixes(reader);
}

Decoded decodePrefixItem(const unsigned char* begin, const unsigned char* end, PrefixItem& item) {
    if (begin == end)
        return Decoded::needsMore(1);
    const size_t given = static_cast<size_t>(end - begin);
    // Written before the item is known to be whole, so the other fields describe this item only
    // after a kComplete result.
    item.byte = begin[0];
    if (item.byte == kFramePrefix) {
        if (given < kFramePrefixBytes)
            return Decoded::needsMore(kFramePrefixBytes);
        const unsigned char* p = begin + 1;
        item.kind = PrefixItem::kFrameStart;
        item.frameWord = static_cast<uint32_t>(getInt32(p));
        return Decoded::complete(kFramePrefixBytes);
    }
    if (item.byte != kMessagePrefix) {
        item.kind = PrefixItem::kOtherByte;
        return Decoded::complete(1);
    }
    const size_t header = 1 + kLengthBytes;
    if (given < header)
        return Decoded::needsMore(header);
    const unsigned char* p = begin + 1;
    const int32_t length = getInt32(p);
    // Checked before the total is formed, so a negative length never turns into a huge size_t and
    // the caller is never asked to gather more than the header plus kMaxMessageBytes.
    if (length < 0 || length > kMaxMessageBytes)
        return Decoded::refused(0);
    const size_t total = header + static_cast<size_t>(length);
    // With a length of 10 and 8 text bytes given, this asks for header + 10 bytes, not for the 2
    // missing; the next call decodes again from the prefix byte.
    if (given < total)
        return Decoded::needsMore(total);
    item.kind = PrefixItem::kMessage;
    // Points into the caller's bytes without a copy or an added terminator, so it is valid only
    // while they are.
    item.text = begin + header;
    item.textLength = length;
    return Decoded::complete(total);
}

}  // namespace BhDovraProtocol
