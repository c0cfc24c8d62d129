// BhIPHost in-stream messages: enabling them on the hosts, sending them, and reading realtime frame prefixes.
#include "hostclient/BhIPHost.h"

#include <cstdio>
#include <iostream>

#include "hostclient/BhDovraCommands.h"
#include "hostclient/BhDovraConfigExchange.h"
#include "hostclient/BhDovraEcho.h"
#include "hostclient/BhDovraFramePrefix.h"
#include "hostclient/BhDovraJSonReceiver.h"
#include "hostclient/BhDovraRealtimeMessageParser.h"
#include "hostclient/BhDovraReplies.h"
#include "hostclient/BhDovraSocketIO.h"
#include "hostclient/BhDovraStreamMessages.h"
#include "hostclient/BhIPHostClientConfig.h"
#include "hostclient/BhBorrowedSocket.h"

namespace {

// A host's text, cut short when it is long.
void writeText(const BtStr& text) {
    // Writing by length rather than as a format string means a '%' or a zero byte in a host's text
    // reaches stderr as plain data.
    const std::string echoed = BhDovraProtocol::echoedText(text);
    fwrite(echoed.data(), 1, echoed.size(), stderr);
}

// An in-stream message on a descriptor that stays with its record.
bool sendOnDescriptor(int fd, const BtStr& text) {
    BhBorrowedSocket socket(fd);
    const bool sent = BhDovraProtocol::sendMessage(socket, text);
    return sent;
}

// Hands the messages of one host's realtime stream to the caller's receiver with the host's index.
class HostMessageHandler final : public BhDovraProtocol::RealtimeMessageHandlerInterface {
public:
    // Keeps a pointer to the receiver without owning it, so the receiver must outlive this object;
    // readHostFramePrefix builds one on its stack for each call.
    HostMessageHandler(int hostIndex, BhIPHost::RealtimeMessageHandlerInterface& receiver)
        : hostIndex(hostIndex), receiver(&receiver) {}

    void handleMessage(const BtStr& text) override {
        // The event handler exists just for this call and points back here, so the parser must
        // make its callbacks before it returns.
        EventHandler events(*this);
        BhDovraProtocol::parseRealtimeMessageFromServer(text, events);
    }

private:
    class EventHandler final : public BhDovraProtocol::RealtimeClientEventHandler {
    public:
        explicit EventHandler(HostMessageHandler& owner) : owner(&owner) {}

        // Frame and timecode rates are dropped here; the receiver hears nothing of them.
        void frameRate(float) override {}
        void timecodeRate(float) override {}
        void rectangularMasks(const BhDovraProtocol::RectangularMaskLists& masks) override {
            owner->receiver->rectangularMasks(owner->hostIndex, masks);
        }
        void onlineStates(const BhDovraProtocol::OnlineStates& states) override {
            owner->receiver->onlineStates(owner->hostIndex, states);
        }
        void settingChanged(int camera, const BtStr& name, double value) override {
            owner->receiver->settingChanged(owner->hostIndex, camera, name, value);
        }
        void thresholdChanged(int camera, int value) override {
            owner->receiver->thresholdChanged(owner->hostIndex, camera, value);
        }
        // An unknown message is logged and otherwise ignored. Nothing is reported back to the
        // prefix reader, which carries on with the next item.
        void unrecognisedMessage(const BtStr& text) override {
            fputs("Got unknown message: ", stderr);
            writeText(text);
            fputs("\n", stderr);
        }

    private:
        HostMessageHandler* owner;
    };

    int hostIndex;
    BhIPHost::RealtimeMessageHandlerInterface* receiver;
};

} // namespace

