// Tests of the main window without a connection: however the connection ended, nothing in the window looks live and the threshold takes no step.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/MainWindowMaskButtons.h"
#include "graphics/BgwGLWidget.h"
#include "tests/support/HostWaitFakes.h"
#include "tests/support/MainWindowFixture.h"
#include "widgets/BwColors.h"
#include "tests/support/MessageBoxes.h"
#include "widgets/BwListDialog.h"
#include "widgets/BwTextField.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

using namespace mainwintest;

namespace {

// The GL area's background as a 24-bit pixel.
constexpr unsigned long kGLBackground = 0x7F7F7F;
// The frame in which the host that breaks its stream closes it: seconds after the window has
// shown the connection as live.
constexpr int kBrokenFrame = 240;

class MainWindowDisconnectedTest : public MainWindowObjectTest {
protected:
    /// The GL widget's window as the server holds it now, in 24-bit pixels, leaving out what the
    /// host list dialog covers while it is up.
    std::vector<unsigned long> glPixels() const {
        Widget gl = window->glWidget().normal.widget;
        XSync(XtDisplay(gl), False);
        const ScreenRect area = ScreenRectOf(gl);
        ScreenRect covered = {0, 0, 0, 0};
        if (IsShown(hostListDialog()))
            covered = ScreenRectOf(ShellOf(hostListDialog()));
        std::vector<unsigned long> pixels;
        XImage* image = XGetImage(XtDisplay(gl), XtWindow(gl), 0, 0, unsigned(area.width()), unsigned(area.height()),
                                  AllPlanes, ZPixmap);
        if (image == nullptr)
            return pixels;
        for (int y = 0; y < area.height(); ++y) {
            for (int x = 0; x < area.width(); ++x) {
                const ScreenRect point = {area.left + x, area.top + y, area.left + x + 1, area.top + y + 1};
                if (!covered.contains(point))
                    pixels.push_back(XGetPixel(image, x, y) & 0xFFFFFF);
            }
        }
        XDestroyImage(image);
        return pixels;
    }
    bool glShowsOnlyBackground() const {
        const std::vector<unsigned long> pixels = glPixels();
        return !pixels.empty() &&
               std::all_of(pixels.begin(), pixels.end(), [](unsigned long p) { return p == kGLBackground; });
    }
    /// How many camera toggles show globs (light blue) or an offline camera (red).
    int colouredToggles() const {
        const Pixel globs = BwStringToPixel(window->mainForm(), "light blue");
        const Pixel offline = BwStringToPixel(window->mainForm(), "red");
        int coloured = 0;
        for (int i = 0; i < window->bottomPanel().cameraToggles().count(); ++i) {
            Pixel background = 0;
            XtVaGetValues(window->bottomPanel().cameraToggles().toggle(i), XmNbackground, &background, nullptr);
            coloured += background == globs || background == offline ? 1 : 0;
        }
        return coloured;
    }
    /// The window shows the connection: a timecode, a glob count, coloured toggles and a frame.
    bool looksLive() const {
        return LabelText(XtNameToWidget(window->mainForm(), "*timecodeValue")) != "--:--:--:--" &&
               LabelText(XtNameToWidget(window->mainForm(), "*numGlobsValueLabel")) != " " && colouredToggles() > 0 && !glShowsOnlyBackground();
    }
    /// The threshold as the control shows it: slider value and field text.
    std::string shownThreshold() const {
        return std::to_string(window->bottomPanel().thresholdValue()) + "/" +
               BwTextFieldGetString(XtNameToWidget(window->mainForm(), "*threshScaleText.text")).cStr();
    }
    /// The lines of a host's log that set a threshold.
    static std::vector<std::string> thresholdLines(const std::string& path) {
        std::vector<std::string> lines;
        const std::string log = ReadFileText(path);
        size_t start = 0;
        while (start < log.size()) {
            size_t end = log.find('\n', start);
            if (end == std::string::npos)
                end = log.size();
            const std::string line = log.substr(start, end - start);
            if (line.find(" threshold ") != std::string::npos)
                lines.push_back(line);
            start = end + 1;
        }
        return lines;
    }
    /// The controls that must not be usable without a connection, each named; none of them may be.
    std::vector<std::string> sensitiveControls() const {
        std::vector<std::pair<std::string, Widget> > controls = {
            {"threshold slider", XtNameToWidget(window->mainForm(), "*threshScaleText.scale")},
            {"threshold field", XtNameToWidget(window->mainForm(), "*threshScaleText.text")},
            {"threshold arrows", XtNameToWidget(XtNameToWidget(window->mainForm(), "*threshForm"), "incArrowBtn")},
            {"preset 1 Set", XtNameToWidget(window->mainForm(), "*preset1SetBtn")},
            {"preset 1 Restore", XtNameToWidget(window->mainForm(), "*preset1RestoreBtn")},
            {"preset 2 Set", XtNameToWidget(window->mainForm(), "*preset2SetBtn")},
            {"preset 2 Restore", XtNameToWidget(window->mainForm(), "*preset2RestoreBtn")},
            {"Settings...", window->bottomPanel().settingsButton()},
        };
        for (int which = 0; which < kMaskButtonCount; ++which)
            controls.push_back({XtName(window->bottomPanel().maskButton(which)), window->bottomPanel().maskButton(which)});
        std::vector<std::string> sensitive;
        for (const auto& control : controls) {
            if (control.second == nullptr || XtIsSensitive(control.second))
                sensitive.push_back(control.first);
        }
        return sensitive;
    }
};

}  // namespace

