// MainWindowFixture: the whole main window object built under the test shell, with its
// configuration in a scratch directory, connected on request to a simulated host that logs what it
// is told. Every test of the real main window derives from it; see XtTestApp.h for the rules of
// the display.
#pragma once

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/MainWindowCameraSystem.h"
#include "app/MotifMainWindow.h"
#include "app/Storage.h"
#include "tests/support/MessageBoxes.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/SimHostProcess.h"
#include "tests/support/XtTestApp.h"
#include "toolkit/BtExceptionHandler.h"
#include "widgets/BwEvents.h"
#include "widgets/BwTextField.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

namespace mainwintest {

/// The main window over a camera system and adapter of its own, which the tests reach here while
/// the window itself sees only the adapter's roles.
class TestedMainWindow final : private MainWindowCameraSystemParts, public MotifMainWindow {
public:
    explicit TestedMainWindow(Storage* storage) : MotifMainWindow(storage, MainWindowCameraSystemParts::adapter) {}
    CameraSystem& cameraSystem() { return system; }
    MainWindowCameraSystem& cameraSystemAdapter() { return MainWindowCameraSystemParts::adapter; }
};

/// A button event of the GL area as the mouse controller reads it.
inline XEvent buttonEvent(int type, unsigned int button, int x, int y) {
    XEvent event{};
    event.xbutton.type = type;
    event.xbutton.button = button;
    event.xbutton.x = x;
    event.xbutton.y = y;
    return event;
}

/// A pointer motion with the modifier and button state given.
inline XEvent motionEvent(int x, int y, unsigned int state = 0) {
    XEvent event{};
    event.xmotion.type = MotionNotify;
    event.xmotion.x = x;
    event.xmotion.y = y;
    event.xmotion.state = state;
    return event;
}

/// A widget's place on the screen, in root coordinates; right and bottom lie just outside it.
struct ScreenRect {
    int left;
    int top;
    int right;
    int bottom;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool contains(const ScreenRect& other) const {
        return other.left >= left && other.top >= top && other.right <= right && other.bottom <= bottom;
    }
    bool overlaps(const ScreenRect& other) const {
        return other.left < right && left < other.right && other.top < bottom && top < other.bottom;
    }
};

inline ScreenRect ScreenRectOf(Widget widget) {
    Position x = 0;
    Position y = 0;
    XtTranslateCoords(widget, 0, 0, &x, &y);
    Dimension width = 0;
    Dimension height = 0;
    XtVaGetValues(widget, XmNwidth, &width, XmNheight, &height, nullptr);
    return {x, y, x + width, y + height};
}

/// The window is built and realised once per test, at 1100 by 800 with the keyboard focus, and
/// never started before connect(); its exit only counts exits. Its widgets go with the test shell,
/// after the update cycle and the hosts have ended.
class MainWindowFixture : public XtTest {
protected:
    static constexpr int kCameras = 4;
    static constexpr int kWindowWidth = 1100;
    static constexpr int kWindowHeight = 800;

    void SetUp() override;
    void TearDown() override;

    /// Starts the simulated host with options after its log, one port and kCameras cameras, and
    /// makes it the command-line host.
    void startHost(const std::vector<std::string>& options = {});
    /// startHost(options), then starts the window; true once its cameras are shown.
    bool connect(const std::vector<std::string>& options = {});

    std::string hostLog() const { return configDir / "host.log"; }
    /// Pumps events until the host's log holds line (a whole line).
    bool hostLogged(const std::string& line) {
        const std::string wanted = std::to_string(host->port()) + " " + line + "\n";
        return PumpUntil([&] { return ReadFileText(hostLog()).find(wanted) != std::string::npos; },
                         simhosttest::kReplySeconds);
    }
    bool hostLogHas(const std::string& text) const { return ReadFileText(hostLog()).find(text) != std::string::npos; }
    /// Pumps events until the hosts have brought frames more frames, in either mode: what the
    /// host sent before them, such as its report of a threshold it was given, has been taken by
    /// then.
    bool framesPassed(int frames = 2) {
        int seen = 0;
        int last = window->cameraSystem().lastTimecode().pack();
        return PumpUntil([&] {
            const int now = window->cameraSystem().lastTimecode().pack();
            if (now != last) {
                last = now;
                ++seen;
            }
            return seen >= frames;
        }, simhosttest::kReplySeconds);
    }

    /// The host list dialog's form "hostListDialog", shown or not; null before its first use.
    Widget hostListDialog() const { return XtNameToWidget(window->mainForm(), "*hostListDialog"); }
    /// A dialog form is up.
    static bool IsShown(Widget dialog) { return dialog != nullptr && XtIsManaged(dialog); }
    /// The button of a dialog's own button row by name ("OKBtn", "CancelBtn"); null without one.
    static Widget DialogButton(Widget dialog, const char* name) {
        return dialog != nullptr ? XtNameToWidget(dialog, (std::string("innerForm.btnForm.") + name).c_str()) : nullptr;
    }

