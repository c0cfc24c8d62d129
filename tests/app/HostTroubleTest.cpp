// One host's trouble stays its own: names go back to their host whole, failures name their host.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/SimHostControllerRig.h"

using camerasystemtest::hostText;
using camerasystemtest::simhostProgram;
using controllertest::SimHostControllerRig;
using simhosttest::SimHostProcess;

namespace {

// The index counts from 0, so camera 1 of the settings client is 0 here. The value is that of the
// first number setting, whatever its name. The result is -1 when the camera has none, so a wait
// for a given gain goes on until settings are there.
double hostGain(SimHostControllerRig& rig, int camera) {
    const BhCameraSettings settings = rig.adapter.cameraSettings(camera);
    return settings.numberSettings.empty() ? -1 : settings.numberSettings[0].value;
}

// The errors among the statuses shown from index first on.
std::string errorsShownSince(const SimHostControllerRig& rig, size_t first) {
    // A status is one string of several lines and is taken whole once "E:" stands anywhere in it,
    // so warnings in the same status come along. An empty result means that no status since first
    // held an error. Callers take first from the size of shown just before the action they test.
    std::string errors;
    for (size_t i = first; i < rig.view.shown.size(); ++i) {
        if (rig.view.shown[i].find("E:") != std::string::npos)
            errors += rig.view.shown[i];
    }
    return errors;
}

// Connects to hosts in scan mode, as the window starts.
void startScanning(SimHostControllerRig& rig, const std::string& hosts) {
    rig.controller.setCommandLineHost(hosts.c_str());
    rig.controller.start();
    // A failed ASSERT leaves only this helper, so callers wrap the call in ASSERT_NO_FATAL_FAILURE
    // to stop their test too. The check for an empty list is needed because back() on an empty
    // vector is undefined.
    ASSERT_TRUE(rig.system.isConnected()) << (rig.view.shown.empty() ? "" : rig.view.shown.back());
    // Nothing here asks for scan mode. The helper relies on a fresh rig being in it, and this
    // check stops the test if that changes.
    ASSERT_TRUE(rig.system.inScanMode());
}

// Connects in live-feature mode. Scan mode is left before the controller starts, so the first
// connection already runs in the mode wanted and no switch takes place on an open connection.
void start(SimHostControllerRig& rig, const std::string& hosts) {
    rig.view.toggleScanMode(false);
    rig.controller.setCommandLineHost(hosts.c_str());
    rig.controller.start();
    ASSERT_TRUE(rig.system.isConnected()) << (rig.view.shown.empty() ? "" : rig.view.shown.back());
}

}  // namespace

TEST(HostTroubleTest, NamesLongerThanShownGoBackToTheHostWhole) {
    SimHostProcess process(simhostProgram(),
                           {"--port", "0", "--cameras", "2", "--name-bytes", "300", "--setting", "gain=2,0,10,1"});
    SimHostControllerRig rig;
    ASSERT_NO_FATAL_FAILURE(start(rig, hostText(process, 1)));
    // This is a copy, taken before any switch of mode. Its setting name is sent back to the host
    // at the end of the test, so it must be the full 300 bytes.
    const BhCameraSettings first = rig.adapter.cameraSettings(0);
    EXPECT_EQ(300, first.name.length()) << "the model keeps the name as the host sent it";
    ASSERT_FALSE(first.numberSettings.empty());
    EXPECT_EQ(300u, first.numberSettings[0].name.size());

    // The connection starts in live-feature mode, so each of the three passes is a real change:
    // into scan mode, out of it, and into it again.
    for (const bool scan : {true, false, true}) {
        SCOPED_TRACE(scan ? "to scan mode" : "to live-feature mode");
        const size_t before = rig.view.shown.size();
        rig.view.toggleScanMode(scan);
        EXPECT_EQ(scan, rig.system.inScanMode());
        EXPECT_TRUE(rig.system.isConnected());
        EXPECT_EQ("", errorsShownSince(rig, before)) << process.errors();
        // Both cameras must still be there after the switch; an answer that took only one of the
        // names would show here even without an error.
        EXPECT_EQ(2, rig.system.cameraCount());
    }

    rig.controller.showCameraSettings();
    // The pointer is used on the next line, so a null one has to end the test here.
    ASSERT_NE(rig.view.settingsClient, nullptr);
    // The camera is 1 here and 0 in hostGain: both mean the first camera. The name goes out with
    // all its 300 bytes, and the new value is seen only once a later tick has brought it back,
    // which is why the next line waits.
    rig.view.settingsClient->applySetting(BtNullable<int>(1), BtStr(first.numberSettings[0].name.c_str()), 7.0f);
    EXPECT_TRUE(rig.tickUntil([&] { return hostGain(rig, 0) == 7.0; })) << process.errors();
}