// Asks the hosts one after another to turn on one kind of message and records the answer in the
// matching flag. A host that refuses is no failure. A null reply ends the pass with false: hosts
// already asked keep their flags and later ones are not asked.
bool BhIPHost::checkMessageSupport(MessageKind kind) {
    const bool realtime = kind == kRealtimeMessageKind;
    const BtStr command = realtime                          ? BhDovraProtocol::enableRealtimeMessagesCommand()
                          : kind == kLiveFeatMessageKind ? BhDovraProtocol::enableLiveFeatMessagesCommand()
                                                          : BtStr();
    const char* word = realtime ? "realtime" : "livefeat";
    Impl::NormalClientConfigProtocol protocol;
    for (int i = 0; i < hosts.size; ++i) {
        Host& record = hosts[i];
        // Placeholders, unconnected records and hosts without the config protocol bit are passed
        // over with their flags unchanged. The capability flags come from the camera-count reply,
        // so that pass has to come first.
        if (record.disabled || record.fd == -1 || (record.capabilityFlags & Host::kSpeaksConfigProtocol) == 0)
            continue;
        Impl::HostClientConfigProtocolWrapper wrapper(protocol, record.fd);
        const BtStr reply = BhDovraProtocol::sendConfigCommand(command, wrapper);
        if (reply.isNull()) {
            fputs("Socket error reading response\n", stderr);
            return false;
        }
        // This flag decides whether later sends and, for realtime, prefix reads touch the host at
        // all.
        if (BhDovraProtocol::isOkReply(reply)) {
            (realtime ? record.realtimeMessages : record.liveFeatMessages) = true;
            continue;
        }
        // A reply that is neither OK nor a plain refusal is echoed first, then falls through and
        // counts as no support.
        if (!BhDovraProtocol::isUnsupportedReply(reply)) {
            fputs("Unknown response: ", stderr);
            writeText(reply);
            fputs("\n", stderr);
        }
        fprintf(stderr, "Host: %s does not support %s messages.\n", record.name.printable().cStr(), word);
    }
    return true;
}

bool BhIPHost::checkRealtimeSupport() { return checkMessageSupport(kRealtimeMessageKind); }

bool BhIPHost::checkLiveFeatSupport() { return checkMessageSupport(kLiveFeatMessageKind); }

// Sends to each enabled host whose realtime flag is set, going on after a failure so that one
// broken connection does not keep the message from the others. With no such host it returns true
// without sending.
bool BhIPHost::sendMessageToRealtimeHosts(const BtStr& text, int* failedHost) {
    bool all = true;
    for (int i = 0; i < hosts.size; ++i) {
        if (!hosts[i].disabled && hosts[i].realtimeMessages && !sendOnDescriptor(hosts[i].fd, text)) {
            // The flag all is still true at the first failure only, so failedHost gets the lowest
            // failing index. If hosts 1 and 3 of four fail, it becomes 1, host 2 is still sent to,
            // and the result is false. Without a failure failedHost is left untouched.
            if (all && failedHost != nullptr)
                *failedHost = i;
            all = false;
        }
    }
    return all;
}

// Reaches just the hosts already flagged for realtime messages, so checkRealtimeSupport has to run
// beforehand.
bool BhIPHost::enableRectangularMasksMonitor(int* failedHost) {
    return sendMessageToRealtimeHosts(BhDovraProtocol::monitorMessage(BhDovraProtocol::kRectangularMasksMonitor),
                                      failedHost);
}

// Having nothing to send counts as success, so callers can use this on any record without testing
// its flags.
bool BhIPHost::Host::sendLiveFeatMessage(const BtStr& text) {
    if (disabled || !liveFeatMessages)
        return true;
    return sendOnDescriptor(fd, text);
}

// Same failure rule as sendMessageToRealtimeHosts; the choice of hosts is left to the record's own
// sendLiveFeatMessage.
bool BhIPHost::sendMessageToLiveFeatHosts(const BtStr& text, int* failedHost) {
    bool all = true;
    for (int i = 0; i < hosts.size; ++i) {
        if (!hosts[i].sendLiveFeatMessage(text)) {
            if (all && failedHost != nullptr)
                *failedHost = i;
            all = false;
        }
    }
    return all;
}

bool BhIPHost::sendCameraMessage(int camera, const BtStr& text) {
    int local = 0;
    const int index = hostIndexForCamera(camera, &local);
    if (index == kNoHost)
        return false;
    // The local camera number counts from 1 and the message's number from 0: local camera 3 is
    // sent as 2.
    return sendOnDescriptor(hosts[index].fd, BhDovraProtocol::cameraMessage(local - 1, text));
}

