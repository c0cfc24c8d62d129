// BhDovraConfigExchange: client-config commands sent to a host and the replies waited for.
#pragma once

#include "toolkit/BtDArray.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtNullable.h"
#include "toolkit/BtStr.h"

namespace BhDovraProtocol {

/// How long a reply to a client-config command is waited for.
constexpr float kReplyWaitSeconds = 10.0f;

/// One host's client-config connection, as the host set gives it.
class HostClientConfigProtocolInterface {
public:
    /// Sends message as a command; false when sending failed.
    virtual bool sendCommand(const BtStr& message) = 0;
    /// One bare message, waited for at most the given seconds; null on failure or time-out.
    virtual BtStr receiveReply(float seconds) = 0;

protected:
    ~HostClientConfigProtocolInterface() = default;
};

/// Sends message and waits kReplyWaitSeconds for the reply: the reply text; null when sending
/// failed, no whole reply came in time, or message is null (nothing is sent then).
BtStr sendConfigCommand(const BtStr& message, HostClientConfigProtocolInterface& interface);
/// Sends the support query of mode. A null reply gives false with supported untouched; otherwise
/// supported becomes whether the reply is "ok", and the result is true.
bool queryWantedCameraSupport(int mode, BtNullable<bool>& supported, HostClientConfigProtocolInterface& interface);
/// queryWantedCameraSupport for the realtime, acquire and config modes in this order into the
/// three outputs; stops at the first false and returns it.
bool queryAllWantedCameraSupport(BtNullable<bool>& realtime, BtNullable<bool>& acquire, BtNullable<bool>& config,
                                 HostClientConfigProtocolInterface& interface);
/// Sends wantCamerasCommand(names); true when the reply is "ok". A name holding a double quote is
/// refused with an error before anything is sent (false). Any other reply is false, and an error
/// reply's reason is pushed onto status as an error (a null or other reply pushes nothing).
bool requestWantedCameras(HostClientConfigProtocolInterface& interface, const BtDArray<BtStr>& names,
                          BtExceptionHandler& status);

}  // namespace BhDovraProtocol