namespace {

// The newest message of a status as StatusText gives it: its last line.
std::string newestLine(const std::string& status) {
    // End is set before a closing newline, so that the search below finds the newline before the
    // last line and not the one after it. For "E:a\nE:b\n", end is 7, the newline found is at 3,
    // and the result is the 3 characters from 4, "E:b".
    const size_t end = status.size() > 0 && status.back() == '\n' ? status.size() - 1 : status.size();
    // With end at 0, end - 1 would wrap round to the largest size_t, so the search starts at 0
    // instead. When no newline is found, the text is a single line and is returned from its
    // beginning.
    const size_t start = status.rfind('\n', end == 0 ? 0 : end - 1);
    return status.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1));
}

}  // namespace

// The refusing host is the second of three, so a message naming the first or last host, or no
// host, fails the test.
TEST(HostTroubleTest, ARefusedWantCamerasNamesItsHostInTheFirstLineShown) {
    SimHostProcess process(simhostProgram(),
                           {"--port", "0", "--cameras", "2", "--port", "0", "--cameras", "2", "--refuse",
                            "want_cameras", "--port", "0", "--cameras", "2"},
                           3);
    const std::string refusing = hostText(process, 1, 1);
    const std::string hostLine = "E:Error requesting cameras from " + refusing + "\n";
    // A switch of mode asks every host for its cameras by name, in the mode switched to.
    for (const bool scan : {true, false}) {
        SCOPED_TRACE(scan ? "to scan mode" : "to live-feature mode");
        // Lines run from oldest to newest, so the host's line, added last, is the one the operator
        // reads first. A switch to scan mode gives two lines; a switch to live-feature mode gives
        // three, with the setup sentence in the middle.
        const std::string expected = "E:unsupported\n" + std::string(scan ? "" : "E:Failed to setup wanted cameras.\n") + hostLine;
        SimHostControllerRig rig;
        // The rig starts in the opposite mode, so that the later toggle is a real switch and asks
        // the hosts for their cameras.
        rig.view.toggleScanMode(!scan);
        rig.controller.setCommandLineHost(hostText(process, 3).c_str());
        rig.controller.start();
        ASSERT_TRUE(rig.system.isConnected());
        // The connect succeeds in spite of the refusing host, and the refusal shows only at the
        // switch. The count is therefore taken after the start, to leave out whatever the start
        // itself showed.
        const size_t before = rig.view.shown.size();
        rig.view.toggleScanMode(scan);
        // Being fatal, this also makes sure that back() below is the status of the switch and not
        // an older one.
        ASSERT_EQ(before + 1, rig.view.shown.size()) << "one status shown";
        const std::string shown = rig.view.shown.back();
        EXPECT_EQ(0u, shown.find("E:")) << shown;
        EXPECT_NE(std::string::npos, newestLine(shown).find(refusing)) << shown;
        if (!scan) {
            EXPECT_NE(std::string::npos, shown.find("E:Failed to setup wanted cameras.\n")) << "the sentence is kept: " << shown;
        }
        EXPECT_EQ(expected, shown) << "each line once";
    }
}

// One host that refuses its thresholds is enough to fail the whole connect, although the hosts on
// either side of it answer.
TEST(HostTroubleTest, AHostThatCannotBeInitialisedIsNamedOnTop) {
    SimHostProcess process(simhostProgram(),
                           {"--port", "0", "--cameras", "2", "--port", "0", "--cameras", "2", "--refuse", "cgt",
                            "--port", "0", "--cameras", "2"},
                           3);
    SimHostControllerRig rig;
    rig.controller.setCommandLineHost(hostText(process, 3).c_str());
    rig.controller.start();
    ASSERT_FALSE(rig.system.isConnected());
    ASSERT_EQ(1u, rig.view.shown.size()) << "one status shown";
    // The host's line comes after the general sentence, which puts it on top for a reader who
    // starts from the newest line.
    EXPECT_EQ("E:Unable to init host.\nE:Error getting thresholds from host " + hostText(process, 1, 1) + ".\n",
              rig.view.shown.back());
}

