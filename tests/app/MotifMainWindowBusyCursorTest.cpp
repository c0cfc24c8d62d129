// Tests of the main window while an operation blocks the event loop: its windows stay drawn and the watch cursor stands over them.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/BgwGLWidget.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ShownCursor.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

#include <X11/cursorfont.h>
#include <X11/extensions/Xfixes.h>

using namespace mainwintest;

namespace {

// How late the simulated host answers every command: each blocking operation then lasts long
// enough to be seen.
constexpr int kSlowReplyMs = 250;
// The GL area's background as a 24-bit pixel.
constexpr unsigned long kGLBackground = 0x7F7F7F;

/// A named area of the screen.
struct ScreenArea {
    std::string name;
    ScreenRect rect;
};

/// From a display connection of its own, keeps the pointer on a point of the screen while the
/// test's thread is blocked, and notes whether the watch cursor shows there; the first time it
/// does, the areas are read from the screen.
class BlockedScreenWatch {
public:
    BlockedScreenWatch(int x, int y, std::vector<ScreenArea> areas)
        : display(XOpenDisplay(nullptr)), x(x), y(y), areas(std::move(areas)) {
        int major = 0;
        int minor = 0;
        if (display == nullptr || !XFixesQueryVersion(display, &major, &minor)) {
            ADD_FAILURE() << "no display with the XFIXES extension";
            return;
        }
        watch = watchCursor();
        thread = std::thread([this] { run(); });
    }
    ~BlockedScreenWatch() {
        stop();
        if (display != nullptr)
            XCloseDisplay(display);
    }
    BlockedScreenWatch(const BlockedScreenWatch&) = delete;
    BlockedScreenWatch& operator=(const BlockedScreenWatch&) = delete;

