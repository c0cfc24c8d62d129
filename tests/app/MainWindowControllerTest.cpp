// Tests of the main window's controller: start-up, connecting, the update cycle and what it shows.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/ControllerTestSupport.h"
#include "toolkit/BtFileInfo.h"

using namespace controllertest;

namespace {

// Order and duplicates are kept, and no texts give an empty list. The toggle and label checks
// compare positions, so the order matters to them.
BtDArray<BtStr> strings(const std::vector<std::string>& texts) {
    BtDArray<BtStr> list;
    for (const std::string& text : texts)
        list.append(text.c_str());
    return list;
}

}  // namespace

// Only constructs the rig and never calls start, so what is checked here is what the controller's
// constructor has already set on the camera system and the view.
TEST(MainWindowControllerTest, BeforeAnyConnectionScanModeWithTheOverviewIsRecordedAndImagesAreOff) {
    ControllerRig rig;
    EXPECT_TRUE(rig.system.inScanMode());
    EXPECT_TRUE(rig.system.showsAllCameras());
    EXPECT_FALSE(rig.system.isConnected());
    EXPECT_EQ(1, rig.view.overviewState);
    EXPECT_EQ(1, rig.view.scanModeState);
    EXPECT_FALSE(rig.view.displayImages);
    EXPECT_EQ(&rig.controller, rig.view.controller);
    {
        // A second controller with a view of its own. The inner braces end the controller's life
        // while the view still lives, so the pointer it leaves in the view can be checked.
        RecordingView view;
        { MainWindowController detached(&rig.system, &view, &rig.storage); }
        EXPECT_EQ(nullptr, view.controller) << "a controller that is gone is still attached";
    }
}

// The command-line host is not in the file, so start has to append it as the third entry and make
// it current in place of alpha. The bracketed entry of hostList is the current one.
TEST(MainWindowControllerTest, ACommandLineHostMissingFromTheFileIsAddedMadeCurrentAndConnected) {
    ControllerRig rig;
    // Camera 1 is the one selected after connecting, so its threshold of 10 is the value the view
    // must show further down, not 20 or 30.
    rig.system.addHosts("gamma:4001", 3).withNames({"a", "b", "c"}).withThresholds({10, 20, 30});
    rig.writeHostsFile({"alpha", "beta"}, 0);
    // Taken before start so that the comparison below proves start-up changes the list in memory
    // and leaves the file alone.
    const std::string fileBefore = ReadFileText(rig.hostsFilePath());
    rig.controller.setCommandLineHost("gamma:4001");
    rig.controller.start();

    EXPECT_EQ(std::vector<std::string>{}, rig.view.shown);
    EXPECT_EQ("alpha,beta,[gamma:4001]", rig.hostList());
    EXPECT_EQ(fileBefore, ReadFileText(rig.hostsFilePath())) << "the file is written only by later actions";
    EXPECT_TRUE(rig.system.isConnected());
    EXPECT_TRUE(rig.system.inScanMode());
    EXPECT_EQ(0, rig.view.hostListsOpened);
    EXPECT_EQ("gamma:4001", rig.view.hostLabel);
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), rig.view.toggles);
    EXPECT_TRUE(rig.view.colorsKnown);
    EXPECT_FALSE(rig.controller.selectedCamera().isNull);
    EXPECT_EQ(1, rig.controller.selectedCamera().value);
    EXPECT_EQ(1, rig.system.currentCamera);
    EXPECT_EQ(10, rig.view.thresholdValue);
    EXPECT_EQ(1, rig.view.thresholdSensitive);
    EXPECT_EQ(1, rig.view.overviewSensitive);
    EXPECT_EQ(1, rig.view.presetsSensitive);
    EXPECT_FALSE(rig.system.displayImages);
    EXPECT_TRUE(rig.view.timerPending);
    // The live image of a connection before is dropped before the new one starts.
    EXPECT_EQ((std::vector<std::string>{"setShowAllCameras 1", "setScanMode 1", "connect gamma:4001", "clearLiveImage",
                                        "startConnection", "selectCamera 1", "setDisplayImages 0"}),
              rig.system.calls);

    // Every camera of the connection has its toggle: each one's globs colour it at the next tick.
    for (int camera = 1; camera <= 3; ++camera)
        rig.system.camera(camera).globs = camera;
    // Cameras count from 1 and toggles from 0. The globs 1, 2 and 3 all give colour 1, because the
    // colour tells whether a camera has globs and not how many.
    ASSERT_TRUE(rig.tick());
    EXPECT_EQ((std::vector<std::string>{"0:1", "1:1", "2:1"}), rig.view.colorChanges);

    // The file was read, so saving writes the list over it.
    rig.controller.saveHosts();
    EXPECT_FALSE(BtGlobalExceptionHandler.hasMessages()) << StatusText(BtGlobalExceptionHandler);
    // A fresh list loaded from the file, so the counts below tell what was really written. The
    // current index 2 is gamma:4001 after alpha and beta.
    BhAcquireHosts saved;
    ASSERT_TRUE(saved.load()) << StatusText(BtGlobalExceptionHandler);
    EXPECT_EQ(3, saved.hostCount());
    EXPECT_EQ(2, saved.currentIndex());
}

