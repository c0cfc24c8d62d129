// Tests of the main window against hosts whose streams fail, flood or trickle, and of the camera view states across reconnects.
#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/MainWindowFixture.h"
#include "tests/support/HostWaitFakes.h"
#include "tests/support/StatusText.h"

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
    const std::string shown = statusShownAfter(window->mainForm(), [&] {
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
        PumpUntil([&] { return !window->cameraSystem().inScanMode() && window->cameraSystem().isConnected(); },
                  simhosttest::kReplySeconds);
    });
    EXPECT_EQ("", atSwitch);
    EXPECT_FALSE(window->cameraSystem().inScanMode());
}

TEST_F(MainWindowObjectTest, AHostThatFallsSilentIsReportedByNameAndTheConnectionEnds) {
    // The stream clock outlives the window, which the fixture destroys after the test.
    static hosttest::ManualClock clock;
    window->cameraSystem().setStreamClock(clock);
    ASSERT_TRUE(connect({"--stall", "2"}));
    // The host has sent its two frames and nothing after them, and both were taken in: read, or
    // passed over when the second had come by the time the first was read.
    ASSERT_TRUE(PumpUntil(
        [&] {
            const BhDovraRealtimeClient& stream = window->cameraSystem().realtimeStream();
            return stream.receiptGapFrames + stream.droppedFrames >= 2;
        },
        simhosttest::kReplySeconds));
    EXPECT_EQ(std::string::npos, LabelText(XtNameToWidget(window->mainForm(), "*hostValue")).find("[not connected]"));

    const std::string shown = statusShownAfter(window->mainForm(), [&] {
        clock.advance(CameraSystemBase::kStreamSilenceSeconds);
        PumpUntil([&] { return !window->cameraSystem().isConnected(); }, simhosttest::kReplySeconds);
    });
    const std::string text = "127.0.0.1:" + std::to_string(host->port());
    EXPECT_NE(std::string::npos, shown.find("No data from host " + text + " for 5 seconds.")) << shown;
    EXPECT_FALSE(window->cameraSystem().isConnected());
    EXPECT_EQ(text + " [not connected]", LabelText(XtNameToWidget(window->mainForm(), "*hostValue")));
}

TEST_F(MainWindowObjectTest, AnAutoMaskRunEndingInATickShowsTheMasksItsHostCannotSendOnceThenAndNotAtTheNextAction) {
    statusShownBy(window->mainForm(), [&] { EXPECT_TRUE(connect({"--refuse", "cgm"})); });
    ASSERT_FALSE(BtGlobalExceptionHandler.hasMessages());
    const std::string text = "127.0.0.1:" + std::to_string(host->port());

    // The run ends inside a tick, which writes the circles and restarts the connection.
    std::vector<std::string> shown;
    answerWhile([&] { return FindDialog(window->mainForm(), "exceptionDialog"); },
                [&](Widget form) {
                    shown.push_back(BwTextGetStringRaw(XtNameToWidget(form, "*text")).cStr());
                    activate(XtNameToWidget(form, "*CloseBtn"));
                },
                [&] {
                    window->cameraSystem().autoMaskAllCameras(false);
                    ASSERT_TRUE(window->cameraSystem().autoMaskRun().anyActive());
                    PumpUntil([&] { return !window->cameraSystem().autoMaskRun().anyActive() && !shown.empty(); },
                              simhosttest::kReplySeconds);
                    // A second box would come with the tick after.
                    framesPassed();
                });
    ASSERT_EQ(1u, shown.size()) << (shown.empty() ? "nothing was shown" : shown.back());
    const std::string warning = "Could not read the circular masks of host " + text + ".";
    const size_t at = shown[0].find(warning);
    EXPECT_NE(std::string::npos, at) << shown[0];
    EXPECT_EQ(std::string::npos, shown[0].find(warning, at + 1)) << "shown twice: " << shown[0];
    EXPECT_TRUE(window->cameraSystem().isConnected());
    EXPECT_FALSE(BtGlobalExceptionHandler.hasMessages()) << "left for the next action";

    // The mode switch has nothing of the run's end left to show.
    const std::string atSwitch = statusShownBy(window->mainForm(), [&] {
        window->toggleScanMode();
        PumpUntil([&] { return !window->cameraSystem().inScanMode() && window->cameraSystem().isConnected(); },
                  simhosttest::kReplySeconds);
    });
    EXPECT_EQ("", atSwitch);
}