    void stop() {
        stopping = true;
        if (thread.joinable())
            thread.join();
    }
    bool sawBusy() const { return busySeen; }
    /// The pixels of each area, read while the watch cursor showed; empty before.
    const std::vector<std::vector<unsigned long> >& areaPixels() const { return pixels; }
    const CursorImage& watchImage() const { return watch; }

private:
    /// What the server shows for the standard watch cursor; the pointer is put back on its point.
    CursorImage watchCursor() {
        const CursorImage image = FontCursorImage(display, XC_watch);
        XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, x, y);
        XSync(display, False);
        return image;
    }
    void run() {
        const Window root = DefaultRootWindow(display);
        while (!stopping) {
            XWarpPointer(display, None, root, 0, 0, 0, 0, x, y);
            if (ShownCursor(display) == watch && !busySeen) {
                for (const ScreenArea& area : areas)
                    pixels.push_back(read(area));
                busySeen = true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    std::vector<unsigned long> read(const ScreenArea& area) {
        std::vector<unsigned long> values;
        const ScreenRect& rect = area.rect;
        XImage* image = XGetImage(display, DefaultRootWindow(display), rect.left, rect.top, unsigned(rect.width()),
                                  unsigned(rect.height()), AllPlanes, ZPixmap);
        if (image == nullptr)
            return values;
        for (int row = 0; row < rect.height(); ++row) {
            for (int column = 0; column < rect.width(); ++column)
                values.push_back(XGetPixel(image, column, row) & 0xFFFFFF);
        }
        XDestroyImage(image);
        return values;
    }

    Display* display;
    const int x;
    const int y;
    const std::vector<ScreenArea> areas;
    CursorImage watch;
    std::vector<std::vector<unsigned long> > pixels;
    std::atomic<bool> busySeen{false};
    std::atomic<bool> stopping{false};
    std::thread thread;
};

class MainWindowBusyTest : public MainWindowObjectTest {
protected:
    void SetUp() override {
        MainWindowObjectTest::SetUp();
        int major = 0;
        int minor = 0;
        ASSERT_TRUE(XFixesQueryVersion(display(), &major, &minor));
    }
    /// The point of the screen in the middle of the GL area.
    void glCentre(int& x, int& y) const {
        const ScreenRect gl = ScreenRectOf(window->glWidget().normal.widget);
        x = gl.left + gl.width() / 2;
        y = gl.top + gl.height() / 2;
    }
};

}  // namespace

TEST_F(MainWindowBusyTest, BlockingOperationsShowTheWatchCursorOverTheDrawnWindowAndTheNormalOneAfterwards) {
    int x = 0;
    int y = 0;
    glCentre(x, y);
    XWarpPointer(display(), None, DefaultRootWindow(display()), 0, 0, 0, 0, x, y);
    XSync(display(), False);
    const CursorImage normal = ShownCursor(display());

    host = std::make_unique<simhosttest::SimHostProcess>(
        SIMHOST_PROGRAM, std::vector<std::string>{"--log", hostLog(), "--slow-replies", std::to_string(kSlowReplyMs),
                                                  "--port", "0", "--cameras", std::to_string(kCameras)});
    window->setCommandLineHost(("127.0.0.1:" + std::to_string(host->port())).c_str());

    struct Case {
        const char* label;
        std::function<void()> operation;
        // A failing operation may end before the cursor could be seen.
        bool slow;
    };
    const Case cases[] = {
        {"connecting", [&] { window->start(); }, true},
        {"clearing masks", [&] { window->clearAllMasks(); }, true},
        {"an auto-mask run that ends inside a tick",
         [&] {
             // Started without the action's own busy cursor: what is watched is the run's end,
             // when the circles are written and the connection restarts.
             window->cameraSystem().autoMaskAllCameras(false);
             PumpUntil([&] { return !window->cameraSystem().autoMaskRun().anyActive(); }, simhosttest::kReplySeconds);
         },
         true},
        {"auto-masking", [&] { window->autoMaskAll(true); }, true},
        {"a mode switch that reconnects", [&] { window->toggleScanMode(); }, true},
        {"a connection that fails",
         [&] {
             BtExceptionHandler status;
             EXPECT_FALSE(window->cameraSystemAdapter().connect("127.0.0.1:1", status));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const bool first = &c == &cases[0];
        std::vector<ScreenArea> areas;
        if (first) {
            // As when the program starts: the windows are mapped, and nothing has been drawn yet.
            XtUnmapWidget(shell());
            PumpPending();
            XtMapWidget(shell());
            XSync(display(), False);
            areas = {{"GL area", ScreenRectOf(window->glWidget().normal.widget)},
                     {"File menu", ScreenRectOf(XtNameToWidget(window->mainForm(), "*fileCascade"))},
                     {"Host button", ScreenRectOf(XtNameToWidget(window->mainForm(), "*hostBtn"))},
                     {"Settings button", ScreenRectOf(window->bottomPanel().settingsButton())}};
        }
        BlockedScreenWatch watch(x, y, areas);
        ASSERT_FALSE(watch.watchImage() == normal) << "the watch cursor cannot be told from the normal one";
        c.operation();
        watch.stop();
        if (c.slow) {
            EXPECT_TRUE(watch.sawBusy()) << "no watch cursor while the operation ran";
        }
        EXPECT_TRUE(ShownCursor(display()) == normal) << "the normal cursor did not come back";
        if (first && watch.sawBusy()) {
            const std::vector<std::vector<unsigned long> >& pixels = watch.areaPixels();
            ASSERT_EQ(areas.size(), pixels.size());
            EXPECT_EQ(0, std::count_if(pixels[0].begin(), pixels[0].end(), [](unsigned long p) { return p != kGLBackground; }))
                << "the GL area is not cleared";
            for (size_t i = 1; i < areas.size(); ++i) {
                const std::vector<unsigned long>& shown = pixels[i];
                EXPECT_NE(shown.end(), std::find_if(shown.begin(), shown.end(), [&](unsigned long p) { return p != shown[0]; }))
                    << areas[i].name << " is not drawn";
            }
        }
        ASSERT_TRUE(PumpUntil([&] { return window->cameraSystem().isConnected() || !c.slow; }, simhosttest::kReplySeconds));
        PumpPending();
    }
}