TEST_F(MainWindowDisconnectedTest, HoweverTheConnectionEndsNothingLooksLiveAndTheThresholdStaysPut) {
    // The silence is timed on a clock of the test's own, which outlives the window.
    static hosttest::ManualClock clock;
    window->cameraSystem().setStreamClock(clock);
    struct Case {
        const char* label;
        // What the host does besides streaming.
        std::vector<std::string> hostOptions;
        // A new host is connected first; otherwise the case goes on from the one before.
        bool newHost;
        // Ends the connection the window shows as live.
        std::function<void()> end;
    };
    const Case cases[] = {
        {"a host that breaks its stream",
         {"--close-mid-frame", std::to_string(kBrokenFrame)},
         true,
         [&] {
             const std::string shown = statusShownAfter(window->mainForm(), [&] {
                 PumpUntil([&] { return !window->cameraSystem().isConnected(); }, simhosttest::kReplySeconds);
             });
             EXPECT_NE(std::string::npos, shown.find("Error reading from host")) << shown;
         }},
        {"a host that falls silent",
         {"--stall", "2"},
         true,
         [&] {
             // The host has sent its two frames and nothing after them.
             ASSERT_TRUE(PumpUntil([&] { return window->cameraSystem().realtimeStream().receiptGapFrames >= 2; },
                                   simhosttest::kReplySeconds));
             const std::string shown = statusShownAfter(window->mainForm(), [&] {
                 clock.advance(CameraSystemBase::kStreamSilenceSeconds);
                 PumpUntil([&] { return !window->cameraSystem().isConnected(); }, simhosttest::kReplySeconds);
             });
             EXPECT_NE(std::string::npos, shown.find("No data from host")) << shown;
         }},
        {"the Host: button",
         {},
         true,
         [&] {
             BwFlushDisplay(app(), XtNameToWidget(window->mainForm(), "*hostBtn"));
             Click(XtNameToWidget(window->mainForm(), "*hostBtn"));
             ASSERT_TRUE(PumpUntil([&] { return IsWidgetViewable(DialogButton(hostListDialog(), "CancelBtn")); }));
         }},
        {"Cancel in the host list the Host: button opened",
         {},
         false,
         [&] {
             Widget cancel = DialogButton(hostListDialog(), "CancelBtn");
             BwFlushDisplay(app(), cancel);
             Click(cancel);
             ASSERT_TRUE(PumpUntil([&] { return !IsShown(hostListDialog()); }));
             EXPECT_EQ(0, window->cameraSystem().hostSet().hosts.size) << "Cancel keeps the connection's hosts";
         }},
    };
    std::unique_ptr<simhosttest::SimHostProcess> other;
    std::string text;
    std::string log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.newHost) {
            // Each way ends a live connection to a host of its own, camera 2 of which is offline.
            std::vector<std::string> options = {"--offline", "2"};
            options.insert(options.end(), c.hostOptions.begin(), c.hostOptions.end());
            if (&c == &cases[0]) {
                ASSERT_TRUE(connect(options));
                log = hostLog();
                text = "127.0.0.1:" + std::to_string(host->port());
            } else {
                log = configDir / (std::to_string(&c - cases) + ".log");
                options.insert(options.begin(), {"--log", log, "--port", "0", "--cameras", std::to_string(kCameras)});
                other = std::make_unique<simhosttest::SimHostProcess>(SIMHOST_PROGRAM, options);
                text = "127.0.0.1:" + std::to_string(other->port());
                window->mainController.connectTo(text.c_str());
            }
            ASSERT_TRUE(window->cameraSystem().isConnected());
            ASSERT_TRUE(PumpUntil([&] { return looksLive(); }, simhosttest::kReplySeconds))
                << "the connected window does not look live";
            const std::vector<std::string> usable = sensitiveControls();
            for (const char* control : {"threshold field", "preset 1 Set", "Settings...", "autoMaskButton"}) {
                EXPECT_NE(usable.end(), std::find(usable.begin(), usable.end(), control))
                    << control << " is not usable while connected";
            }
        }

        c.end();
        ASSERT_FALSE(window->cameraSystem().isConnected());
        PumpPending();
        EXPECT_EQ(std::vector<std::string>{}, sensitiveControls());
        EXPECT_EQ("--:--:--:--", LabelText(XtNameToWidget(window->mainForm(), "*timecodeValue")));
        EXPECT_EQ(" ", LabelText(XtNameToWidget(window->mainForm(), "*numGlobsValueLabel")));
        EXPECT_EQ(0, colouredToggles());
        EXPECT_TRUE(PumpUntil([&] { return glShowsOnlyBackground(); })) << "a frame is still drawn";
        EXPECT_EQ(text + " [not connected]", LabelText(XtNameToWidget(window->mainForm(), "*hostValue")));

        // Neither the keys nor the arrow move the threshold, and nothing is sent.
        focus(shell());
        const std::string threshold = shownThreshold();
        const std::vector<std::string> sent = thresholdLines(log);
        for (KeySym key : {XK_Up, XK_Up, XK_Down, XK_Right, XK_Left})
            TapKey(key);
        Click(XtNameToWidget(XtNameToWidget(window->mainForm(), "*threshForm"), "incArrowBtn"));
        window->thresholdUp();
        window->thresholdDown();
        PumpPending();
        EXPECT_EQ(threshold, shownThreshold());
        EXPECT_EQ(sent, thresholdLines(log));
        EXPECT_FALSE(window->cameraSystem().isConnected());
    }
}

TEST_F(MainWindowDisconnectedTest, BeforeTheFirstConnectionNothingCanBeUsedThatNeedsOne) {
    PumpPending();
    EXPECT_EQ(std::vector<std::string>{}, sensitiveControls());
    EXPECT_EQ("--:--:--:--", LabelText(XtNameToWidget(window->mainForm(), "*timecodeValue")));
    EXPECT_EQ(" ", LabelText(XtNameToWidget(window->mainForm(), "*numGlobsValueLabel")));
    EXPECT_EQ(" [not connected]", LabelText(XtNameToWidget(window->mainForm(), "*hostValue")));
    EXPECT_TRUE(PumpUntil([&] { return glShowsOnlyBackground(); }));
}
