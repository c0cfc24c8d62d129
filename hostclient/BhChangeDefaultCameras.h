// BhChangeDefaultCameras: the command that makes a list of cameras a host's default cameras.
#pragma once

#include "hostclient/BhDovraConfigExchange.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtStr.h"

/// Sends ["change_default_cameras",[<names>]] to host as a client-config command and waits
/// BhDovraProtocol::kReplyWaitSeconds for its reply, which must be "ok". Failures push, as errors:
/// "Failed to send request" when the command cannot be sent; the classification of the reply
/// (BhDovraProtocol::checkOkReply: "No response" when none came in time, "Not supported.", the
/// host's reason or "Unknown response") followed by "Unable to change default cameras."; a name
/// that the protocol cannot send is refused before anything goes out, its error followed by
/// "Unable to change default cameras.".
bool BhChangeDefaultCameras(BhDovraProtocol::HostClientConfigProtocolInterface& host, const BtDArray<BtStr>& names,
                            BtExceptionHandler& handler);
