// HostScripts: byte texts and host sets that the host-operation tests script their peers with.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "hostclient/BhIPHost.h"
#include "tests/support/HostPeer.h"
#include "toolkit/BtClockInterface.h"

namespace hosttest {

/// v as four bytes, big-endian.
std::string i32(int32_t v);
/// text framed as an in-stream message: 'm', then framed(text).
std::string inStream(const std::string& text);
/// The reply to the legacy settings request: the text's length as four bytes, then the text.
std::string legacySettings(const std::string& json);
/// The three wanted-camera support queries of a host that speaks the client-config protocol, each
/// answered with answer (a whole reply text such as "\"ok\"").
std::vector<Step> supportQueries(const std::string& answer = "\"ok\"");

/// "127.0.0.1:<port>" of every peer, separated by ",".
std::string hostTextOf(const std::vector<const HostPeer*>& peers);
/// set holds one record per peer, each with the given capability flags and camera count.
void useHosts(BhIPHost& set, const std::vector<const HostPeer*>& peers, int flags, int cameras);

/// The newest message of handler, or "" when it holds none.
std::string newestText(const BtExceptionHandler& handler);
/// Whether handler holds a message with exactly this text.
bool holdsMessage(const BtExceptionHandler& handler, const std::string& text);
/// How many messages of handler have exactly this text.
int messageCount(const BtExceptionHandler& handler, const std::string& text);

/// A clock that moves only when told; microsecondsPerCall advances it after every reading.
class SteppedClock final : public BtClockInterface {
public:
    BtWallTime now() override;
    /// Moves the time forward by microseconds.
    void advance(int64_t microseconds);

    int64_t microseconds = 1000000000000LL;
    int64_t microsecondsPerCall = 0;
};

} // namespace hosttest
