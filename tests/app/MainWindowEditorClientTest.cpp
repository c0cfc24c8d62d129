// Tests of the camera editor's client of the main window over an in-memory editor source and the
// controller over the in-memory camera system: no process, no display.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/MainWindowEditorClient.h"
#include "tests/app/ControllerTestSupport.h"

namespace {

using controllertest::ControllerRig;

// A null name becomes a text of its own, which keeps it apart from an empty name in the
// comparisons.
std::vector<std::string> texts(const BtDArray<BtStr>& names) {
    std::vector<std::string> out;
    for (int i = 0; i < names.size; ++i)
        out.push_back(names[i].isNull() ? "(null)" : names[i].cStr());
    return out;
}

BtDArray<BtStr> strs(const std::vector<std::string>& names) {
    BtDArray<BtStr> out;
    for (const std::string& name : names)
        out.append(name.c_str());
    return out;
}

// Finds "cam9" and "cam7" at the first search, "cam8" after it; serves the cameras "a" and "b".
class ScriptedSource final : public CameraEditorSource {
public:
    void findAvailableCameras() override {
        // Logged here, while the listener logs into the same list, so the order of search and
        // notification can be compared as one sequence.
        events.push_back("find");
        // The counter is compared before it is raised: the first search sees 0 and finds two
        // cameras, later ones find one. The differing sizes tell an old result from a new one.
        found = searches++ == 0 ? std::vector<std::string>{"cam9", "cam7"} : std::vector<std::string>{"cam8"};
    }
    BtDArray<BtStr> foundCameraNames() override { return strs(found); }
    BtDArray<BtStr> configuredCameraNames() override { return strs({"a", "b"}); }

    std::vector<std::string> events;
    std::vector<std::string> found;
    int searches = 0;
};

// Records what the listener was told and which names were available by then.
class RecordingListener final : public CameraEditorWindow::Client::Listener {
public:
    // Keeps references, so the source and the client must outlive the listener.
    RecordingListener(ScriptedSource& source, MainWindowEditorClient& client) : source(source), client(client) {}
    void availableCamerasChanged() override {
        // Asks the client for the names during the call itself. The number logged shows whether
        // the new result was already available when the listener was told.
        source.events.push_back("changed:" + std::to_string(texts(client.availableNames()).size()));
    }

private:
    ScriptedSource& source;
    MainWindowEditorClient& client;
};

}  // namespace

TEST(MainWindowEditorClientTest, ARescanSearchesThenTellsTheListenerWhatWasFound) {
    ControllerRig rig;
    ScriptedSource source;
    MainWindowEditorClient client(source, rig.controller);
    EXPECT_TRUE(texts(client.availableNames()).empty()) << "nothing is found before a search";
    client.rescan();
    EXPECT_EQ((std::vector<std::string>{"find"}), source.events) << "no listener, nobody told";
    EXPECT_EQ((std::vector<std::string>{"cam9", "cam7"}), texts(client.availableNames()));

    RecordingListener listener(source, client);
    client.listener = &listener;
    client.rescan();
    // The first search had no listener and left one event. The 1 after the second search is the
    // new result, cam8; a 2 would mean the listener was told while the old names were still in
    // place.
    EXPECT_EQ((std::vector<std::string>{"find", "find", "changed:1"}), source.events);
    EXPECT_EQ((std::vector<std::string>{"cam8"}), texts(client.availableNames()));
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), texts(client.configuredNames()));
}

// Drives the client with a real controller, so the calls that reach the camera system show that
// apply goes through to the host and reconnects.
TEST(MainWindowEditorClientTest, ApplyingGivesTheHostItsDefaultCamerasAndReconnects) {
    ControllerRig rig;
    rig.system.addHosts("h", 2);
    rig.startOn("h");
    ScriptedSource source;
    MainWindowEditorClient client(source, rig.controller);
    // Removes the connect of start-up, which would otherwise satisfy the search for a reconnection
    // below.
    rig.system.calls.clear();
    BtExceptionHandler status;
    client.apply(strs({"cam2", "cam1"}), status);
    // The first call is read next, so an empty log must stop the test here.
    ASSERT_FALSE(rig.system.calls.empty());
    EXPECT_EQ("changeDefaultCameras cam2,cam1", rig.system.calls.front());
    EXPECT_NE(rig.system.calls.end(), std::find(rig.system.calls.begin(), rig.system.calls.end(), "connect h"))
        << "the current host is connected again";
    EXPECT_TRUE(rig.system.isConnected());
    EXPECT_TRUE(source.events.empty()) << "applying searches nothing";
}