TEST_F(MainWindowObjectTest, AHostThatSendsEveryByteOnItsOwnConnectsAndStreamsInBothModes) {
    // Every byte of every reply and frame goes out a millisecond after the one before it.
    bool connected = false;
    const std::string shown = statusShownBy(window->mainForm(), [&] { connected = connect({"--trickle", "1"}); });
    ASSERT_TRUE(connected) << shown;
    EXPECT_EQ("", shown);
    // The timecode shown runs: the label takes three values after the one it had.
    const auto timecodeRuns = [&] {
        std::set<std::string> seen = {LabelText(XtNameToWidget(window->mainForm(), "*timecodeValue"))};
        return PumpUntil([&] {
            seen.insert(LabelText(XtNameToWidget(window->mainForm(), "*timecodeValue")));
            return seen.size() > 3;
        }, simhosttest::kReplySeconds);
    };
    EXPECT_TRUE(timecodeRuns()) << "scan mode";

    window->toggleScanMode();
    ASSERT_TRUE(PumpUntil([&] { return !window->cameraSystem().inScanMode() && window->cameraSystem().isConnected(); },
                          simhosttest::kReplySeconds));
    EXPECT_TRUE(timecodeRuns()) << "live-feature mode";
    EXPECT_TRUE(window->cameraSystem().isConnected());
    EXPECT_EQ(std::string::npos, LabelText(XtNameToWidget(window->mainForm(), "*hostValue")).find("[not connected]"));
}

namespace {

constexpr int kFramesPerSecond = 60;

int frameNumber(const BtTimecode& t) {
    return ((t.hour * 60 + t.minute) * 60 + t.second) * kFramesPerSecond + t.frame;
}

/// The frame number of a timecode text "hh:mm:ss:ff"; -1 for any other text.
int frameNumber(const std::string& text) {
    BtTimecode t{};
    char end = 0;
    if (std::sscanf(text.c_str(), "%d:%d:%d:%d%c", &t.hour, &t.minute, &t.second, &t.frame, &end) != 4)
        return -1;
    return frameNumber(t);
}

/// Takes the setting and threshold changes of the hosts and drops them.
class DroppedChanges final : public CameraSettingChangedHandlerInterface {
public:
    void settingChanged(const CameraSettingChange&) override {}
    void thresholdChanged(int, int) override {}
};

}  // namespace

TEST_F(MainWindowObjectTest, AFloodingHostsPictureStaysWithinAFewFramesOfWhatItHasSent) {
    // Every frame time the host sends 20 frames back to back, more than a tick of the window reads
    // when it reads only a few.
    ASSERT_TRUE(connect({"--flood", "20"}));
    constexpr int kShownFrames = 30;
    ASSERT_TRUE(framesPassed(kShownFrames));
    const int shown = frameNumber(LabelText(XtNameToWidget(window->mainForm(), "*timecodeValue")));
    ASSERT_GE(shown, 0) << LabelText(XtNameToWidget(window->mainForm(), "*timecodeValue"));

    // Straight after the tick, what the host has sent and the window has not read yet is taken
    // off the stream by further updates: their last frame is the newest the host sent.
    CameraSystem& system = window->cameraSystem();
    DroppedChanges changes;
    BtExceptionHandler status;
    int newest = shown;
    while (system.realtimeStream().ipHost.allHostsHaveInput()) {
        system.update(changes, status);
        ASSERT_FALSE(status.hasMessages()) << errorsOf(status);
        newest = frameNumber(system.lastTimecode());
    }
    constexpr int kFewFrames = 4;
    EXPECT_LE(newest - shown, kFewFrames) << "the window shows frame " << shown << ", the host sent " << newest;
}

TEST_F(MainWindowObjectTest, AHostThatSendsMoreThanTheWindowCanReadIsReportedOnceByName) {
    // Each tick has time for one frame on the stream clock, which outlives the window.
    static hosttest::SteppingClock clock(CameraSystemBase::kFrameReadMilliseconds * 1000);
    window->cameraSystem().setStreamClock(clock);
    std::string shown;
    const auto statusDialog = [this] { return FindDialog(window->mainForm(), "exceptionDialog"); };
    // The dialog wraps its lines; they are joined again.
    const auto close = [&shown](Widget form) {
        shown = BwTextGetStringRaw(XtNameToWidget(form, "*text")).cStr();
        std::replace(shown.begin(), shown.end(), '\n', ' ');
        activate(XtNameToWidget(form, "*CloseBtn"));
    };
    answerWhile(statusDialog, close, [&] {
        ASSERT_TRUE(connect({"--flood", "50"}));
        PumpUntil([&] { return !shown.empty(); }, simhosttest::kReplySeconds);
    });
    const std::string text = "127.0.0.1:" + std::to_string(host->port());
    EXPECT_NE(std::string::npos,
              shown.find("Host " + text + " sends frames faster than they can be read: the picture falls behind."))
        << shown;

    // The shown timecode steps once in 50 ticks here, so this is more ticks than it took to
    // report the host, each leaving frames waiting: they report nothing more.
    shown.clear();
    static_assert(4 * 50 > 3 * CameraSystemBase::kBehindTicks / 2, "");
    answerWhile(statusDialog, close, [&] { EXPECT_TRUE(framesPassed(4)); });
    EXPECT_EQ("", shown);
    EXPECT_TRUE(window->cameraSystem().isConnected());
}
