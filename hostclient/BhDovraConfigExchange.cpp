// BhDovraConfigExchange: client-config commands sent to a host and the replies waited for.
#include "hostclient/BhDovraConfigExchange.h"

#include "hostclient/BhDovraCommands.h"
#include "hostclient/BhDovraReplies.h"
#include "toolkit/BtReport.h"

namespace BhDovraProtocol {

// Runs client-config exchanges as request and reply pairs, so a command's reply is awaited before
// the next command goes out. The queries and the camera request all go through sendConfigCommand,
// whose null result covers a null message, a failed send and a reply that did not come.
BtStr sendConfigCommand(const BtStr& message, HostClientConfigProtocolInterface& interface) {
    if (message.isNull() || !interface.sendCommand(message))
        return BtStr();
    return interface.receiveReply(kReplyWaitSeconds);
}

bool queryWantedCameraSupport(int mode, BtNullable<bool>& supported, HostClientConfigProtocolInterface& interface) {
    const BtStr reply = sendConfigCommand(checkWantedCamerasCommand(mode), interface);
    if (reply.isNull())
        return false;
    supported = isOkReply(reply);
    return true;
}

bool queryAllWantedCameraSupport(BtNullable<bool>& realtime, BtNullable<bool>& acquire, BtNullable<bool>& config,
                                 HostClientConfigProtocolInterface& interface) {
    // An answer other than "ok" still counts as answered and does not stop the chain; a missing
    // reply does, leaving earlier outputs set and later ones untouched.
    return queryWantedCameraSupport(kRealtimeMode, realtime, interface) &&
           queryWantedCameraSupport(kAcquireMode, acquire, interface) &&
           queryWantedCameraSupport(kConfigMode, config, interface);
}

bool requestWantedCameras(HostClientConfigProtocolInterface& interface, const BtDArray<BtStr>& names,
                          BtExceptionHandler& status) {
    const BtStr command = wantCamerasCommand(names, status);
    if (command.isNull())
        return false;
    const BtStr reply = sendConfigCommand(command, interface);
    if (isOkReply(reply))
        return true;
    const BtStr reason = errorReplyText(reply);
    // The reason is the host's own text, so it is made printable and bounded before it joins
    // status.
    if (!reason.isNull())
        BtAddError(status, reason.printable(kMaxErrorReasonBytes));
    return false;
}

}  // namespace BhDovraProtocol