    int selected() const {
        const BtNullable<int> camera = window->mainController.selectedCamera();
        return camera.isNull ? 0 : camera.value;
    }

    /// Answers the modal wait that call starts: every few milliseconds find() is asked for a
    /// viewable widget, which act() is given once it has stayed viewable for kSettleMs, and again
    /// while the wait lasts, until seconds pass. A box answered while it is still being shown,
    /// before its wait has begun, loses the answer; the settling and the repetition keep the
    /// test clear of that.
    void answerWhile(const std::function<Widget()>& find, const std::function<void(Widget)>& act,
                     const std::function<void()>& call, double seconds = kDefaultWaitSeconds) {
        struct Answer {
            std::function<Widget()> find;
            std::function<void(Widget)> act;
            double deadline;
            XtIntervalId timer;
            Widget seen;
            double seenSince;
            bool acted;
            static double now() {
                return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
            }
            static void poll(XtPointer data, XtIntervalId*) {
                Answer* a = static_cast<Answer*>(data);
                a->timer = 0;
                Widget target = BwWaitDepth() > 0 ? a->find() : nullptr;
                if (target == nullptr || !IsWidgetViewable(target)) {
                    a->seen = nullptr;
                } else if (target != a->seen) {
                    a->seen = target;
                    a->seenSince = now();
                } else if (now() - a->seenSince >= kSettleMs / 1000.0) {
                    a->act(target);
                    a->acted = true;
                }
                // The wait notices its answer only with the next X event it takes itself; one
                // posted while the update cycle pumps events inside the wait goes to that pump.
                if (a->acted)
                    PostWakeUp();
                if (now() < a->deadline)
                    a->timer = XtAppAddTimeOut(TestApp().context, kAnswerPollMs, poll, a);
            }
        };
        Answer answer{find, act, Answer::now() + seconds, 0, nullptr, 0, false};
        answer.timer = XtAppAddTimeOut(TestApp().context, kAnswerPollMs, Answer::poll, &answer);
        call();
        if (answer.timer != 0)
            XtRemoveTimeOut(answer.timer);
    }
    /// The text of a status dialog over parent, closed while call runs; "" when none came.
    std::string statusShownBy(Widget parent, const std::function<void()>& call) {
        return statusShown(parent, call, false);
    }
    /// The text of a status dialog over parent that call, or the event loop after it, shows; it is
    /// closed. "" when none came within simhosttest::kReplySeconds. The update cycle's reports
    /// come this way: they are shown once their tick is over.
    std::string statusShownAfter(Widget parent, const std::function<void()>& call) {
        return statusShown(parent, call, true);
    }
    std::string statusShown(Widget parent, const std::function<void()>& call, bool awaited) {
        std::string shown;
        answerWhile([parent] { return FindDialog(parent, "exceptionDialog"); },
                    [&shown](Widget form) {
                        shown = BwTextGetStringRaw(XtNameToWidget(form, "*text")).cStr();
                        activate(XtNameToWidget(form, "*CloseBtn"));
                    },
                    [&] {
                        call();
                        if (awaited)
                            PumpUntil([&] { return !shown.empty(); }, simhosttest::kReplySeconds);
                    });
        return shown;
    }
    /// The message of an error box over parent, answered with OK while call runs; "" when none came.
    std::string errorBoxShownBy(Widget parent, const std::function<void()>& call) {
        std::string shown;
        answerWhile([parent] {
                        // The box's shell hangs from the parent or, for some parents, an ancestor.
                        for (Widget w = parent; w != nullptr; w = XtParent(w)) {
                            if (Widget box = FindMessageBox(w, "errorMessageBox"))
                                return box;
                        }
                        return static_cast<Widget>(nullptr);
                    },
                    [&shown](Widget box) {
                        shown = MessageBoxText(box);
                        activate(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON));
                    },
                    call);
        return shown;
    }
    /// Runs a push button's activate callbacks as a click does.
    static void activate(Widget button) {
        XmPushButtonCallbackStruct data{};
        data.reason = XmCR_ACTIVATE;
        data.click_count = 1;
        XtCallCallbacks(button, XmNactivateCallback, &data);
    }

    static constexpr unsigned long kAnswerPollMs = 20;
    static constexpr unsigned long kSettleMs = 150;

    static void recordExit(MotifMainWindow*, void* data) { ++static_cast<MainWindowFixture*>(data)->exits; }

    ScratchDir configDir;
    SystemStorage storage;
    std::unique_ptr<simhosttest::SimHostProcess> host;
    std::unique_ptr<TestedMainWindow> window;
    int exits = 0;
};

/// The suite name of the tests of the main window object itself.
using MainWindowObjectTest = MainWindowFixture;

}  // namespace mainwintest