// Sends through the record's live-feat check, so a camera on a host without these messages gives
// true with nothing sent. False means that no host has the camera or that the send failed.
bool BhIPHost::sendLiveFeatCameraMessage(int camera, const BtStr& text) {
    int local = 0;
    const int index = hostIndexForCamera(camera, &local);
    if (index == kNoHost)
        return false;
    return hosts[index].sendLiveFeatMessage(BhDovraProtocol::cameraMessage(local - 1, text));
}

// Decodes items from the front of the received bytes, handing over messages as they come, until a
// frame start ends the prefix with true. Messages handled before a failure stay handled.
bool BhIPHost::Host::readFramePrefixes(BhDovraProtocol::RealtimeMessageHandlerInterface& handler,
                                       BhArrivalDeadline* deadline) {
    for (;;) {
        BhDovraProtocol::PrefixItem item;
        const BhDovraProtocol::Decoded decoded = BhDovraProtocol::decodePrefixItem(received.begin(), received.end(), item);
        const int length = static_cast<int>(decoded.length);
        if (decoded.outcome == BhDovraProtocol::Decoded::kNeedsMore) {
            // Here length is the total the decoder needs from the front of the buffer, not the
            // number missing. With 2 bytes held and 6 needed, 6 is asked for, and a return of 5
            // ends the read with false. Otherwise the same item is decoded again from its start.
            if (receiveStream(length, kFramePrefixSeconds, deadline) < length)
                return false;
            continue;
        }
        if (decoded.outcome == BhDovraProtocol::Decoded::kRefused) {
            // The rest of the message stays unread, so nothing after it can be told from text.
            received.reset();
            // A plain file has no connection to end. The descriptor number stays in the record, so
            // close still has to release it.
            if (!isPlainFile())
                BhDovraProtocol::endConnectionInPlace(fd);
            return false;
        }
        switch (item.kind) {
        case BhDovraProtocol::PrefixItem::kMessage: {
            // The string is built before consume gives up the bytes that item.text points to. The
            // text is textLength long, while length covers the whole item. By the time the handler
            // runs, the buffer is already past this message.
            const BtStr text(reinterpret_cast<const char*>(item.text), item.textLength);
            received.consume(length);
            handler.handleMessage(text);
            break;
        }
        case BhDovraProtocol::PrefixItem::kFrameStart:
            // Takes off the frame start alone. Frame bytes received along with it stay in the
            // buffer, where Host::read looks first.
            received.consume(length);
            return true;
        default:
            // An unknown item is skipped by its decoded length and reading goes on, so stray bytes
            // do not end the stream.
            std::cerr << "Reading frame prefix: unknown character '" << BhDovraProtocol::echoedByte(item.byte) << "'\n";
            received.consume(length);
            break;
        }
    }
}

// A host without realtime messages has no prefix to read: it gives true and its stream is not
// touched. The index must be that of an existing host.
bool BhIPHost::readHostFramePrefix(int index, RealtimeMessageHandlerInterface& receiver, BtExceptionHandler& handler,
                                   BhArrivalDeadline* deadline) {
    Host& record = hosts[index];
    if (record.disabled || !record.realtimeMessages)
        return true;
    HostMessageHandler messages(index, receiver);
    if (record.readFramePrefixes(messages, deadline))
        return true;
    handler.addError("Error reading frame prefix.");
    return false;
}

// Reads the hosts in order and, unlike the sending methods, stops at the first failure, leaving
// later hosts' prefixes unread. One deadline object serves all the hosts, and failedHost is set on
// failure alone.
bool BhIPHost::readFramePrefix(RealtimeMessageHandlerInterface& receiver, BtExceptionHandler& handler,
                               BhArrivalDeadline* deadline, int* failedHost) {
    for (int i = 0; i < hosts.size; ++i) {
        if (!readHostFramePrefix(i, receiver, handler, deadline)) {
            if (failedHost != nullptr)
                *failedHost = i;
            return false;
        }
    }
    return true;
}
