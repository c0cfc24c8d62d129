// Tests of finding the cameras the hosts can offer and of changing a host's default cameras.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/camerasystem/CameraSystemTestSupport.h"

using namespace camerasystemtest;
using simhosttest::SimHostProcess;

namespace {

// Copies the names into standard strings so that a whole list can be compared in one EXPECT_EQ.
// The order is kept, so the comparisons also check the order in which cameras were found.
std::vector<std::string> textsOf(const BtDArray<BtStr>& names) {
    std::vector<std::string> texts;
    for (int i = 0; i < names.size; ++i)
        texts.push_back(names[i].cStr());
    return texts;
}

BtDArray<BtStr> namesOf(const std::vector<std::string>& texts) {
    BtDArray<BtStr> names;
    for (const std::string& text : texts)
        names.append(text.c_str());
    return names;
}

}  // namespace

// The first host names its cameras a and b and the second names its camera c, so a complete search
// gives a, b, c in host order. The search runs in the middle of scan mode, and the stream has to
// go on delivering frames afterwards.
TEST(CameraSystemBaseFinderTest, ASearchWhileStreamingFindsEveryHostsCamerasAndLeavesTheStreamAlone) {
    SimHostProcess process(simhostProgram(),
                           {"--search-seconds", "0.2", "--port", "0", "--cameras", "2", "--names", "a,b", "--port", "0",
                            "--cameras", "1", "--names", "c", "--flags", "3"},
                           2);
    RecordingCameraSystem system;
    BtExceptionHandler status;
    ASSERT_TRUE(system.setScanMode(true, status));
    ASSERT_TRUE(connectAndStart(system, hostText(process, 2), status)) << errorsOf(status);
    RecordingChanges changes;
    // Two frames prove that the stream runs before the search starts. The list of found names is
    // still empty then, because connecting does not fill it.
    ASSERT_TRUE(updateUntil(system, changes, status, [&] { return system.globFrames >= 2; })) << errorsOf(status);
    EXPECT_TRUE(system.foundCameraNames().size == 0);

    system.findAvailableCameras();
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), textsOf(system.foundCameraNames()));
    // The count is taken after the search, so the three further frames can only come from updates
    // made once the search is over.
    const int ticks = system.globFrames;
    ASSERT_TRUE(updateUntil(system, changes, status, [&] { return system.globFrames >= ticks + 3; }))
        << errorsOf(status) << process.errors();
    EXPECT_TRUE(system.isConnected());

    // A search that fails keeps the names of the last one.
    process.stop();
    // findAvailableCameras takes no status handler. Its failure is looked for on the error stream,
    // and the global handler is emptied at the end so that no message stays behind for later
    // tests.
    testing::internal::CaptureStderr();
    system.findAvailableCameras();
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, written.find("Got error trying to find cameras\n  ")) << written;
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), textsOf(system.foundCameraNames()));
    BtGlobalExceptionHandler.clear();
}

TEST(CameraSystemBaseFinderTest, ChangedDefaultCamerasTakeEffectAtTheNextConnection) {
    SimHostProcess process(simhostProgram(),
                           {"--port", "0", "--cameras", "4", "--names", "n1,n2,n3,n4", "--port", "0", "--cameras", "1"},
                           2);
    RecordingCameraSystem system;
    BtExceptionHandler status;
    ASSERT_TRUE(connectAndStart(system, hostText(process, 1), status)) << errorsOf(status);
    // Camera 4 exists only while the host offers four cameras. After the reconnection with two,
    // the selection has to fall back to camera 1, which is checked below.
    system.selectCamera(4);
    ASSERT_TRUE(system.changeDefaultCameras(namesOf({"n2", "n3"}), status)) << errorsOf(status) << process.errors();
    // The host has accepted the new defaults, but the running connection still counts the four
    // cameras it started with.
    EXPECT_TRUE(system.isConnected()) << "the change touched the connection";
    EXPECT_EQ(4, system.cameraCount());

    system.disconnect();
    ASSERT_TRUE(connectAndStart(system, hostText(process, 1), status)) << errorsOf(status);
    ASSERT_EQ(2, system.cameraCount());
    EXPECT_EQ("n2", std::string(system.cameraName(0).cStr()));
    EXPECT_EQ("n3", std::string(system.cameraName(1).cStr()));
    EXPECT_EQ(1, system.currentCameraNumber());

    // With two hosts nothing is asked of either.
    RecordingCameraSystem both;
    ASSERT_TRUE(both.connect(hostText(process, 2).c_str(), status)) << errorsOf(status);
    EXPECT_FALSE(both.changeDefaultCameras(namesOf({"n1"}), status));
    ASSERT_TRUE(status.newestIsError());
    EXPECT_EQ("Can't change defaults for mulltiple hosts.", std::string(status.top()->text().cStr()));
    status.clear();
    // A fresh system shows what the first host really holds. It still offers the two cameras set
    // earlier; had the refused request reached it, only n1 would be left and the count would be 1.
    RecordingCameraSystem again;
    ASSERT_TRUE(connectAndStart(again, hostText(process, 1), status)) << errorsOf(status);
    EXPECT_EQ(2, again.cameraCount());
}
