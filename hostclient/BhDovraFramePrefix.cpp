// BhDovraFramePrefix: the in-stream messages a host sends ahead of each realtime frame, and their reader.
#include "hostclient/BhDovraFramePrefix.h"

#include <iostream>

#include "hostclient/BhDovraBytes.h"
#include "hostclient/BhDovraSocketIO.h"

namespace BhDovraProtocol {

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
        return readFrameWord().failed ? kPrefixFailed : kFrameStarts;
    }
    std::cerr << "Reading frame prefix: unknown character '" << static_cast<char>(prefix.byte) << "'\n";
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

}  // namespace BhDovraProtocol
