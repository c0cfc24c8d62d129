// BhDovraCameraSettingsRequest: asking a host for its camera settings, by the legacy byte command or the client-config command.
#include "hostclient/BhDovraCameraSettingsRequest.h"

#include <cstring>
#include <iostream>
#include <memory>

#include "hostclient/BhDovraByteReplies.h"
#include "hostclient/BhDovraCameraSettingsReader.h"
#include "hostclient/BhDovraCommands.h"
#include "hostclient/BhDovraErrorHandlers.h"
#include "hostclient/BhDovraJSonReceiver.h"
#include "hostclient/BhDovraReplies.h"
#include "hostclient/BhDovraWire.h"
#include "toolkit/BtJSonValue.h"
#include "toolkit/BtReport.h"

namespace BhDovraProtocol {

namespace {

// Errors of the legacy reply go onto a status handler as they are; warnings to the error stream.
class LegacySettingsErrorHandler final : public ErrorHandler {
public:
    // Keeps only a pointer, so status must outlive the handler; readSettings makes the handler as
    // a local for one parse.
    explicit LegacySettingsErrorHandler(BtExceptionHandler& status) : status(&status) {}
    void error(const std::string& message) override { BtAddError(*status, BtStr(message.c_str())); }
    void warning(const std::string& message) override {
        std::cerr << "Warning reading settings: " << message << "\n";
    }

private:
    BtExceptionHandler* status;
};

}  // namespace

// Sends the command, receives until the length and its text are complete, copies the text out and
// consumes it from the buffer, and only then parses the copy.
bool readSettings(CameraArrayBuilder& builder, ReadWriteInterface& readWrite, BtExceptionHandler& status) {
    // Only an error of this request fails it: the process-wide handler may still hold an older one,
    // e.g. of the host asked before.
    const BtExceptionHandler::Message* before = status.top();
    for (int i = 0; i < kLetterCommandBytes; ++i)
        readWrite.write(&kLegacySettingsCommand[i], 1);
    ExactReceiveBuffer exact(readWrite);
    ReceiveBufferInterface* own = readWrite.receiveBuffer();
    // The local buffer stands in when readWrite has none of its own, so the code below works the
    // same way on either. Bytes already held are decoded before anything is received.
    ReceiveBufferInterface& in = own != nullptr ? *own : exact;
    int n = 0;
    const unsigned char* bytes = nullptr;
    Decoded decoded = decodeLengthPrefixedText(in.begin(), in.end(), n, bytes);
    // decoded.length is the total wanted from the start of the message, not the missing part. For
    // a text of 100 bytes it is first the 4 length bytes, then 104.
    while (decoded.outcome == Decoded::kNeedsMore) {
        const int wanted = static_cast<int>(decoded.length);
        const int held = in.receive(wanted);
        if (held < wanted) {
            // A wanted total equal to kLengthBytes means the length itself is incomplete. That
            // case goes to the diagnostic only and leaves status alone.
            if (wanted == kLengthBytes) {
                reportShortRead(kLengthBytes, held);
                return false;
            }
            BtAddError(status, "Socket read error");
            return false;
        }
        // Decoded afresh from begin() after every receive, because n and bytes describe the buffer
        // as it stood at the previous call.
        decoded = decodeLengthPrefixedText(in.begin(), in.end(), n, bytes);
    }
    // Only the length field is consumed, since the text it announces was not accepted. A negative
    // n returns false without adding an error; one above the limit adds it.
    if (decoded.outcome == Decoded::kRefused) {
        in.consume(kLengthBytes);
        if (n > kMaxMessageBytes)
            BtAddError(status, "Socket read error");
        return false;
    }
    // Comparing with the top message taken at the start catches errors added during the exchange,
    // even when a complete reply arrived.
    if (status.errorAddedSince(before))
        return false;
    // The received text carries no terminator and readCameraArray needs one, hence the copy with
    // one more byte. An n of 0 gives an empty string.
    std::unique_ptr<char[]> text(new char[static_cast<size_t>(n) + 1]);
    std::memcpy(text.get(), bytes, static_cast<size_t>(n));
    text[n] = '\0';
    // Must follow the copy, because bytes points into the buffer. Consuming before the parse takes
    // the whole message off the buffer even if its JSON turns out to be bad.
    in.consume(static_cast<int>(decoded.length));
    const char* cursor = text.get();
    LegacySettingsErrorHandler handler(status);
    return readCameraArray(cursor, builder, handler);
}

bool requestCameraSettings(HostClientConfigProtocolInterface& interface, CameraArrayBuilder& builder) {
    const BtStr reply = sendConfigCommand(getCameraSettingsCommand(), interface);
    if (reply.isNull())
        return false;
    return parseCameraSettingsResult(reply, builder);
}

bool parseCameraSettingsResult(const BtStr& reply, CameraArrayBuilder& builder) {
    BtJSonValue value;
    if (!parseMessageValue(reply, value) || value.type != BtJSonValue::Array)
        return false;
    const BtDArray<BtJSonValue>& items = *value.array;
    // The order of the tests matters: the size guards the index, and the type guards the string
    // pointer. ["result"] alone is refused, while items after the second are ignored.
    if (items.size < 2 || items[0].type != BtJSonValue::String || *items[0].string != kResultReplyWord)
        return false;
    // Turning the value back into text lets readCameraArray serve both protocols. Positions in its
    // messages therefore count within this rewritten text, not within the reply as received.
    const BtStr cameras = valueText(items[1]);
    if (cameras.isNull())
        return false;
    bool failed = false;
    FlagErrorHandler handler(&failed);
    const char* cursor = cameras.cStr();
    return readCameraArray(cursor, builder, handler);
}

bool getHostSettings(ReadWriteInterface& readWrite, const BtNullable<BtDArray<BtStr> >& wantedNames,
                     HostClientConfigProtocolInterface* config, CameraArrayBuilder& builder,
                     BtNullable<bool>& realtime, BtNullable<bool>& acquire, BtNullable<bool>& configSupport,
                     BtExceptionHandler& status) {
    // Without a config interface the three outputs keep whatever the caller put in them.
    if (config != nullptr && !queryAllWantedCameraSupport(realtime, acquire, configSupport, *config))
        return false;
    // A null list means that no choice was made. An empty list that is not null is still a choice
    // and takes the config path below.
    if (wantedNames.isNull)
        return readSettings(builder, readWrite, BtGlobalExceptionHandler);
    if (config == nullptr) {
        BtAddError(status, "Wanted cameras need the client-config protocol, which the host does not speak.");
        return false;
    }
    // The names go out before the settings are requested, and if sending them fails the settings
    // are not asked for.
    if (!requestWantedCameras(*config, wantedNames.value, status))
        return false;
    return requestCameraSettings(*config, builder);
}

}  // namespace BhDovraProtocol
