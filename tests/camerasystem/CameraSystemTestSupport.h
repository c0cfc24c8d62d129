// CameraSystemTestSupport: host texts, waits and a change recorder for the camera-system tests against the simulated host.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include <poll.h>

#include "camerasystem/CameraSettingChangedHandlerInterface.h"
#include "tests/camerasystem/RecordingCameraSystem.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/SimHostProcess.h"
#include "tests/support/StatusText.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtSystemClock.h"

namespace camerasystemtest {

inline const char* simhostProgram() { return SIMHOST_PROGRAM; }

/// How long a test waits for the hosts to send what it expects.
constexpr double kWaitSeconds = 20.0;

using simhosttest::hostText;

/// The frame's number counted from midnight, at the simulated hosts' 60 frames a second.
inline int frameNumber(const BtTimecode& t) { return ((t.hour * 60 + t.minute) * 60 + t.second) * 60 + t.frame; }

/// Every message of handler is a warning; true for none.
inline bool onlyWarnings(const BtExceptionHandler& handler) {
    for (const BtExceptionHandler::Message* m = handler.top(); m != nullptr; m = m->next()) {
        if (!m->isWarning())
            return false;
    }
    return true;
}

/// Keeps the changes the camera system passes on, as "camera name value" and "camera value".
class RecordingChanges final : public CameraSettingChangedHandlerInterface {
public:
    void settingChanged(const CameraSettingChange& change) override {
        settings.push_back(std::to_string(change.camera) + " " + change.name.cStr() + " " + number(change.value));
    }
    void thresholdChanged(int camera, int value) override {
        thresholds.push_back(std::to_string(camera) + " " + std::to_string(value));
    }

    static std::string number(double value) {
        char text[32];
        snprintf(text, sizeof text, "%g", value);
        return text;
    }

    std::vector<std::string> settings;
    std::vector<std::string> thresholds;
};

/// How many lines of the simulated host's log at path are "<port> <text>".
inline int loggedCount(const std::string& path, int port, const std::string& text) {
    std::istringstream lines(ReadFileText(path));
    const std::string wanted = std::to_string(port) + " " + text;
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        count += line == wanted ? 1 : 0;
    return count;
}

/// Waits up to kWaitSeconds until the log at path holds at least count lines "<port> <text>";
/// true when it then holds exactly count.
inline bool awaitLogged(const std::string& path, int port, const std::string& text, int count = 1) {
    BtSystemClock clock;
    const double end = clock.now().seconds + kWaitSeconds;
    while (loggedCount(path, port, text) < count && clock.now().seconds < end)
        ::poll(nullptr, 0, 5);
    return loggedCount(path, port, text) == count;
}

/// Waits up to seconds until a connected record of hosts has something to read.
inline void awaitAnyHost(const BhIPHost& hosts, double seconds) {
    std::vector<pollfd> entries;
    for (int i = 0; i < hosts.hosts.size; ++i) {
        if (hosts.hosts[i].fd >= 0)
            entries.push_back(pollfd{hosts.hosts[i].fd, POLLIN, 0});
    }
    ::poll(entries.data(), entries.size(), static_cast<int>(seconds * 1000) + 1);
}

/// The host texts of the records of hosts, in order, separated by ",": the text they were set up
/// from.
inline std::string hostSetText(const BhIPHost& hosts) {
    std::string text;
    for (int i = 0; i < hosts.hosts.size; ++i)
        text += std::string(i == 0 ? "" : ",") + hosts.hosts[i].name.cStr();
    return text;
}

/// Runs update ticks until done() holds: false when it does not within kWaitSeconds, or when a
/// tick leaves an error on status. A live-feature tick is preceded by a wait for the hosts' data
/// (a scan-mode tick without data sleeps by itself).
template <typename Done>
bool updateUntil(CameraSystemBase& system, CameraSettingChangedHandlerInterface& changes,
                 BtExceptionHandler& status, Done done) {
    BtSystemClock clock;
    const double end = clock.now().seconds + kWaitSeconds;
    while (!done()) {
        const double left = end - clock.now().seconds;
        if (left <= 0)
            return false;
        if (!system.inScanMode())
            awaitAnyHost(system.liveFeatStream().hosts, left < 0.1 ? left : 0.1);
        const BtExceptionHandler::Message* before = status.top();
        system.update(changes, status);
        if (status.errorAddedSince(before))
            return false;
    }
    return true;
}

/// Connects system to text and starts the stream in the system's mode; false with the reasons on
/// status.
inline bool connectAndStart(CameraSystemBase& system, const std::string& text, BtExceptionHandler& status) {
    return system.connect(text.c_str(), status) && system.startConnection(status, 1);
}

}  // namespace camerasystemtest
