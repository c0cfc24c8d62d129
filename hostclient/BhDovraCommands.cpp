// BhDovraCommands: the texts of the commands the client sends on a host's main connection.
#include "hostclient/BhDovraCommands.h"

#include "hostclient/BhDovraSocketIO.h"
#include "hostclient/BhDovraWire.h"
#include "toolkit/BtOSStream.h"
#include "toolkit/BtReport.h"

namespace BhDovraProtocol {

bool checkSendableText(const BtStr& text, const char* what, BtExceptionHandler& status) {
    // Names are placed between double quotes without escaping, so a quote inside one would end the
    // string early and change the command.
    if (!text.findChar('"'))
        return true;
    BtReportError(status, "The %s '%s' holds a double quote, which the camera-server protocol cannot send.", what,
                  text.printable().cStr());
    return false;
}

namespace {

// The command name as a JSON string.
BtStr stringCommand(const char* name) {
    // Nothing is escaped, which suits the fixed protocol names passed in; text from elsewhere goes
    // through other functions.
    BtOSStream out;
    out << '"' << name << '"';
    return out.text();
}

// ["<name>"].
BtStr arrayCommand(const char* name) {
    BtOSStream out;
    out << "[\"" << name << "\"]";
    return out.text();
}

}  // namespace

BtStr enableRealtimeMessagesCommand() { return stringCommand(kEnableRealtimeMessagesName); }

BtStr enableLiveFeatMessagesCommand() { return stringCommand(kEnableLiveFeatMessagesName); }

// Any mode other than the three listed gets the general query instead of an error.
BtStr checkWantedCamerasCommand(int mode) {
    switch (mode) {
    case kRealtimeMode:
        return stringCommand(kCheckRealtimeWantCamerasName);
    case kAcquireMode:
        return stringCommand(kCheckAcquireWantCamerasName);
    case kConfigMode:
        return stringCommand(kCheckConfigWantCamerasName);
    default:
        return stringCommand(kCheckWantCamerasName);
    }
}

// All names are checked before anything is written, so the result is a whole command or a null
// string, with the first unsuitable name reported on status.
BtStr wantCamerasCommand(const BtDArray<BtStr>& names, BtExceptionHandler& status) {
    for (int i = 0; i < names.size; ++i) {
        if (!checkSendableText(names[i], "camera name", status))
            return BtStr();
    }
    BtOSStream out;
    out << "[\"" << kWantCamerasName << "\",[";
    // No comma goes before the first name: a and b give ["a","b"] as the inner array, and an empty
    // list gives [].
    for (int i = 0; i < names.size; ++i)
        out << (i ? "," : "") << '"' << names[i].cStr() << '"';
    out << "]]";
    return out.text();
}

// The three requests from here on are one-element arrays, unlike the plain strings above.
// requestCameraSettings passes its one to sendConfigCommand.
BtStr getThresholdsCommand() { return arrayCommand(kGetThresholdsName); }

BtStr getCameraSettingsCommand() { return arrayCommand(kGetCameraSettingsName); }

BtStr findAvailableCamerasCommand() { return arrayCommand(kFindAvailableCamerasName); }

BtStr okReply() { return stringCommand(kOkReplyWord); }

// The reason is written between the quotes as it is; checkSendableText is not called here, so it
// is up to the caller to pass text without a double quote.
BtStr errorReply(const BtStr& reason) {
    BtOSStream out;
    out << "[\"" << kErrorReplyWord << "\",\"" << reason.cStr() << "\"]";
    return out.text();
}

// The result is sendCommand's own; no reply is read here, and the same goes for the two functions
// below.
bool sendEnableRealtimeMessages(BhSocketInterface& socket) {
    return sendCommand(socket, enableRealtimeMessagesCommand());
}

bool sendEnableLiveFeatMessages(BhSocketInterface& socket) {
    return sendCommand(socket, enableLiveFeatMessagesCommand());
}

// mode is handed on unchecked, so an unlisted value sends the general query.
bool sendCheckWantedCameras(BhSocketInterface& socket, int mode) {
    return sendCommand(socket, checkWantedCamerasCommand(mode));
}

}  // namespace BhDovraProtocol
