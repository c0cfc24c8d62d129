// BhDovraConfigServer: the host's answers to the client-config commands ('C' and a message, one bare reply each).
#pragma once

#include <ostream>
#include <string>

#include "hostclient/BhSocketInterface.h"
#include "hostclient/server/BhDovraServerConfig.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtStr.h"

namespace BhDovraProtocol {

/// What the config commands of one client connection have set.
struct ConfigClientState {
    /// "enable_realtime_messages" was accepted: the realtime stream carries frame prefixes.
    bool realtimeMessages = false;
    /// "enable_livefeat_messages" was accepted.
    bool liveFeatMessages = false;
    /// The client's cameras (server camera indices) in the client's order; empty for none.
    BtDArray<int> wantedCameras;
};

/// Kinds of ConfigReply.
enum ConfigReplyKind {
    kFinalReply = 0,
    /// A camera search is still running: the final reply follows later.
    kProgressReply = 1
};

/// One reply to a config command.
struct ConfigReply {
    int kind = kFinalReply;
    BtStr text;
};

/// The reason of the error reply to a command whose reply would carry text that the protocol's
/// JSON dialect cannot (a camera or setting name holding a double quote, a number that is not
/// finite).
constexpr const char* kUnsendableReplyReason = "unsendable_text";

/// Answers one command text. A command is a JSON string or an array led by a string, with nothing
/// but white space after it:
/// - "enable_realtime_messages": realtime messages on, "ok". "enable_livefeat_messages": with
///   liveFeatSupported live-feature messages on, "ok", else ["error","unsupported"].
///   "check_realtime_want_cameras": "ok"; "check_acquire_want_cameras" and
///   "check_config_want_cameras": "ok" when the matching support flag is set, else
///   ["error","unsupported"]. Any other string: ["error","unknown_command"].
/// - ["want_cameras",[names]]: the names' indices (cameraIndicesForNames) become the wanted
///   cameras, "ok"; on an error the client has no wanted cameras and the reply is
///   ["error",<the error text>].
/// - ["get_thresholds"]: ["result",[thresholds of the wanted cameras]].
/// - ["get_camera_settings"]: ["result",[the settings object of each wanted camera]].
/// - ["change_setting","<name>",<number>]: the setting changes on every wanted camera, "ok".
///   These three give ["error","no_wanted_cameras"] while the client has none.
/// - ["change_setting",{"device_type":<string>,"setting_name":<string>},<number>]: the device
///   setting changes, "ok".
/// - ["find_available_cameras"]: without search support ["error","unsupported"]; while the search
///   runs ["status","searching"] as a progress reply; once it finished ["result",[names]].
/// - ["change_default_cameras",[names]]: the names' indices go to the application, whose result
///   gives "ok", ["error","unsupported"], ["error",<its reason>] or ["error","bad result"]; a
///   lookup error gives ["error",<the error text>].
/// Anything else, a malformed list, a number that is not finite or text that is not JSON gives
/// ["error","bad_command"]. A reply that would have to carry a double quote or a number that is
/// not finite is replaced by ["error",kUnsendableReplyReason]. peerName and port (the host's
/// own) are passed on with change_default_cameras.
ConfigReply handleConfigCommand(const BtStr& command, AbstractConfig& application, ConfigClientState& client,
                                bool liveFeatSupported, bool acquireWantCamerasSupported,
                                bool configWantCamerasSupported, const std::string& peerName, int port);

/// Serves config commands on a blocking socket: reads one byte at a time; for 'C' reads one
/// message, answers it with handleConfigCommand and writes the reply as a bare message. Any other
/// byte is returned to the caller (which starts the realtime stream on 'R', the live-feature
/// stream on 'f', or serves another command). A progress reply is written like a final one; the
/// final reply of a search still running is the caller's to send later. Returns 0 on failure,
/// after "unable to read command\n", "unable to send config response\n" or "unable to send config
/// progress\n" on diagnostics.
int serveConfigCommands(BhSocketInterface& socket, AbstractConfig& application, ConfigClientState& client,
                        bool liveFeatSupported, bool acquireWantCamerasSupported, bool configWantCamerasSupported,
                        std::ostream& diagnostics);

}  // namespace BhDovraProtocol