TEST(HostTroubleTest, AfterAFailedConnectTheHostLabelNamesEveryHostNotConnected) {
    SimHostProcess good(simhostProgram(), {"--port", "0", "--cameras", "2"});
    const std::vector<std::vector<std::string>> troubles = {
        {"--refuse", "cgs"}, {"--oversized-replies"}, {"--slow-replies", "2000"}, {"--refuse", "cgc"}};
    // Each trouble gets its own process and rig, so nothing left by one failed connect can put the
    // right text in the label for the next.
    for (const std::vector<std::string>& trouble : troubles) {
        SCOPED_TRACE(trouble[0] + (trouble.size() > 1 ? " " + trouble[1] : ""));
        std::vector<std::string> arguments = {"--port", "0", "--cameras", "2", "--port", "0", "--cameras", "2"};
        // Options apply to the host whose --port they follow. Put in after the second host's
        // options and before the third --port, the trouble falls on the second host alone.
        arguments.insert(arguments.end(), trouble.begin(), trouble.end());
        arguments.insert(arguments.end(), {"--port", "0", "--cameras", "2"});
        SimHostProcess process(simhostProgram(), arguments, 3);
        SimHostControllerRig rig;
        // Run twice for each trouble, with when telling the two apart in a failure. It wants all
        // three hosts in the label, including the two that gave no trouble.
        const auto namesAllThree = [&](const char* when) {
            SCOPED_TRACE(when);
            for (int host = 0; host < 3; ++host)
                EXPECT_NE(std::string::npos, rig.view.hostLabel.find(hostText(process, 1, host))) << rig.view.hostLabel;
            const std::string notConnected = " [not connected]";
            // The first place where the mark is found must be exactly its own length from the end.
            // The mark is 16 characters, so in a label of 60 it has to start at 44; this shows
            // both that it closes the label and that it stands there only once.
            EXPECT_EQ(rig.view.hostLabel.size() - notConnected.size(), rig.view.hostLabel.find(notConnected))
                << rig.view.hostLabel;
        };
        rig.controller.setCommandLineHost(hostText(process, 3).c_str());
        rig.controller.start();
        ASSERT_FALSE(rig.system.isConnected());
        namesAllThree("at the start");

        // From the host list, after a connection to another host.
        BtDLList<BtStr> entries;
        entries.append(BtStr(hostText(good, 1).c_str()));
        entries.append(BtStr(hostText(process, 3).c_str()));
        // The working host is connected first, so the label names another host before the failing
        // entry is tried. A label left over from this connection would then fail the check below.
        ASSERT_EQ(static_cast<int>(MainWindowController::HostListConnect::Connected),
                  static_cast<int>(rig.controller.connectToHostListEntry(entries, 0)));
        EXPECT_NE(static_cast<int>(MainWindowController::HostListConnect::Connected),
                  static_cast<int>(rig.controller.connectToHostListEntry(entries, 1)));
        // The label is read after a tick, so it must still name the three hosts once the window's
        // regular work has run.
        rig.runTick();
        namesAllThree("from the host list");
    }
}

