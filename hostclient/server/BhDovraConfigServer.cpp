// BhDovraConfigServer: the host's answers to the client-config commands ('C' and a message, one bare reply each).
#include "hostclient/server/BhDovraConfigServer.h"

#include "hostclient/BhDovraCommands.h"
#include "hostclient/BhDovraNumbers.h"
#include "hostclient/BhDovraSocketIO.h"
#include "hostclient/BhDovraWire.h"
#include "hostclient/server/BhDovraCameraIndices.h"
#include "hostclient/server/BhDovraWholeMessage.h"
#include "toolkit/BtJSonValue.h"
#include "toolkit/BtOSStream.h"

namespace BhDovraProtocol {

namespace {

// Answers client-config commands, from the socket loop down to the single setting.
// serveConfigCommands reads a prefix byte and a message, has handleConfigCommand parse and
// dispatch it, and writes one reply before it reads on. What the client has chosen lives in
// ConfigClientState: the wanted cameras must be set before thresholds, camera settings or a camera
// setting change can be asked for. Bad requests become error replies and leave the loop running,
// while socket failures end it.
BtStr error(const char* reason) { return errorReply(reason); }

// Leaves kind at its default; findAvailableCameras sets it itself for a search still under way.
ConfigReply finalReply(const BtStr& text) {
    ConfigReply reply;
    reply.text = text;
    return reply;
}

// Replies put strings between double quotes without escaping them, so a string that contains a
// quote would end early and break the message.
bool sendable(const std::string& text) { return text.find('"') == std::string::npos; }

bool sendable(const BtStr& text) { return !text.findChar('"'); }

bool isString(const BtJSonValue* value) { return value != nullptr && value->type == BtJSonValue::String; }

/// The strings of an array that holds nothing but strings.
bool namesOf(const BtJSonValue* value, BtDArray<BtStr>& names) {
    if (value == nullptr || value->type != BtJSonValue::Array)
        return false;
    const BtDArray<BtJSonValue>& items = *value->array;
    names.resize(items.size);
    for (int i = 0; i < items.size; ++i) {
        // On false, names may already hold the elements before the bad one, so callers must not
        // use it then. An empty array succeeds with no names.
        if (items[i].type != BtJSonValue::String)
            return false;
        names[i] = items[i].string->c_str();
    }
    return true;
}

bool finiteNumber(const BtJSonValue* value, double& number) {
    if (value == nullptr || value->type != BtJSonValue::Number || !isFinite(value->number))
        return false;
    number = value->number;
    return true;
}

bool stringMember(const BtJSonValue& object, const char* name, std::string& out) {
    // Dereferences object.object unchecked, so the caller must have made sure that the value is an
    // Object.
    const auto found = object.object->find(name);
    if (found == object.object->end() || found->second.type != BtJSonValue::String)
        return false;
    out = *found->second.string;
    return true;
}

BtStr stringListReply(const char* kind, const BtDArray<BtStr>& names) {
    BtOSStream out;
    out << "[\"" << kind << "\",[";
    for (int i = 0; i < names.size; ++i) {
        // One name with a quote turns the whole reply into an error, and the text built so far is
        // dropped. Otherwise the names a and b end up as ["a","b"] after the kind.
        if (!sendable(names[i]))
            return error(kUnsendableReplyReason);
        out << (i > 0 ? "," : "") << '"' << names[i] << '"';
    }
    out << "]]";
    return out.text();
}

BtStr statusReply(const char* state) {
    BtOSStream out;
    out << "[\"" << kStatusReplyWord << "\",\"" << state << "\"]";
    return out.text();
}

bool sendableRegion(const BtGlobImageRegion& region) {
    // Infinity and NaN have no notation in JSON, so a region with such a bound cannot be sent.
    return isFinite(region.xMin) && isFinite(region.xMax) && isFinite(region.yMin) && isFinite(region.yMax);
}

bool sendableCamera(const BhCameraSettings& camera) {
    if (!sendable(camera.name) || !sendableRegion(camera.imageRegion) || !sendableRegion(camera.acquireImageRegion))
        return false;
    // Each number setting needs a quotable name and a finite value, minimum and maximum; a single
    // bad one rules out the whole camera.
    for (size_t i = 0; i < camera.numberSettings.size(); ++i) {
        const NumberSetting& setting = camera.numberSettings[i];
        if (!sendable(setting.name) || !isFinite(setting.value) || !isFinite(setting.minimum) ||
            !isFinite(setting.maximum))
            return false;
    }
    return true;
}

/// Prints the cameras it is shown as the elements of a settings array, unless one of them cannot
/// travel in the dialect.
class CheckedCameraPrinter final : public CameraVisitor {
public:
    explicit CheckedCameraPrinter(std::ostream& out) : printer(out) {}
    void visit(const BhCameraSettings& camera) override {
        if (!sendableCamera(camera)) {
            // The camera is left out of the output, so the text is then incomplete and must not be
            // sent. The visit returns nothing, which is why the caller has to look at this flag
            // after the last camera.
            allSendable = false;
            return;
        }
        printer.visit(camera);
    }
    // Never set back to true, so a printer serves one reply only.
    bool allSendable = true;

private:
    PrintCameraToArrayVisitor printer;
};

// Handles the commands that are a bare string. The two enable commands record a choice in client,
// while the check commands only report whether something is supported and change nothing.
BtStr stringCommandReply(const std::string& name, ConfigClientState& client, bool liveFeatSupported,
                         bool acquireSupported, bool configSupported) {
    if (name == kEnableRealtimeMessagesName) {
        client.realtimeMessages = true;
        return okReply();
    }
    if (name == kEnableLiveFeatMessagesName) {
        // Tested before the flag is set, so a refused request leaves the client's state as it was.
        if (!liveFeatSupported)
            return error(kUnsupportedReason);
        client.liveFeatMessages = true;
        return okReply();
    }
    if (name == kCheckRealtimeWantCamerasName)
        return okReply();
    if (name == kCheckAcquireWantCamerasName)
        return acquireSupported ? okReply() : error(kUnsupportedReason);
    if (name == kCheckConfigWantCamerasName)
        return configSupported ? okReply() : error(kUnsupportedReason);
    return error(kUnknownCommandReason);
}

BtStr wantCameras(const BtJSonValue& command, AbstractConfig& application, ConfigClientState& client) {
    BtDArray<BtStr> names;
    // A malformed list returns before client is touched, so the earlier choice of cameras stays in
    // force. An unknown or duplicate name, below, clears it instead.
    if (!namesOf(arrayElement(command, 1), names))
        return error(kBadCommandReason);
    const CameraIndices found = cameraIndicesForNames(names, application);
    if (!found.error.isNull()) {
        client.wantedCameras.setSize(0);
        // The error text quotes the name the client sent, which may itself contain a double quote;
        // a fixed reason is sent in that case.
        return sendable(found.error) ? errorReply(found.error) : error(kUnsendableReplyReason);
    }
    client.wantedCameras = found.indices;
    return okReply();
}

BtStr thresholds(AbstractConfig& application, const ConfigClientState& client) {
    BtOSStream out;
    out << "[\"" << kResultReplyWord << "\",[";
    // The values follow the order of the wanted cameras and carry no names, so the client matches
    // them by position.
    for (int i = 0; i < client.wantedCameras.size; ++i)
        out << (i > 0 ? "," : "") << application.threshold(client.wantedCameras[i]);
    out << "]]";
    return out.text();
}

BtStr cameraSettings(AbstractConfig& application, const ConfigClientState& client) {
    BtOSStream out;
    out << "[\"" << kResultReplyWord << "\",[";
    CheckedCameraPrinter printer(out);
    for (int i = 0; i < client.wantedCameras.size; ++i)
        application.visitCameraSettings(client.wantedCameras[i], printer);
    out << "]]";
    // Can be judged only after all the cameras have been visited. If one could not be printed, the
    // text is thrown away in favour of the error.
    if (!printer.allSendable)
        return error(kUnsendableReplyReason);
    return out.text();
}

BtStr changeSetting(const BtJSonValue& command, AbstractConfig& application, const ConfigClientState& client) {
    const BtJSonValue* target = arrayElement(command, 1);
    double value = 0;
    if (target == nullptr || !finiteNumber(arrayElement(command, 2), value))
        return error(kBadCommandReason);
    // A device setting does not belong to a camera, so it is changed even when the client has not
    // chosen any.
    if (target->type == BtJSonValue::Object) {
        std::string deviceType;
        std::string settingName;
        if (!stringMember(*target, "device_type", deviceType) || !stringMember(*target, "setting_name", settingName))
            return error(kBadCommandReason);
        application.changeDeviceSetting(deviceType, settingName, value);
        return okReply();
    }
    if (target->type != BtJSonValue::String)
        return error(kBadCommandReason);
    // Without this check the loop would change nothing and the client would still be told that all
    // went well.
    if (client.wantedCameras.size == 0)
        return error(kNoWantedCamerasReason);
    // The message names no camera: the one value goes to each of the client's wanted cameras.
    for (int i = 0; i < client.wantedCameras.size; ++i)
        application.changeSetting(client.wantedCameras[i], *target->string, value);
    return okReply();
}

ConfigReply findAvailableCameras(AbstractConfig& application) {
    if (!application.cameraSearchSupported())
        return finalReply(error(kUnsupportedReason));
    bool finished = false;
    BtDArray<BtStr> names;
    application.cameraSearchResult(finished, names);
    // An unfinished search is not waited for. The client gets a status reply marked as progress,
    // and names is not looked at.
    if (!finished) {
        ConfigReply reply;
        reply.kind = kProgressReply;
        reply.text = statusReply(kSearchingStatus);
        return reply;
    }
    return finalReply(stringListReply(kResultReplyWord, names));
}

BtStr changeDefaultCameras(const BtJSonValue& command, AbstractConfig& application, const std::string& peerName,
                           int port) {
    BtDArray<BtStr> names;
    if (!namesOf(arrayElement(command, 1), names))
        return error(kBadCommandReason);
    // Resolved into a local result, so neither success nor failure here affects the client's own
    // wantedCameras.
    const CameraIndices found = cameraIndicesForNames(names, application);
    if (!found.error.isNull())
        return sendable(found.error) ? errorReply(found.error) : error(kUnsendableReplyReason);
    BtStr reason;
    switch (application.changeDefaultCameras(found.indices, peerName, port, reason)) {
    case kDefaultCamerasChanged:
        return okReply();
    case kDefaultCamerasUnsupported:
        return error(kUnsupportedReason);
    case kDefaultCamerasRefused:
        // A refusal without a reason is sent with an empty one, so sendable and errorReply do not
        // get a null string.
        if (reason.isNull())
            reason = "";
        return sendable(reason) ? errorReply(reason) : error(kUnsendableReplyReason);
    // Covers a value from the application outside the three enumerators, so that the client still
    // gets a reply.
    default:
        return error("bad result");
    }
}

}  // namespace

ConfigReply handleConfigCommand(const BtStr& command, AbstractConfig& application, ConfigClientState& client,
                                bool liveFeatSupported, bool acquireWantCamerasSupported,
                                bool configWantCamerasSupported, const std::string& peerName, int port) {
    BtJSonValue value;
    if (!parseWholeMessage(command, value))
        return finalReply(error(kBadCommandReason));
    // Commands without arguments may be a bare string; the others are arrays led by their name. An
    // unrecognized bare string gives kUnknownCommandReason, an unrecognized array name
    // kBadCommandReason.
    if (value.type == BtJSonValue::String)
        return finalReply(stringCommandReply(*value.string, client, liveFeatSupported, acquireWantCamerasSupported,
                                             configWantCamerasSupported));
    const BtJSonValue* kind = arrayElement(value, 0);
    if (!isString(kind))
        return finalReply(error(kBadCommandReason));
    const std::string& name = *kind->string;
    if (name == kWantCamerasName)
        return finalReply(wantCameras(value, application, client));
    // The wanted cameras are checked here because thresholds itself would answer an empty choice
    // with an empty list, not an error.
    if (name == kGetThresholdsName)
        return finalReply(client.wantedCameras.size == 0 ? error(kNoWantedCamerasReason) : thresholds(application, client));
    if (name == kGetCameraSettingsName)
        return finalReply(client.wantedCameras.size == 0 ? error(kNoWantedCamerasReason)
                                                         : cameraSettings(application, client));
    if (name == kFindAvailableCamerasName)
        return findAvailableCameras(application);
    if (name == kChangeDefaultCamerasName)
        return finalReply(changeDefaultCameras(value, application, peerName, port));
    if (name == kChangeSettingName)
        return finalReply(changeSetting(value, application, client));
    return finalReply(error(kBadCommandReason));
}

int serveConfigCommands(BhSocketInterface& socket, AbstractConfig& application, ConfigClientState& client,
                        bool liveFeatSupported, bool acquireWantCamerasSupported, bool configWantCamerasSupported,
                        std::ostream& diagnostics) {
    for (;;) {
        unsigned char byte = 0;
        if (!readSocketBytes(socket, &byte, 1)) {
            diagnostics << "unable to read command\n";
            return 0;
        }
        // Any other byte ends the config dialogue and goes to the caller as the return value. It
        // has already been taken from the socket, so the caller must act on it and not read it
        // again.
        if (byte != kCommandPrefix)
            return byte;
        const BtStr command = receiveMessage(socket);
        if (command.isNull()) {
            diagnostics << "unable to read command\n";
            return 0;
        }
        // The peer's name and the local port are needed by just one command, the change of default
        // cameras.
        const ConfigReply reply =
            handleConfigCommand(command, application, client, liveFeatSupported, acquireWantCamerasSupported,
                                configWantCamerasSupported, socket.peerName(), socket.localPort());
        if (!writeLengthPrefixed(socket, reply.text)) {
            // The reply's kind affects only the wording of this line; progress and final replies
            // are written alike, and the loop goes on after both.
            diagnostics << (reply.kind == kProgressReply ? "unable to send config progress\n"
                                                         : "unable to send config response\n");
            return 0;
        }
    }
}

}  // namespace BhDovraProtocol