// Each case gets a rig of its own. A single host is connected to even when the file marks none as
// current; with two hosts, none, or an unreadable file, the choice goes to the operator through
// the host list.
TEST(MainWindowControllerTest, StartUpConnectsToTheOnlyHostOfTheFileAndOtherwiseOpensTheHostList) {
    const std::string text = "127.0.0.1:4005";
    struct Case {
        const char* label;
        // Empty: no file; "!": a file that exists but cannot be read.
        std::vector<std::string> hosts;
        // Index written to the file as its current host, -1 for none. It is not used for the case
        // without a file or the unreadable one.
        int current;
        bool connects;
        // Whether reading the file fails. It decides what is shown at start and whether the later
        // saves may write.
        bool reported;
    } cases[] = {
        {"one host", {text}, 0, true, false},
        {"one host that is not current", {text}, -1, true, false},
        {"two hosts", {text, "other"}, 0, false, false},
        {"no file", {}, -1, false, false},
        {"a file that cannot be read", {"!"}, -1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ControllerRig rig;
        // Makes the one address reachable in every case, so a case that does not connect fails to
        // do so by the controller's choice and not for want of a host.
        rig.system.addHosts(text, 2);
        if (c.hosts == std::vector<std::string>{"!"}) {
            // The header line is kept and the version is raised to 9.00, so reading fails on the
            // version, which the messages expected below quote.
            rig.configDir.writeFile("acquirehosts.dat", "Orvik Lumarin Acquire Hosts File\nv9.00\n");
        } else if (!c.hosts.empty()) {
            rig.writeHostsFile(c.hosts, c.current);
        }
        const std::string fileBefore = ReadFileText(rig.hostsFilePath());
        rig.controller.start();
        EXPECT_EQ(c.connects, rig.system.isConnected());
        EXPECT_EQ(c.connects ? 1 : 0, rig.system.count("connect " + text));
        EXPECT_EQ(c.connects ? 0 : 1, rig.view.hostListsOpened);
        EXPECT_EQ(c.connects, rig.view.timerPending);
        // Before any connection the label names no host.
        EXPECT_EQ(c.connects ? text : " [not connected]", rig.view.hostLabel);
        // An assertion and not an expectation, because the first message is read right after it
        // and must exist.
        ASSERT_EQ(c.reported ? 1u : 0u, rig.view.shown.size());
        if (c.reported) {
            EXPECT_NE(std::string::npos, rig.view.shown[0].find("E:Unsupported datafile version")) << rig.view.shown[0];
            EXPECT_EQ("", rig.hostList()) << "the list of a broken file was taken";
        } else if (!c.hosts.empty()) {
            EXPECT_EQ(static_cast<int>(c.hosts.size()), rig.controller.hosts().hostCount());
        }
        // The global handler has to be empty at this point, since the text compared after the two
        // saves must come from the saves alone.
        EXPECT_FALSE(BtGlobalExceptionHandler.hasMessages()) << StatusText(BtGlobalExceptionHandler);
        EXPECT_EQ(fileBefore, ReadFileText(rig.hostsFilePath()));

        // Saving, as leaving does, writes the list, except over a file that could not be read:
        // that file is kept, and the first save says so.
        rig.controller.saveHosts();
        // The second call shows that the refusal is reported once: the text expected below holds a
        // single warning, and a repeated one would make it differ.
        rig.controller.saveHosts();
        if (c.reported) {
            EXPECT_EQ(fileBefore, ReadFileText(rig.hostsFilePath())) << "the unreadable file was written over";
            EXPECT_EQ(WithPath("W:The host list was not saved: the acquisition-host file @ could not be read when the "
                               "program started (Unsupported datafile version 9.00. Application uses version 2.00.), "
                               "and is kept as it is.\n",
                               rig.hostsFilePath()),
                      StatusText(BtGlobalExceptionHandler));
        } else {
            EXPECT_FALSE(BtGlobalExceptionHandler.hasMessages()) << StatusText(BtGlobalExceptionHandler);
            // Checked for the case without a file too: saving creates the file even when the list
            // holds no host.
            EXPECT_TRUE(BtFileExists(rig.hostsFilePath().c_str()));
            if (!c.hosts.empty()) {
                BhAcquireHosts saved;
                ASSERT_TRUE(saved.load()) << StatusText(BtGlobalExceptionHandler);
                EXPECT_EQ(static_cast<int>(c.hosts.size()), saved.hostCount());
            }
        }
    }
}

// Covers both stages at which connecting can fail: reaching the hosts, and starting the connection
// once they are reached. Both must end in the same state, with the reason shown, no timer and the
// host list open.
TEST(MainWindowControllerTest, AFailedConnectionShowsItsReasonsAndOpensTheHostList) {
    struct Case {
        const char* label;
        bool reachable;
        const char* startError;
        const char* reason;
    } cases[] = {
        {"the hosts cannot be reached", false, "", "E:Unable to connect to 127.0.0.1:9."},
        {"the connection cannot start", true, "No camera settings.", "E:No camera settings."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string text = "127.0.0.1:9";
        ControllerRig rig;
        // Leaving the host out makes connecting itself fail. With the host present, connecting
        // succeeds and the start error given below is what fails.
        if (c.reachable)
            rig.system.addHosts(text, 2);
        rig.system.startError = c.startError;
        // Stands for a message left over from before start. It must be shown in a box of its own
        // ahead of the connection's reason, hence two shown texts and not one merged text.
        BtGlobalExceptionHandler.addWarning("pending from start-up");
        rig.controller.setCommandLineHost(text.c_str());
        rig.controller.start();
        ASSERT_EQ(2u, rig.view.shown.size());
        EXPECT_EQ("W:pending from start-up\n", rig.view.shown[0]) << "messages pending from start-up come first";
        EXPECT_EQ(std::string(c.reason) + "\n", rig.view.shown[1]);
        EXPECT_EQ(1, rig.view.hostListsOpened);
        EXPECT_FALSE(rig.view.timerPending);
        EXPECT_EQ(text + " [not connected]", rig.view.hostLabel) << "the host tried is named";
        // A failed connection does not take the host out of the list, and it stays the current
        // one.
        EXPECT_EQ("[" + text + "]", rig.hostList());
        EXPECT_EQ(0, rig.view.thresholdSensitive);
        EXPECT_EQ(0, rig.view.overviewSensitive);
    }
}

// Plays four frames through the update hook and checks that the view is sent a value when it
// differs from the last one sent, while redrawing and event handling go on at every tick.
TEST(MainWindowControllerTest, TicksShowTimecodeGlobCountAndToggleColoursOnlyWhenTheyChange) {
    ControllerRig rig;
    rig.system.addHosts("h", 3);
    rig.startOn("h");
    // The hosts' frames, one per update: the timecode, each camera's globs and whether it is online.
    struct Frame {
        BtTimecode timecode;
        std::vector<int> globs;
        std::vector<bool> online;
        int shown;  // the globs of the single-camera view
    };
    // Frame 2 repeats frame 1 to show that nothing is sent again. Frame 3 moves globs from camera
    // 1 to camera 3, and frame 4 brings camera 2 back online. The last number of each frame
    // differs from every camera's globs, so the checks can tell which source was used.
    const std::vector<Frame> frames = {
        {{1, 2, 3, 4, 60}, {5, 0, 0}, {true, false, true}, 9},
        {{1, 2, 3, 4, 60}, {5, 0, 0}, {true, false, true}, 9},
        {{1, 2, 3, 5, 60}, {0, 0, 2}, {true, false, true}, 9},
        {{1, 2, 3, 6, 60}, {0, 0, 2}, {true, true, true}, 7},
    };
    size_t next = 0;
    rig.system.onUpdate = [&](CameraSettingChangedHandlerInterface&, BtExceptionHandler&) {
        // Using at makes an unexpected fifth update throw, where plain indexing would read past
        // the list. The index moves on once per update, so the tick count selects the frame.
        const Frame& frame = frames.at(next++);
        rig.system.frameTimecode = frame.timecode;
        rig.system.shownGlobs = frame.shown;
        for (int i = 0; i < 3; ++i) {
            rig.system.camera(i + 1).globs = frame.globs[static_cast<size_t>(i)];
            rig.system.camera(i + 1).online = frame.online[static_cast<size_t>(i)];
        }
    };
    // Whatever start-up sent to the view is dropped, so that the lists hold what the ticks sent
    // and nothing else.
    rig.view.timecodes.clear();
    rig.view.globCounts.clear();
    rig.view.colorChanges.clear();
    // Redraws and event pumps are compared as differences, since start-up may have caused some
    // already.
    const int redrawsBefore = rig.view.redraws;
    const int pumpsBefore = rig.view.eventPumps;

    ASSERT_TRUE(rig.tick());
    EXPECT_EQ(std::vector<std::string>{"01:02:03:04"}, rig.view.timecodes);
    // The overview shows every camera's globs; the count is the selected camera's of the last frame.
    ASSERT_TRUE(rig.system.showsAllCameras());
    // Camera 1 is selected and has 5 globs. The 9 of the single-camera view must not appear while
    // the overview is shown.
    EXPECT_EQ(std::vector<std::string>{"5"}, rig.view.globCounts);
    // Camera 1 has globs and turns to colour 1, camera 2 is offline and turns to colour 2. Camera
    // 3 is online without globs, which is the colour 0 its toggle starts with, so nothing is sent
    // for it.
    EXPECT_EQ((std::vector<std::string>{"0:1", "1:2"}), rig.view.colorChanges);

    ASSERT_TRUE(rig.tick());
    EXPECT_EQ(1u, rig.view.timecodes.size()) << "an unchanged timecode was sent again";
    EXPECT_EQ(1u, rig.view.globCounts.size()) << "an unchanged glob count was sent again";
    EXPECT_EQ(2u, rig.view.colorChanges.size()) << "an unchanged colour was given again";

    ASSERT_TRUE(rig.tick());
    EXPECT_EQ((std::vector<std::string>{"01:02:03:04", "01:02:03:05"}), rig.view.timecodes);
    EXPECT_EQ((std::vector<std::string>{"5", "0"}), rig.view.globCounts);
    // The third frame adds two changes: camera 1 lost its globs and goes from 1 to 0, camera 3
    // gained 2 globs and goes from 0 to 1. Camera 2 is still offline and is not sent again.
    EXPECT_EQ((std::vector<std::string>{"0:1", "1:2", "0:0", "2:1"}), rig.view.colorChanges);
    EXPECT_EQ(redrawsBefore + 3, rig.view.redraws) << "every tick redraws once";
    EXPECT_EQ(pumpsBefore + 3, rig.view.eventPumps);
    EXPECT_TRUE(rig.view.shown.empty());
    EXPECT_TRUE(rig.view.timerPending);
    EXPECT_EQ(3, rig.system.count("update"));

    // Without the overview it is the count of the camera shown.
    rig.view.pressToggle(2);
    ASSERT_FALSE(rig.system.showsAllCameras());
    ASSERT_TRUE(rig.tick());
    EXPECT_EQ("7", rig.view.globCounts.back());
    EXPECT_EQ("1:0", rig.view.colorChanges.back()) << "camera 2 came back online";
}

// Lets three updates pass and fails the fourth, to tell the normal cycle from its end. The error
// goes into the status handed to the update, not into the global handler.
TEST(MainWindowControllerTest, AnUpdateErrorDisconnectsShowsTheReasonsAndEndsTheCycle) {
    ControllerRig rig;
    rig.system.addHosts("h:1", 2);
    rig.startOn("h:1");
    int updates = 0;
    rig.system.onUpdate = [&](CameraSettingChangedHandlerInterface&, BtExceptionHandler& status) {
        if (++updates == 4)
            status.addError("Error reading from host h:1.");
    };
    EXPECT_TRUE(rig.ticks(3));
    EXPECT_TRUE(rig.view.shown.empty());
    // The first of these two ticks runs the failing update and sets no further timer, so the
    // second finds nothing to run. That is why the update count below stays at 4.
    EXPECT_FALSE(rig.ticks(2)) << "the cycle did not end";
    EXPECT_EQ(4, updates);
    EXPECT_FALSE(rig.view.timerPending);
    EXPECT_FALSE(rig.system.isConnected());
    EXPECT_EQ(1, rig.system.count("disconnect"));
    ASSERT_EQ(1u, rig.view.shown.size());
    EXPECT_EQ("E:Error reading from host h:1.\n", rig.view.shown[0]);
    EXPECT_EQ("h:1 [not connected]", rig.view.hostLabel);
    EXPECT_EQ(0, rig.view.overviewSensitive);
    // Losing the connection also resets the labels, so that the last frame's timecode and glob
    // count do not stay on display as if they were current.
    EXPECT_EQ("--:--:--:--", rig.view.timecodes.back());
    EXPECT_EQ(" ", rig.view.globCounts.back());
}

// A status box that waits for the operator inside the tick would hold up the cycle, so messages
// must be handed over for showing after it. The next tick must also be set before events are
// handled.
TEST(MainWindowControllerTest, ATickWaitsInNoBoxAndSetsTheNextTickBeforeItHandlesEvents) {
    struct Case {
        const char* label;
        bool error;
        bool cycles;
        std::string shown;
    } cases[] = {
        {"a warning keeps the cycle", false, true, "W:Host h:1 sends frames faster than they can be read.\n"},
        {"an error ends it", true, false, "E:Error reading from host h:1.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ControllerRig rig;
        rig.system.addHosts("h:1", 2);
        rig.startOn("h:1");
        rig.system.onUpdate = [&](CameraSettingChangedHandlerInterface&, BtExceptionHandler& status) {
            if (c.error)
                status.addError("Error reading from host h:1.");
            else
                status.addWarning("Host h:1 sends frames faster than they can be read.");
            rig.system.onUpdate = nullptr;
        };
        const int pumpsBefore = rig.view.eventPumps;
        // The result tells that a tick ran, not that its update succeeded: it is true for the
        // error case as well.
        ASSERT_TRUE(rig.tick());
        EXPECT_EQ(pumpsBefore + 1, rig.view.eventPumps);
        EXPECT_EQ(0, rig.view.statusesShownInTick);
        EXPECT_EQ(1, rig.view.statusesShownLater);
        EXPECT_EQ(std::vector<std::string>{c.shown}, rig.view.shown);
        // The message was moved to the view and must not remain in the global handler, where it
        // would be shown a second time.
        EXPECT_FALSE(BtGlobalExceptionHandler.hasMessages());
        EXPECT_EQ(c.cycles, rig.view.timerPending);
        EXPECT_EQ(c.cycles, rig.system.isConnected());
        // Checked just for the case that goes on. After an error no next tick is set, so handling
        // events without a timer is then expected.
        if (c.cycles)
            EXPECT_EQ(0, rig.view.pumpsWithoutTimer) << "events were handled before the next tick was set";
        else
            EXPECT_EQ("h:1 [not connected]", rig.view.hostLabel);
    }
}

TEST(MainWindowControllerTest, TimecodesAndHostLabelsAreFormattedForTheirLabels) {
    struct TimecodeCase {
        BtTimecode timecode;
        const char* expected;
    } timecodes[] = {
        {{-1, 0, 0, 0, 0}, "--:--:--:--"},
        {{-1, 12, 13, 14, 60}, "--:--:--:--"},
        {{1, 2, 3, 4, 60}, "01:02:03:04"},
        {{10, 20, 30, 40, 60}, "10:20:30:40"},
        {{0, 0, 0, 0, 0}, "00:00:00:00"},
        {{23, 59, 59, 156, 0}, "23:59:59:156"},
    };
    for (const TimecodeCase& c : timecodes) {
        SCOPED_TRACE(c.expected);
        // Hours of -1 mean no timecode, whatever the other fields hold, while all zeros are a real
        // time. Fields are padded to two digits but not cut, so 156 frames stay three digits.
        EXPECT_EQ(c.expected, std::string(MainWindowController::timecodeText(c.timecode).cStr()));
    }

    const std::string forty(40, 'h');
    // A line holds 40 characters, counting the comma after a host: 18+1+20+1 is 40 and fits,
    // 20+1+20 is 41 and breaks after the comma. A longer host is cut to 37 characters and three
    // dots. The not-connected note does not count towards the width. A host is marked as a
    // placeholder when digits lead up to its number sign, so #d and x2#e are not.
    struct LabelCase {
        const char* label;
        std::vector<std::string> names;
        bool connected;
        std::string expected;
    } labels[] = {
        {"two hosts", {"a", "b"}, true, "a,b"},
        {"no hosts", {}, true, ""},
        {"exactly 40 characters", {forty}, true, forty},
        {"41 characters wrap at the host", {forty.substr(0, 20), forty.substr(0, 20)}, true,
         forty.substr(0, 20) + ",\n" + forty.substr(0, 20)},
        {"a line of 40 with its comma", {forty.substr(0, 18), forty.substr(0, 20), "b"}, true,
         forty.substr(0, 18) + "," + forty.substr(0, 20) + ",\nb"},
        {"three hosts of the simulated studio", {"127.0.0.1:38653", "127.0.0.1:38654", "127.0.0.1:38655"}, false,
         "127.0.0.1:38653,127.0.0.1:38654,\n127.0.0.1:38655 [not connected]"},
        {"a host longer than a line is cut, the next kept", {forty + "x", "b"}, true, forty.substr(0, 37) + "...,\nb"},
        {"disconnected after the cut", {forty + "x"}, false, forty.substr(0, 37) + "... [not connected]"},
        {"disconnected", {"a", "b"}, false, "a,b [not connected]"},
        {"placeholder hosts marked", {"2#a", "3#c", "#d"}, false,
         "2#a (placeholder),3#c (placeholder),#d [not connected]"},
        {"a count must lead the name", {"x2#e"}, true, "x2#e"},
        {"disconnected without hosts", {}, false, " [not connected]"},
    };
    for (const LabelCase& c : labels) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.expected, std::string(MainWindowHostLabel::text(strings(c.names), c.connected).cStr()));
    }
}

// Goes through a first host, a switch to a second one, a refused change of cameras and an accepted
// one. The reconnection must follow the current host and not the one the program started with.
TEST(MainWindowControllerTest, TheEditorsApplyReconnectsToTheCurrentConnectionWithFreshToggles) {
    ControllerRig rig;
    rig.system.addHosts("first", 2).withNames({"p", "q"});
    FakeHosts& second = rig.system.addHosts("second", 4).withNames({"a", "b", "c", "d"});
    // Cameras a and b have globs, c and d have none. After the change to b and d, the first toggle
    // again belongs to a camera with globs, which the last checks rely on.
    second.cameras[0].globs = 3;
    second.cameras[1].globs = 4;
    rig.startOn("first");

    // The operator connects to the second host from the host list, which makes it current.
    BtDLList<BtStr> entries;
    entries.append("first");
    entries.append("second");
    // Index 1 picks the entry named second. An assertion, since everything after it depends on
    // this connection.
    ASSERT_EQ(static_cast<int>(MainWindowController::HostListConnect::Connected),
              static_cast<int>(rig.controller.connectToHostListEntry(entries, 1)))
        << rig.view.shown.size();
    BtExceptionHandler status;
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c", "d"}), rig.view.toggles);
    ASSERT_TRUE(rig.tick());
    // Precondition of the last part: toggle 0 already has the globs colour before the rebuild. If
    // the controller kept its remembered colours, it would take the new toggle 0 as unchanged and
    // send nothing.
    ASSERT_EQ(CameraToggleGlobs, rig.view.colors[0]);

    // A refused change keeps the connection and shows why.
    rig.system.defaultCamerasError = "The host took no cameras.";
    rig.system.calls.clear();
    rig.controller.applyConfiguredCameras(BtDArray<BtStr>(), status);
    ASSERT_EQ(1u, rig.view.shown.size());
    EXPECT_EQ("E:The host took no cameras.\n", rig.view.shown[0]);
    EXPECT_TRUE(rig.system.isConnected());
    // The host is asked before anything is torn down, so a refusal leaves one call in the log and
    // no disconnect.
    EXPECT_EQ(std::vector<std::string>{"changeDefaultCameras "}, rig.system.calls);

    rig.system.defaultCamerasError = "";
    rig.system.calls.clear();
    rig.controller.applyConfiguredCameras(strings({"b", "d"}), status);
    // Still the one text of the refused change; the accepted one must show nothing.
    EXPECT_EQ(1u, rig.view.shown.size()) << rig.view.shown.back();
    EXPECT_TRUE(rig.system.isConnected());
    EXPECT_EQ((std::vector<std::string>{"changeDefaultCameras b,d", "disconnect", "connect second", "clearLiveImage",
                                        "startConnection", "selectCamera 1", "setDisplayImages 0"}),
              rig.system.calls);
    EXPECT_EQ("second", rig.view.hostLabel) << "the reconnection went elsewhere";
    // The timer of the earlier connection is still pending, so reconnecting must use it. Two
    // chains would run the update twice per period.
    EXPECT_EQ(0, rig.view.secondTimers) << "a second tick chain was started";
    EXPECT_EQ((std::vector<std::string>{"b", "d"}), rig.view.toggles);

    // The rebuilt toggles have the normal colour: the first tick after the rebuild sends exactly
    // the colours that differ from it.
    rig.view.colorChanges.clear();
    ASSERT_TRUE(rig.tick());
    // Toggle 0 is now camera b with 4 globs and differs from the normal colour. Toggle 1 is camera
    // d without globs, which is the normal colour already, so it is not sent.
    EXPECT_EQ(std::vector<std::string>{"0:1"}, rig.view.colorChanges);
    EXPECT_EQ((std::vector<CameraToggleColor>{CameraToggleGlobs, CameraToggleNoGlobs}), rig.view.colors);
}

// The cycle must judge an update by that update's own messages. An error that some earlier action
// left in the global handler neither ends the connection nor is shown by a tick. Both cases share
// one rig, so the connection has to outlast the first.
TEST(MainWindowControllerTest, MessagesPendingBeforeATickStayAndDoNotEndTheCycle) {
    ControllerRig rig;
    rig.system.addHosts("h", 1);
    rig.startOn("h");
    struct Case {
        const char* label;
        bool warning;
    } cases[] = {{"a warning", true}, {"an error of an earlier action", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.warning)
            BtGlobalExceptionHandler.addWarning("pending");
        else
            BtGlobalExceptionHandler.addError("pending");
        ASSERT_TRUE(rig.ticks(3));
        EXPECT_TRUE(rig.system.isConnected());
        EXPECT_TRUE(rig.view.shown.empty());
        EXPECT_EQ(std::string(c.warning ? "W" : "E") + ":pending\n", StatusText(BtGlobalExceptionHandler));
        // Keeps the first case's message out of the text compared in the second, and the last one
        // out of the tests that follow.
        BtGlobalExceptionHandler.clear();
    }
}

// Warnings of a start or an update that succeeds must reach the operator without stopping the
// cycle, so the timer is checked after both.
TEST(MainWindowControllerTest, WhatAnUpdateOrAStartReportsWithoutFailingIsShownAtOnce) {
    ControllerRig rig;
    rig.system.addHosts("h", 2);
    rig.system.startWarnings = {"Masks of camera 2 are not known."};
    rig.startOn("h");
    ASSERT_EQ(1u, rig.view.shown.size());
    EXPECT_EQ("W:Masks of camera 2 are not known.\n", rig.view.shown[0]);
    EXPECT_TRUE(rig.view.timerPending);

    rig.system.onUpdate = [](CameraSettingChangedHandlerInterface&, BtExceptionHandler& status) {
        status.addWarning("The auto-mask run ended.");
    };
    ASSERT_TRUE(rig.tick());
    ASSERT_EQ(2u, rig.view.shown.size());
    EXPECT_EQ("W:The auto-mask run ended.\n", rig.view.shown[1]);
    EXPECT_TRUE(rig.view.timerPending);
    EXPECT_TRUE(rig.system.isConnected());
}

// A placeholder host with no cameras still counts as a connection. The selection stays null and
// the camera controls insensitive, but the timer must run as usual, so no tick may assume a
// selected camera.
TEST(MainWindowControllerTest, AConnectionWithoutCamerasSelectsNoneAndStillCycles) {
    ControllerRig rig;
    rig.system.addHosts("0#127.0.0.9", 0);
    rig.startOn("0#127.0.0.9");
    EXPECT_EQ(0, rig.system.cameraCount());
    EXPECT_TRUE(rig.controller.selectedCamera().isNull);
    EXPECT_TRUE(rig.view.timerPending);
    EXPECT_EQ(0, rig.view.thresholdSensitive);
    EXPECT_EQ(0, rig.view.presetsSensitive);
    EXPECT_FALSE(rig.view.colorsKnown);
    EXPECT_EQ(-1, rig.system.currentCamera);
    EXPECT_TRUE(rig.ticks(4)) << "the cycle ended";
    EXPECT_TRUE(rig.view.shown.empty());
}

// Leaving disconnects and saves the host list but keeps the timer, closing resets the hosts and
// stops the timer without saving. The cases run them alone and in both orders, because the second
// step finds the connection already gone.
TEST(MainWindowControllerTest, LeavingSavesTheHostsOfAConnectionAndClosingLetsThemGoAndStopsTheCycle) {
    struct Case {
        const char* label;
        // "leave" for disconnectSavingHosts, "close" for closeHosts, in order.
        std::vector<std::string> steps;
        std::vector<std::string> calls;
        // Whether the hosts file exists afterwards. In the last case leaving still calls
        // disconnect, but closing has already dropped the hosts, so nothing is saved.
        bool saved;
        bool cycling;
    } cases[] = {
        {"leaving, before a sibling program", {"leave"}, {"disconnect"}, true, true},
        {"closing, the host list's Cancel", {"close"}, {"resetHosts"}, false, false},
        {"leaving, then closing, as the program ends", {"leave", "close"}, {"disconnect", "resetHosts"}, true, false},
        {"leaving a connection whose hosts went", {"close", "leave"}, {"resetHosts", "disconnect"}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ControllerRig rig;
        rig.system.addHosts("h", 2);
        rig.startOn("h");
        // Drops the calls made while connecting, so that the log compared below holds the steps'
        // calls alone.
        rig.system.calls.clear();
        for (const std::string& step : c.steps) {
            if (step == "leave")
                rig.controller.disconnectSavingHosts();
            else
                rig.controller.closeHosts();
        }
        EXPECT_EQ(c.calls, rig.system.calls);
        EXPECT_FALSE(rig.system.isConnected());
        // The rig starts without a hosts file, so its mere existence proves that a step saved it.
        EXPECT_EQ(c.saved, BtFileExists(rig.hostsFilePath().c_str()));
        if (c.saved) {
            BhAcquireHosts saved;
            ASSERT_TRUE(saved.load()) << StatusText(BtGlobalExceptionHandler);
            EXPECT_EQ(1, saved.hostCount());
            EXPECT_EQ(0, saved.currentIndex());
        }
        EXPECT_EQ(c.cycling, rig.view.timerPending);
        EXPECT_EQ("h [not connected]", rig.view.hostLabel) << "the label no longer names the connection's hosts";
        EXPECT_EQ("--:--:--:--", rig.view.timecodes.back());
        EXPECT_EQ(0, rig.view.presetsSensitive);
    }
}
