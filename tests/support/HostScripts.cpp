// HostScripts: byte texts and host sets that the host-operation tests script their peers with.
#include "tests/support/HostScripts.h"

namespace hosttest {

// Builds the byte strings and step lists that peers play, points a host set at those peers, and
// gives tests a look into an exception handler and a hand-driven clock. Framed texts and length
// prefixes must match the wire exactly, because an expect step compares whole byte strings.
std::string i32(int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    // Going through unsigned makes the shifts well defined for negative values: 4000 becomes 00 00
    // 0f a0 and -1 becomes ff ff ff ff.
    return bytes({static_cast<int>(u >> 24), static_cast<int>((u >> 16) & 0xFF), static_cast<int>((u >> 8) & 0xFF),
                  static_cast<int>(u & 0xFF)});
}

std::string inStream(const std::string& text) { return "m" + framed(text); }

std::string legacySettings(const std::string& json) { return i32(static_cast<int32_t>(json.size())) + json; }

std::vector<Step> supportQueries(const std::string& answer) {
    std::vector<Step> steps;
    for (const char* query : {"check_realtime_want_cameras", "check_acquire_want_cameras", "check_config_want_cameras"}) {
        // The quotes belong to the command text. The queries must arrive in this order, since the
        // peer plays its steps one after another.
        steps.push_back(expect(command(std::string("\"") + query + "\"")));
        steps.push_back(send(framed(answer)));
    }
    return steps;
}

std::string hostTextOf(const std::vector<const HostPeer*>& peers) {
    std::string text;
    for (const HostPeer* peer : peers) {
        if (!text.empty())
            text += ",";
        text += peer->hostText();
    }
    return text;
}

void useHosts(BhIPHost& set, const std::vector<const HostPeer*>& peers, int flags, int cameras) {
    set.setHosts(hostTextOf(peers).c_str(), 4000);
    for (int i = 0; i < set.hosts.size; ++i) {
        set.hosts[i].capabilityFlags = flags;
        set.hosts[i].numCameras = cameras;
    }
}

std::string newestText(const BtExceptionHandler& handler) {
    return handler.top() != nullptr ? handler.top()->text().cStr() : "";
}

bool holdsMessage(const BtExceptionHandler& handler, const std::string& text) { return messageCount(handler, text) > 0; }

int messageCount(const BtExceptionHandler& handler, const std::string& text) {
    int count = 0;
    for (const BtExceptionHandler::Message* m = handler.top(); m != nullptr; m = m->next()) {
        if (text == m->text().cStr())
            ++count;
    }
    return count;
}

BtWallTime SteppedClock::now() {
    // The reading is taken before the step is added. From the initial 1000000000000 with a step of
    // 250000, the first call gives 1000000 s and 0 us, the second 1000000 s and 250000 us.
    const BtWallTime time = {microseconds / 1000000, static_cast<int>(microseconds % 1000000)};
    microseconds += microsecondsPerCall;
    return time;
}

void SteppedClock::advance(int64_t microseconds) { this->microseconds += microseconds; }

} // namespace hosttest
