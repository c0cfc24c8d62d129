// Tests of the main window's boxes over a streaming studio: whoever opens a box, the picture under
// it stays current, and a report of the update waits for the box that stands.
#include <sys/ioctl.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/MainWindowFixture.h"
#include "toolkit/BtSystemClock.h"

using namespace mainwintest;

namespace {

constexpr int kHosts = 3;
constexpr int kCamerasPerHost = 16;
// How long each box stands, and how much any realtime socket may hold unread meanwhile.
constexpr double kBoxSeconds = 3.0;
constexpr int kMostUnreadBytes = 32 * 1024;
constexpr int kTries = 3;
// The longest a connect to a host that answers each command 3 s late takes to fail.
constexpr double kSlowConnectSeconds = 30.0;

double secondsNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

/// The stream clock of the camera system, which taps a key once it is read after press(): the key
/// then waits on the display's queue when the tick that read the clock handles pending events.
class KeyInTickClock final : public BtClockInterface {
public:
    BtWallTime now() override {
        if (keysym != 0) {
            const KeySym tapped = keysym;
            keysym = 0;
            TapKey(tapped, modifiers);
            queued = awaitQueuedKeyPress(tapped);
        }
        return system.now();
    }
    void press(KeySym key, unsigned int withModifiers) {
        keysym = key;
        modifiers = withModifiers;
        queued = false;
    }
    /// The last key tapped was on the display's queue before the clock returned.
    bool queued = false;

private:
    static Bool isKeyPress(Display*, XEvent* event, XPointer code) {
        if (event->type == KeyPress && event->xkey.keycode == *reinterpret_cast<KeyCode*>(code))
            *reinterpret_cast<KeyCode*>(code) = 0;
        return False;
    }
    static bool awaitQueuedKeyPress(KeySym key) {
        Display* display = TestApp().display;
        const double end = secondsNow() + kDefaultWaitSeconds;
        while (secondsNow() < end) {
            XSync(display, False);
            KeyCode code = XKeysymToKeycode(display, key);
            XEvent unused;
            // The predicate takes nothing off the queue; it clears code when the press is on it.
            XCheckIfEvent(display, &unused, isKeyPress, reinterpret_cast<XPointer>(&code));
            if (code == 0)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    BtSystemClock system;
    KeySym keysym = 0;
    unsigned int modifiers = 0;
};

class MainWindowBoxesTest : public MainWindowFixture {
protected:
    /// Starts the hosts, the second of them with the options given, and makes them the
    /// command-line host text.
    void startStudio(const std::vector<std::string>& secondHostOptions, int camerasPerHost = kCamerasPerHost) {
        std::vector<std::string> options = {"--log", hostLog()};
        for (int i = 0; i < kHosts; ++i) {
            options.insert(options.end(), {"--port", "0", "--cameras", std::to_string(camerasPerHost)});
            if (i == 1)
                options.insert(options.end(), secondHostOptions.begin(), secondHostOptions.end());
        }
        host = std::make_unique<simhosttest::SimHostProcess>(SIMHOST_PROGRAM, options, kHosts);
        window->setCommandLineHost(simhosttest::hostText(*host, kHosts).c_str());
    }
    /// startStudio, then starts the window; the status shown at the connect, if any, is closed
    /// and kept in atConnect. True once every camera is shown.
    bool connectStudio(const std::vector<std::string>& secondHostOptions = {}, int camerasPerHost = kCamerasPerHost) {
        startStudio(secondHostOptions, camerasPerHost);
        atConnect = statusShownBy(window->mainForm(), [&] { window->start(); });
        return PumpUntil([&] {
            return window->cameraSystem().isConnected() &&
                   window->bottomPanel().cameraToggles().count() == kHosts * camerasPerHost;
        }, simhosttest::kReplySeconds);
    }

    /// The most bytes any realtime socket of the connection holds unread now.
    int mostUnread() {
        const BhIPHost& hosts = window->cameraSystem().realtimeStream().ipHost;
        int most = 0;
        for (int i = 0; i < hosts.hosts.size; ++i) {
            int unread = 0;
            if (hosts.hosts[i].fd >= 0 && ioctl(hosts.hosts[i].fd, FIONREAD, &unread) == 0)
                most = std::max(most, unread);
        }
        return most;
    }

    std::string timecodeShown() { return LabelText(XtNameToWidget(window->mainForm(), "*timecodeValue")); }
    std::string hostLabelShown() { return LabelLines(XtNameToWidget(window->mainForm(), "*hostValue")); }

    /// What was seen of a box that stood kBoxSeconds before it was closed.
    struct BoxStand {
        bool closed = false;
        int mostUnread = 0;
        std::string timecodeAtOpen;
        std::string timecodeAtClose;
        std::string text;
    };

    /// While call runs: once find() gives a viewable box, measures the realtime sockets every few
    /// milliseconds; once the box has stood kBoxSeconds and ready() holds, takes the box's text
    /// with read() and closes it with close(). call is given what is seen, to wait for.
    BoxStand standBox(const std::function<Widget()>& find, const std::function<bool()>& ready,
                      const std::function<std::string(Widget)>& read, const std::function<void(Widget)>& close,
                      const std::function<void(const BoxStand&)>& call) {
        struct Watch {
            MainWindowBoxesTest* test;
            const std::function<Widget()>& find;
            const std::function<bool()>& ready;
            const std::function<std::string(Widget)>& read;
            const std::function<void(Widget)>& close;
            BoxStand seen;
            double openedAt;
            double deadline;
            XtIntervalId timer;
            static void poll(XtPointer data, XtIntervalId*) {
                Watch* w = static_cast<Watch*>(data);
                w->timer = 0;
                Widget box = w->find();
                if (box != nullptr && IsWidgetViewable(box)) {
                    if (w->openedAt < 0) {
                        w->openedAt = secondsNow();
                        w->seen.timecodeAtOpen = w->test->timecodeShown();
                    }
                    w->seen.mostUnread = std::max(w->seen.mostUnread, w->test->mostUnread());
                    if (secondsNow() - w->openedAt >= kBoxSeconds && w->ready()) {
                        w->seen.timecodeAtClose = w->test->timecodeShown();
                        w->seen.text = w->read(box);
                        w->close(box);
                        w->seen.closed = true;
                        PostWakeUp();
                        return;
                    }
                }
                if (secondsNow() < w->deadline)
                    w->timer = XtAppAddTimeOut(TestApp().context, kAnswerPollMs, poll, w);
            }
        };
        Watch watch{this, find, ready, read, close, {}, -1, secondsNow() + kBoxSeconds + 2 * simhosttest::kReplySeconds, 0};
        watch.timer = XtAppAddTimeOut(TestApp().context, kAnswerPollMs, Watch::poll, &watch);
        call(watch.seen);
        if (watch.timer != 0)
            XtRemoveTimeOut(watch.timer);
        return watch.seen;
    }

    Widget versionBox() { return FindMessageBox(window->mainForm(), "infoMessageBox"); }
    Widget statusDialog() { return FindDialog(window->mainForm(), "exceptionDialog"); }
    static std::string versionText(Widget box) { return MessageBoxText(box); }
    static void closeVersion(Widget box) { activate(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON)); }
    static std::string statusText(Widget form) {
        std::string text = BwTextGetStringRaw(XtNameToWidget(form, "*text")).cStr();
        std::replace(text.begin(), text.end(), '\n', ' ');
        return text;
    }
    static void closeStatus(Widget form) { activate(XtNameToWidget(form, "*CloseBtn")); }

    static void expectCurrentUnder(const BoxStand& stand) {
        ASSERT_TRUE(stand.closed) << "no box stood";
        EXPECT_LE(stand.mostUnread, kMostUnreadBytes) << "bytes unread on a realtime socket";
        EXPECT_NE(stand.timecodeAtOpen, stand.timecodeAtClose) << "the timecode stood still";
    }

    std::string atConnect;
};

}  // namespace

TEST_F(MainWindowBoxesTest, TheVersionBoxOpenedByAKeyTheTickHandlesLeavesThePictureCurrent) {
    static KeyInTickClock clock;
    window->cameraSystem().setStreamClock(clock);
    ASSERT_TRUE(connectStudio()) << atConnect;
    for (int attempt = 1; attempt <= kTries; ++attempt) {
        SCOPED_TRACE("box " + std::to_string(attempt));
        const BoxStand stand = standBox([&] { return versionBox(); }, [] { return true; }, versionText, closeVersion,
                                        [&](const BoxStand& seen) {
                                            clock.press(XK_v, Mod1Mask);
                                            PumpUntil([&] { return seen.closed; },
                                                      kBoxSeconds + simhosttest::kReplySeconds);
                                        });
        EXPECT_TRUE(clock.queued) << "the key never came";
        expectCurrentUnder(stand);
        std::printf("version box %d: at most %.1f kB unread\n", attempt, stand.mostUnread / 1024.0);
    }
    EXPECT_TRUE(window->cameraSystem().isConnected());
}

TEST_F(MainWindowBoxesTest, AWarningOfTheUpdateLeavesThePictureCurrentUnderIt) {
    ASSERT_TRUE(connectStudio({"--refuse", "cgm"})) << atConnect;
    const std::string warning = "Could not read the circular masks of host 127.0.0.1:" + std::to_string(host->port(1)) + ".";
    ASSERT_NE(std::string::npos, atConnect.find(warning)) << atConnect;
    for (int attempt = 1; attempt <= kTries; ++attempt) {
        SCOPED_TRACE("run " + std::to_string(attempt));
        // The run ends inside a tick, which restarts the connection; the host still sends no masks.
        bool ran = false;
        const BoxStand stand = standBox([&] { return statusDialog(); }, [] { return true; }, statusText, closeStatus,
                                        [&](const BoxStand& seen) {
                                            window->cameraSystem().autoMaskAllCameras(false);
                                            ran = window->cameraSystem().autoMaskRun().anyActive();
                                            PumpUntil([&] { return seen.closed; },
                                                      kBoxSeconds + 2 * simhosttest::kReplySeconds);
                                        });
        ASSERT_TRUE(ran);
        expectCurrentUnder(stand);
        EXPECT_NE(std::string::npos, stand.text.find(warning)) << stand.text;
        std::printf("warning box %d: at most %.1f kB unread\n", attempt, stand.mostUnread / 1024.0);
    }
    EXPECT_TRUE(window->cameraSystem().isConnected());
}

TEST_F(MainWindowBoxesTest, AReportOfTheUpdateWaitsForTheBoxThatStandsAndComesOnceItIsClosed) {
    ASSERT_TRUE(connectStudio({"--refuse", "cgm"})) << atConnect;
    const std::string warning = "Could not read the circular masks of host 127.0.0.1:" + std::to_string(host->port(1)) + ".";
    CameraSystem& system = window->cameraSystem();
    bool started = false;
    bool reportOverTheBox = false;
    // Frames shown since the run ended: the tick that ended it has reported by then.
    std::string lastTimecode;
    int framesAfterRun = -1;
    const auto underTheBox = [&] {
        Widget box = versionBox();
        if (box != nullptr && !started) {
            system.autoMaskAllCameras(false);
            started = system.autoMaskRun().anyActive();
        }
        // A report over the box is closed again, so that the box's own wait can end.
        Widget report = statusDialog();
        if (report != nullptr && IsWidgetViewable(report)) {
            reportOverTheBox = true;
            closeStatus(report);
            PostWakeUp();
        }
        return box;
    };
    const auto runReported = [&] {
        if (!started || system.autoMaskRun().anyActive() || !system.isConnected())
            return false;
        if (timecodeShown() != lastTimecode) {
            lastTimecode = timecodeShown();
            ++framesAfterRun;
        }
        return framesAfterRun >= 2;
    };
    const BoxStand stand = standBox(underTheBox, runReported, versionText, closeVersion,
                                    [&](const BoxStand&) { window->showVersion(); });
    ASSERT_TRUE(stand.closed);
    ASSERT_TRUE(started);
    EXPECT_FALSE(reportOverTheBox) << "a report opened over the version box";
    std::string shown;
    answerWhile([&] { return statusDialog(); },
                [&](Widget form) {
                    shown = statusText(form);
                    closeStatus(form);
                },
                [&] { PumpUntil([&] { return !shown.empty(); }, simhosttest::kReplySeconds); });
    EXPECT_NE(std::string::npos, shown.find(warning)) << (shown.empty() ? "nothing was shown" : shown);
}

TEST_F(MainWindowBoxesTest, WhileTheFirstConnectsErrorBoxStandsTheHostLabelNamesTheHosts) {
    // The second host answers later than the connection waits for.
    startStudio({"--slow-replies", "3000"});
    std::string shown;
    std::string labelUnderTheBox;
    answerWhile([&] { return statusDialog(); },
                [&](Widget form) {
                    shown = statusText(form);
                    labelUnderTheBox = hostLabelShown();
                    closeStatus(form);
                },
                [&] { window->start(); }, kSlowConnectSeconds);
    ASSERT_FALSE(window->cameraSystem().isConnected());
    ASSERT_NE("", shown) << "no error box stood";
    for (int i = 0; i < kHosts; ++i)
        EXPECT_NE(std::string::npos, labelUnderTheBox.find(simhosttest::hostText(*host, 1, i))) << labelUnderTheBox;
    EXPECT_EQ(hostLabelShown(), labelUnderTheBox) << "the label changed once the box was closed";
}

TEST_F(MainWindowBoxesTest, AWarningOfTicksThatWaitLongForAHostIsShownWhileTheStreamStillRuns) {
    // Each byte of the second host comes 2 ms after the one before: every tick waits long for its
    // frames, and the ticks run back to back. Few cameras, so that the connect's replies come in time.
    ASSERT_TRUE(connectStudio({"--trickle", "2"}, 2)) << atConnect;
    // The synchronization check ends the stream a few frames after the warning: what the box
    // stands over is read as it is shown.
    std::string shown;
    bool connectedUnderTheBox = false;
    const ManagedWatch watch("exceptionDialog", [&](Widget form) {
        if (!shown.empty())
            return;
        shown = statusText(form);
        connectedUnderTheBox = window->cameraSystem().isConnected();
    });
    answerWhile([&] { return statusDialog(); }, closeStatus,
                [&] { PumpUntil([&] { return !shown.empty(); }, 2 * simhosttest::kReplySeconds); });
    const std::string late = "Host " + simhosttest::hostText(*host, 1, 1) + " sends its frames ";
    EXPECT_EQ(0u, shown.find(late)) << (shown.empty() ? "nothing was shown" : shown);
    EXPECT_TRUE(connectedUnderTheBox) << "the warning waited until the stream had ended: " << shown;
}

TEST_F(MainWindowBoxesTest, AnErrorThatEndsTheStreamTakesOverTheWarningThatStandsAndKeepsItInItsDetails) {
    ASSERT_TRUE(connectStudio({"--trickle", "2"}, 2)) << atConnect;
    const std::string slow = simhosttest::hostText(*host, 1, 1);
    // The warning is read as it is shown and left standing; once the stream has ended, the box that
    // stands is read.
    int boxesShown = 0;
    std::string warning;
    const ManagedWatch watch("exceptionDialog", [&](Widget form) {
        if (++boxesShown == 1)
            warning = statusText(form);
    });
    std::string title;
    std::string summary;
    std::string details;
    bool closed = false;
    answerWhile([&] { return statusDialog(); },
                [&](Widget form) {
                    if (closed || window->cameraSystem().isConnected())
                        return;
                    title = ShellTitle(form);
                    summary = statusText(form);
                    XmToggleButtonSetState(XtNameToWidget(form, "*detailsToggle"), True, True);
                    details = statusText(form);
                    closeStatus(form);
                    closed = true;
                },
                [&] { PumpUntil([&] { return closed; }, 3 * simhosttest::kReplySeconds); });
    ASSERT_TRUE(closed) << "no box stood once the stream had ended: " << warning;
    EXPECT_EQ(0u, warning.find("Host " + slow + " sends its frames ")) << warning;
    EXPECT_EQ("Error", title);
    EXPECT_EQ("Error synchronizing hosts " + slow + ".", summary);
    // The details are wrapped and indented.
    const auto words = [](const std::string& text) {
        std::string joined;
        for (char c : text) {
            if (c != ' ' || (!joined.empty() && joined.back() != ' '))
                joined += c;
        }
        return joined;
    };
    EXPECT_NE(std::string::npos, words(details).find(words(warning))) << details;
    EXPECT_NE(std::string::npos, details.find("Cameras failed to synchronize.")) << details;
    EXPECT_EQ(1, boxesShown) << "one box, taken over by the error";
    PumpUntil([] { return false; }, 0.5);
    EXPECT_EQ(nullptr, statusDialog()) << "nothing waited behind the box";
}