TEST(HostTroubleTest, AConnectionOfOnlyPlaceholderHostsSaysWhyItHasNoTimecode) {
    SimHostProcess process(simhostProgram(), {"--port", "0", "--cameras", "2"});
    const std::string placeholdersOnly = "--:--:--:-- (placeholder hosts only)";
    struct Case {
        const char* label;
        std::string hosts;
        std::string hostLabel;
        // True when the connection has placeholders only, so that the timecode must give the
        // reason; false when a real host can supply a timecode.
        bool marked;
    } cases[] = {
        {"one placeholder", "2#hostA:4001", "2#hostA:4001 (placeholder)", true},
        {"a placeholder of no cameras", "0#127.0.0.9", "0#127.0.0.9 (placeholder)", true},
        {"two placeholders", "2#a,3#b", "2#a (placeholder),3#b (placeholder)", true},
        {"a placeholder beside a host", hostText(process, 1) + ",2#b", hostText(process, 1) + ",2#b (placeholder)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SimHostControllerRig rig;
        rig.controller.setCommandLineHost(c.hosts.c_str());
        rig.controller.start();
        ASSERT_TRUE(rig.system.isConnected()) << (rig.view.shown.empty() ? "" : rig.view.shown.back());
        EXPECT_EQ(c.hostLabel, rig.view.hostLabel);
        // Ticks, one with the host's frames when there is a host, leave the reason standing.
        int ticks = 0;
        EXPECT_TRUE(rig.tickUntil([&] {
            // The count makes every case go through more than three checks, so a reason that a
            // later tick overwrites is caught. The case with a real host also waits for a timecode
            // other than dashes. The list is tested for emptiness before back() is used.
            return ++ticks > 3 && (c.marked || (!rig.view.timecodes.empty() && rig.view.timecodes.back() != "--:--:--:--"));
        }));
        ASSERT_FALSE(rig.view.timecodes.empty());
        if (c.marked) {
            EXPECT_EQ(placeholdersOnly, rig.view.timecodes.back());
        } else {
            // One real host among the placeholders is enough for the reason to be left out.
            EXPECT_EQ(std::string::npos, rig.view.timecodes.back().find("placeholder")) << rig.view.timecodes.back();
        }
        rig.controller.disconnect();
        EXPECT_EQ("--:--:--:--", rig.view.timecodes.back()) << "without a connection no reason is given";
    }
}

TEST(HostTroubleTest, InLiveFeatureModeOnlyTheLiveHostsCamerasKeepRealtimeColours) {
    SimHostProcess process(simhostProgram(), {"--port", "0", "--cameras", "3", "--offline", "2", "--port", "0",
                                              "--cameras", "3", "--offline", "2"},
                           2);
    SimHostControllerRig rig;
    ASSERT_NO_FATAL_FAILURE(startScanning(rig, hostText(process, 2)));
    using Colors = std::vector<CameraToggleColor>;
    // Lists the colours as numbers. It is called in the failure messages, which are built only
    // when a check fails, so it gives the colours at that moment.
    const auto shown = [&] {
        std::string text;
        for (const CameraToggleColor color : rig.view.colors)
            text += std::to_string(color) + " ";
        return text;
    };
    // Six toggles, the first host's three cameras and then the second's. Each host has its camera
    // 2 offline, which makes toggles 2 and 5 the offline ones.
    const Colors realtime = {CameraToggleGlobs, CameraToggleOffline, CameraToggleGlobs,
                             CameraToggleGlobs, CameraToggleOffline, CameraToggleGlobs};
    EXPECT_TRUE(rig.tickUntil([&] { return rig.view.colors == realtime; })) << "scan mode" << ": " << shown();

    // Live-feature mode on a camera of the first host, then of the second: only the live camera's
    // host sends glob counts; every host keeps reporting its online states.
    rig.view.toggleScanMode(false);
    ASSERT_FALSE(rig.system.inScanMode());
    // The offline toggles stay as they were, while the second host's other cameras lose their glob
    // colour because that host no longer sends counts.
    const Colors firstLive = {CameraToggleGlobs, CameraToggleOffline, CameraToggleGlobs,
                              CameraToggleNoGlobs, CameraToggleOffline, CameraToggleNoGlobs};
    EXPECT_TRUE(rig.tickUntil([&] { return rig.view.colors == firstLive; })) << "live on camera 1" << ": " << shown();
    // Toggles count from 0, so 3 is camera 4, the first camera of the second host. The two hosts
    // must change roles without a switch of mode.
    rig.view.pressToggle(3);
    const Colors secondLive = {CameraToggleNoGlobs, CameraToggleOffline, CameraToggleNoGlobs,
                               CameraToggleGlobs, CameraToggleOffline, CameraToggleGlobs};
    EXPECT_TRUE(rig.tickUntil([&] { return rig.view.colors == secondLive; })) << "live on camera 4" << ": " << shown();
    int ticks = 0;
    // Reaching the right colours once is not enough: a late glob count from the first host could
    // still colour its cameras again. These checks, more than twenty, give it time to do so.
    EXPECT_TRUE(rig.tickUntil([&] { return ++ticks > 20; }));
    EXPECT_EQ(secondLive, rig.view.colors) << "the first host's cameras stay without colour";

    rig.view.toggleScanMode(true);
    EXPECT_TRUE(rig.tickUntil([&] { return rig.view.colors == realtime; })) << "back in scan mode" << ": " << shown();
}

TEST(HostTroubleTest, AHostThatSendsSlowlyIsNamedWithHowLateItsFramesComeAndAloneFallsOutOfStep) {
    // The second of three hosts sends each byte 2 ms after the one before.
    SimHostProcess process(simhostProgram(), {"--port", "0", "--cameras", "4", "--port", "0", "--cameras", "4",
                                              "--trickle", "2", "--port", "0", "--cameras", "4"},
                           3);
    SimHostControllerRig rig;
    ASSERT_NO_FATAL_FAILURE(startScanning(rig, hostText(process, 3)));
    const size_t before = rig.view.shown.size();
    EXPECT_TRUE(rig.tickUntil([&] { return !errorsShownSince(rig, before).empty(); }));
    // Fatal because shown[before] is read below. Two statuses are needed, since the warning has to
    // come before the error and in a status of its own.
    ASSERT_GE(rig.view.shown.size(), before + 2) << "a warning, then the error";

    const std::string slow = hostText(process, 1, 1);
    const std::string first = rig.view.shown[before];
    const std::string lead = "W:Host " + slow + " sends its frames ";
    const std::string tail = " ms late: the picture falls behind the hosts.\n";
    ASSERT_EQ(0u, first.find(lead)) << first;
    // Lead and tail together must leave at least one character between them, for the number of
    // milliseconds. Without this, the stoi below could be given text with no digits and would
    // throw.
    ASSERT_GT(first.size(), lead.size() + tail.size()) << first;
    EXPECT_EQ(first.size() - tail.size(), first.rfind(tail)) << first;
    // Each of its frames, a few hundred bytes, takes at least a few hundred milliseconds.
    const int late = std::stoi(first.substr(lead.size()));
    // The bound is loose on purpose of the arithmetic: 300 bytes at 2 ms each already take 600 ms,
    // so 100 leaves room for small frames.
    EXPECT_GE(late, 100) << first;
    // Every status is looked at, not only the first: none may put the delay down to the window's
    // own work when the host is the slow one.
    for (size_t i = before; i < rig.view.shown.size(); ++i) {
        EXPECT_EQ(std::string::npos, rig.view.shown[i].find("taking in each frame")) << rig.view.shown[i];
        EXPECT_EQ(std::string::npos, rig.view.shown[i].find("the window takes")) << rig.view.shown[i];
    }
    // The slow host's text must follow "hosts " directly and be followed by the full stop, so a
    // message that lists a second host beside it does not match.
    const std::string errors = errorsShownSince(rig, before);
    EXPECT_NE(std::string::npos,
              errors.find("E:Cameras failed to synchronize.\nE:Error synchronizing hosts " + slow + ".\n"))
        << errors;
}

TEST(HostTroubleTest, ACameraGoingOfflineInAFrameTheCatchUpDropsTurnsItsToggleRed) {
    // The second host sends twenty frames at every frame time; at its 30th, its second camera goes
    // offline, in the tenth of that frame time's frames, which nine more follow.
    SimHostProcess process(simhostProgram(), {"--port", "0", "--cameras", "2", "--port", "0", "--cameras", "2",
                                              "--flood", "20", "--goes-offline", "2:30"},
                           2);
    SimHostControllerRig rig;
    ASSERT_NO_FATAL_FAILURE(startScanning(rig, hostText(process, 2)));
    // The fourth toggle is the second host's second camera. The other three keep their glob
    // colour, so the change must reach that camera alone.
    const std::vector<CameraToggleColor> offline = {CameraToggleGlobs, CameraToggleGlobs, CameraToggleGlobs,
                                                    CameraToggleOffline};
    EXPECT_TRUE(rig.tickUntil([&] { return rig.view.colors == offline; }));
    // Shows that the catch-up really dropped frames in this run. Without it the test could pass on
    // a run where every frame was taken in and the case was never met.
    EXPECT_GT(rig.system.realtimeStream().droppedFrames, 0);
}

namespace {

// Three simulated hosts of 4 cameras, the second refusing the stream command letter.
std::vector<std::string> secondRefuses(const char* letter) {
    // The --refuse option follows the second --port, so it holds for the second host only.
    return {"--port", "0", "--cameras", "4", "--port", "0", "--cameras", "4", "--refuse", letter,
            "--port", "0", "--cameras", "4"};
}

// The lines of a status as StatusText gives it, oldest first: the operator reads the last first.
std::vector<std::string> statusLines(const std::string& status) {
    std::vector<std::string> lines;
    size_t start = 0;
    // Each line is cut at its newline, and the next search starts just after it: "a\nb\n" gives
    // "a" and "b". Text after the last newline is not returned, and an empty status gives no
    // lines.
    for (size_t end = status.find('\n'); end != std::string::npos; end = status.find('\n', start)) {
        lines.push_back(status.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// A live-feature host that refuses the stream closes its connection once it reads the start, so
// the start's later writes find it gone, or, when the close comes after them, the first update's
// read does: the window waits for whichever it is.
void awaitTheRefusal(SimHostControllerRig& rig) {
    // When the start has already failed there is nothing to wait for. A wait that runs out is
    // reported without ending the test, so callers check again that the connection is gone.
    if (rig.system.isConnected()) {
        EXPECT_TRUE(rig.tickUntil([&] { return !rig.system.isConnected(); }));
    }
}

// One kind of stream start that the second host refuses, with the two lines expected when the
// refusal is met during the start.
struct StreamStart {
    const char* label;
    const char* refused;
    // The mode whose start is refused; the test reaches it either directly or by a switch from the
    // other mode.
    bool scan;
    const char* sentence;
    // Only the beginning of the line: the test adds the host's text and a full stop, as the
    // address is known only once the process runs.
    const char* hostLine;
};

const StreamStart kRefusedStarts[] = {
    {"the realtime start", "R", true, "E:Unable to start realtime connection.",
     "E:Error starting realtime connection on host "},
    {"the live-feature start", "f", false, "E:Unable to start live feature connection.",
     "E:Error starting live feature connection on host "},
};

}  // namespace

TEST(HostTroubleTest, ARefusedStreamStartNamesItsHostOnTopOfTheSentenceOnce) {
    for (const StreamStart& c : kRefusedStarts) {
        SimHostProcess process(simhostProgram(), secondRefuses(c.refused), 3);
        const std::string refusing = hostText(process, 1, 1);
        for (const bool atASwitch : {false, true}) {
            SCOPED_TRACE(std::string(c.label) + (atASwitch ? " at a switch" : " at the start"));
            SimHostControllerRig rig;
            // For a switch the rig starts in the other mode, whose stream the host does not
            // refuse. The realtime case thus starts in live-feature mode and meets the refusal on
            // toggling to scan mode; without a switch it meets it at once.
            rig.view.toggleScanMode(atASwitch ? !c.scan : c.scan);
            rig.controller.setCommandLineHost(hostText(process, 3).c_str());
            rig.controller.start();
            const size_t before = rig.view.shown.size();
            if (atASwitch) {
                ASSERT_TRUE(rig.system.isConnected()) << process.errors();
                rig.view.toggleScanMode(c.scan);
            }
            // Either outcome is valid, as it depends on when the host's close arrives. It has to
            // be noted before the wait below, which ends with the connection down in both cases.
            const bool started = rig.system.isConnected();
            if (started) {
                EXPECT_EQ("", errorsShownSince(rig, before)) << "a start reported refused left its streams open";
            }
            awaitTheRefusal(rig);
            ASSERT_FALSE(rig.system.isConnected());
            ASSERT_FALSE(rig.view.shown.empty());
            const std::string shown = rig.view.shown.back();
            const std::vector<std::string> lines = statusLines(shown);
            // Two lines are needed for the size() - 2 below, which would wrap round on a shorter
            // list.
            ASSERT_GE(lines.size(), 2u) << shown;
            const std::string first = lines.back();
            if (started) {
                // The refusal came after the start had ended: the update's read names the host.
                EXPECT_EQ("E:Error reading from host " + refusing + ".", first) << shown;
            } else {
                EXPECT_EQ(c.hostLine + refusing + ".", first) << shown;
                // The general sentence is kept directly beneath the host's line, the second from
                // the end in a list that runs from oldest to newest.
                EXPECT_EQ(c.sentence, lines[lines.size() - 2]) << shown;
            }
            for (size_t i = 0; i < lines.size(); ++i) {
                // Compares each line with all those after it, so a repeat is found even when other
                // lines stand between the two.
                for (size_t j = i + 1; j < lines.size(); ++j) {
                    EXPECT_NE(lines[i], lines[j]) << "each line once: " << shown;
                }
            }
        }
    }
}

TEST(HostTroubleTest, AStreamThatFailedShowsTheHostsNotConnectedAndASwitchRunsThePicture) {
    struct Case {
        const char* label;
        std::vector<std::string> second;  // the second host's options
        // The mode in which the picture first runs. In the two switch cases it is the one the
        // second host does not refuse.
        bool startScan;
        bool endedBySwitch;  // otherwise an update ends the stream
    } cases[] = {
        {"a switch refused at the realtime start", {"--refuse", "R"}, false, true},
        {"a switch refused at the live-feature start", {"--refuse", "f"}, true, true},
        // Oversized realtime frames end the stream; the live-feature stream drops what it cannot keep.
        {"a stream an update ended", {"--oversized", "30"}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::string> options = {"--port", "0", "--cameras", "4", "--port", "0", "--cameras", "4"};
        options.insert(options.end(), c.second.begin(), c.second.end());
        options.insert(options.end(), {"--port", "0", "--cameras", "4"});
        SimHostProcess process(simhostProgram(), options, 3);
        SimHostControllerRig rig;
        // True while the newest timecode is a real one. Before any timecode has been shown it is
        // false, and back() is not reached.
        const auto runs = [&] { return !rig.view.timecodes.empty() && rig.view.timecodes.back() != "--:--:--:--"; };
        rig.view.toggleScanMode(c.startScan);
        rig.controller.setCommandLineHost(hostText(process, 3).c_str());
        rig.controller.start();
        ASSERT_TRUE(rig.system.isConnected()) << process.errors();
        // The picture must have run first; otherwise the dashes expected later could be left from
        // the start and would not show that a running picture was cleared.
        ASSERT_TRUE(rig.tickUntil(runs)) << "the picture runs first";

        if (c.endedBySwitch) {
            // Toggles into the mode that the second host refuses. The refusal may come during the
            // switch or at a later update, so the connection is awaited and not checked at once.
            rig.view.toggleScanMode(!c.startScan);
            awaitTheRefusal(rig);
        } else {
            EXPECT_TRUE(rig.tickUntil([&] { return !rig.system.isConnected(); }));
        }
        ASSERT_FALSE(rig.system.isConnected());
        for (int host = 0; host < 3; ++host) {
            // Both streams are checked for all three hosts, whichever mode failed, so the two
            // hosts that gave no trouble must have been closed as well.
            EXPECT_EQ(-1, rig.system.realtimeStream().ipHost.hosts[host].fd) << "an open stream nothing reads";
            EXPECT_EQ(-1, rig.system.liveFeatStream().hosts.hosts[host].fd) << "an open stream nothing reads";
            EXPECT_NE(std::string::npos, rig.view.hostLabel.find(hostText(process, 1, host))) << rig.view.hostLabel;
        }
        const std::string notConnected = " [not connected]";
        EXPECT_EQ(rig.view.hostLabel.size() - notConnected.size(), rig.view.hostLabel.find(notConnected))
            << rig.view.hostLabel;
        EXPECT_EQ("--:--:--:--", rig.view.timecodes.back()) << "a stopped picture shown as current";
        EXPECT_EQ(0, rig.view.thresholdSensitive);
        // No timer may be left waiting once the stream is down; the switch below has to set the
        // picture going again by itself.
        EXPECT_FALSE(rig.view.timerPending);

        // A switch is the operator's way on: the picture runs in the mode switched to.
        const bool scan = c.endedBySwitch ? c.startScan : !c.startScan;
        const size_t shownBefore = rig.view.shown.size();
        // After a refused switch this goes back to the starting mode, since the other would be
        // refused again. After the oversized frames it goes to live-feature mode, since realtime
        // would be ended again.
        rig.view.toggleScanMode(scan);
        ASSERT_TRUE(rig.system.isConnected()) << (rig.view.shown.empty() ? "" : rig.view.shown.back());
        EXPECT_EQ(scan, rig.system.inScanMode());
        EXPECT_EQ(shownBefore, rig.view.shown.size()) << rig.view.shown.back();
        EXPECT_EQ(std::string::npos, rig.view.hostLabel.find(notConnected)) << rig.view.hostLabel;
        // The newest timecode was dashes before the switch, so a real one now can only come from
        // the new stream.
        EXPECT_TRUE(rig.tickUntil(runs)) << "the picture runs after the switch";
    }
}
