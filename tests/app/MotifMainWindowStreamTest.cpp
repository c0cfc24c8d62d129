// Tests of the main window against hosts whose streams fail, and of the camera view states across reconnects.
#include <string>

#include <gtest/gtest.h>

#include "tests/support/MainWindowFixture.h"
#include "tests/support/HostWaitFakes.h"

using namespace mainwintest;

TEST_F(MainWindowObjectTest, AfterAReconnectWithAnotherCameraCountResetAndPanChangeTheSelectedCamerasViewState) {
    ASSERT_TRUE(connect());
    window->selectCamera(1);
    ASSERT_TRUE(PumpUntil([&] { return window->cameraSystem().displayData.imageView.windowWidth > 0; },
                          simhosttest::kReplySeconds));

    // Another camera count makes the view states anew; the stream of the new host fails at its
    // first frame, so no drawing comes between the reconnect and the operator's reset and pan.
    simhosttest::SimHostProcess other(SIMHOST_PROGRAM, {"--port", "0", "--cameras", "40", "--close-mid-frame", "1"});
    const std::string text = "127.0.0.1:" + std::to_string(other.port());
    const std::string shown = statusShownBy(window->mainForm(), [&] {
        window->mainController.connectTo(text.c_str());
        PumpUntil([&] { return !window->cameraSystem().isConnected(); }, simhosttest::kReplySeconds);
    });
    ASSERT_FALSE(window->cameraSystem().isConnected()) << shown;
    EXPECT_EQ(0u, shown.find("Error reading from host " + text + ".")) << "the host is named on top: " << shown;
    ASSERT_EQ(40, window->cameraSystem().cameraCount());
    ASSERT_EQ(1, selected());

    window->resetView();
    XEvent press = buttonEvent(ButtonPress, Button2, 100, 100);
    XEvent move = motionEvent(130, 100, Mod1Mask | Button2Mask);
    XEvent release = buttonEvent(ButtonRelease, Button2, 130, 100);
    window->glInput(&press);
    window->glInput(&move);
    window->glInput(&release);
    const BgImageView::CamDrawInfo& state = window->cameraSystem().displayData.cameraDrawInfos[0];
    EXPECT_GT(state.panX, 0.0f);
    window->resetView();
    EXPECT_EQ(0.0f, state.panX);
}

TEST_F(MainWindowObjectTest, MasksAHostCannotSendAreReportedAtTheConnectAndNotAgain) {
    const std::string atConnect = statusShownBy(window->mainForm(), [&] { EXPECT_TRUE(connect({"--refuse", "cgm"})); });
    const std::string text = "127.0.0.1:" + std::to_string(host->port());
    // Newest first, each once.
    EXPECT_EQ("Could not read the circular masks of host " + text + ".\nSocket read error", atConnect);
    EXPECT_FALSE(BtGlobalExceptionHandler.hasMessages());

    // The mode switch shows the status: nothing of the connect is left for it.
    const std::string atSwitch = statusShownBy(window->mainForm(), [&] {
        window->toggleScanMode();
        PumpUntil([&] { return !window->cameraSystem().scanMode && window->cameraSystem().isConnected(); },
                  simhosttest::kReplySeconds);
    });
    EXPECT_EQ("", atSwitch);
    EXPECT_FALSE(window->cameraSystem().scanMode);
}

TEST_F(MainWindowObjectTest, AHostThatFallsSilentIsReportedByNameAndTheConnectionEnds) {
    // The stream clock outlives the window, which the fixture destroys after the test.
    static hosttest::ManualClock clock;
    window->cameraSystem().setStreamClock(clock);
    ASSERT_TRUE(connect({"--stall", "2"}));
    // The host has sent its two frames and nothing after them.
    ASSERT_TRUE(PumpUntil([&] { return window->cameraSystem().realtimeClient.receiptGapFrames >= 2; },
                          simhosttest::kReplySeconds));
    EXPECT_EQ(std::string::npos, LabelText(window->hostValue()).find("[not connected]"));

    const std::string shown = statusShownBy(window->mainForm(), [&] {
        clock.advance(CameraSystemBase::kStreamSilenceSeconds);
        PumpUntil([&] { return !window->cameraSystem().isConnected(); }, simhosttest::kReplySeconds);
    });
    const std::string text = "127.0.0.1:" + std::to_string(host->port());
    EXPECT_NE(std::string::npos, shown.find("No data from host " + text + " for 5 seconds.")) << shown;
    EXPECT_FALSE(window->cameraSystem().isConnected());
    EXPECT_EQ(text + " [not connected]", LabelText(window->hostValue()));
}
