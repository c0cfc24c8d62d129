// BhChangeDefaultCameras: the command that makes a list of cameras a host's default cameras.
#include "hostclient/BhChangeDefaultCameras.h"

#include "hostclient/BhDovraCameraAssignment.h"
#include "hostclient/BhDovraReplies.h"
#include "hostclient/BhIPHost.h"
#include "hostclient/BhIPHostClientConfig.h"

namespace {

// Tells one host which cameras are its defaults and succeeds only on an ok reply. The free
// function builds the message, sends it and waits for the answer, in that order, over the
// interface it is given. The BhIPHost method first initialises and connects its single host, wraps
// that host's socket and hands it to the free function. Errors gather on the caller's handler,
// with the specific cause below this general text when the message or the reply fails.
constexpr char kUnableToChange[] = "Unable to change default cameras.";

} // namespace

bool BhChangeDefaultCameras(BhDovraProtocol::HostClientConfigProtocolInterface& host, const BtDArray<BtStr>& names,
                            BtExceptionHandler& handler) {
    const BtStr message = BhDovraProtocol::changeDefaultCamerasMessage(names, handler);
    // A null message means that a name was refused, so nothing has been sent yet.
    if (message.isNull()) {
        handler.addError(kUnableToChange);
        return false;
    }
    if (!host.sendCommand(message)) {
        handler.addError("Failed to send request");
        return false;
    }
    const BtStr reply = host.receiveReply(BhDovraProtocol::kReplyWaitSeconds);
    if (!BhDovraProtocol::checkOkReply(reply, handler)) {
        handler.addError(kUnableToChange);
        return false;
    }
    return true;
}

bool BhIPHost::changeDefaultCameras(const BtDArray<BtStr>& names, BtExceptionHandler& handler) {
    // No host at all is refused too, so hosts[0] exists below.
    if (hosts.size != 1) {
        handler.addError("Can't change defaults for mulltiple hosts.");
        return false;
    }
    // Only an error that the initialisation left on the process-wide handler counts, not an older one.
    const BtExceptionHandler::Message* before = BtGlobalExceptionHandler.top();
    if (!initialise(handler))
        return false;
    if (BtGlobalExceptionHandler.errorAddedSince(before))
        return false;
    if (!connectSockets(handler))
        return false;
    Impl::NormalClientConfigProtocol protocol;
    Impl::HostClientConfigProtocolWrapper wrapper(protocol, hosts[0].fd);
    const bool changed = BhChangeDefaultCameras(wrapper, names, handler);
    // The result is held in changed so that the sockets are closed after a failed command as well
    // as after a good one.
    closeSockets();
    return changed;
}
