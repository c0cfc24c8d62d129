// BhDovraCommands: the texts of the commands the client sends on a host's main connection.
#include "hostclient/BhDovraCommands.h"

#include "hostclient/BhDovraSocketIO.h"
#include "toolkit/BtOSStream.h"
#include "toolkit/BtReport.h"

namespace BhDovraProtocol {

bool checkSendableText(const BtStr& text, const char* what, BtExceptionHandler& status) {
    if (!text.findChar('"'))
        return true;
    BtReportError(status, "The %s '%s' holds a double quote, which the camera-server protocol cannot send.", what,
                  text.cStr());
    return false;
}

BtStr enableRealtimeMessagesCommand() { return "\"enable_realtime_messages\""; }

BtStr enableLiveFeatMessagesCommand() { return "\"enable_livefeat_messages\""; }

BtStr checkWantedCamerasCommand(int mode) {
    switch (mode) {
    case kRealtimeMode:
        return "\"check_realtime_want_cameras\"";
    case kAcquireMode:
        return "\"check_acquire_want_cameras\"";
    case kConfigMode:
        return "\"check_config_want_cameras\"";
    default:
        return "\"check_want_cameras\"";
    }
}

BtStr wantCamerasCommand(const BtDArray<BtStr>& names, BtExceptionHandler& status) {
    for (int i = 0; i < names.size; ++i) {
        if (!checkSendableText(names[i], "camera name", status))
            return BtStr();
    }
    BtOSStream out;
    out << "[\"want_cameras\",[";
    for (int i = 0; i < names.size; ++i)
        out << (i ? "," : "") << '"' << names[i].cStr() << '"';
    out << "]]";
    return out.text();
}

BtStr getThresholdsCommand() { return "[\"get_thresholds\"]"; }

BtStr getCameraSettingsCommand() { return "[\"get_camera_settings\"]"; }

BtStr findAvailableCamerasCommand() { return "[\"find_available_cameras\"]"; }

BtStr errorReply(const BtStr& reason) {
    BtOSStream out;
    out << "[\"error\",\"" << reason.cStr() << "\"]";
    return out.text();
}

bool sendEnableRealtimeMessages(BhSocketInterface& socket) {
    return sendCommand(socket, enableRealtimeMessagesCommand());
}

bool sendEnableLiveFeatMessages(BhSocketInterface& socket) {
    return sendCommand(socket, enableLiveFeatMessagesCommand());
}

bool sendCheckWantedCameras(BhSocketInterface& socket, int mode) {
    return sendCommand(socket, checkWantedCamerasCommand(mode));
}

}  // namespace BhDovraProtocol
