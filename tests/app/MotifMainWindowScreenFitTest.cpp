// Tests of the main window's size: fitted to the screen, and to the work area under real window
// managers, with many cameras, and a minimum at which every control of the bottom panel shows whole.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/MotifCameraSettingsWindow.h"
#include "app/MotifMainWindow.h"
#include "app/Storage.h"
#include "graphics/BgwGLWidget.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/PrivateXServer.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/SimHostProcess.h"
#include "tests/support/XtTestApp.h"
#include "toolkit/BtExceptionHandler.h"
#include "widgets/BwMessageBox.h"
#include "widgets/BwStyle.h"
#include "widgets/BwWidgetUtils.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

using mainwintest::ScreenRect;
using mainwintest::ScreenRectOf;

namespace {

/// The most cameras one simulated host serves.
constexpr int kMostCamerasPerHost = 64;

/// The managed children of a composite that are mapped when managed.
std::vector<Widget> shownChildren(Widget widget) {
    std::vector<Widget> shown;
    if (!XtIsComposite(widget))
        return shown;
    WidgetList children = nullptr;
    Cardinal count = 0;
    XtVaGetValues(widget, XmNchildren, &children, XmNnumChildren, &count, nullptr);
    for (Cardinal i = 0; i < count; ++i) {
        Boolean mapped = False;
        XtVaGetValues(children[i], XmNmappedWhenManaged, &mapped, nullptr);
        if (XtIsManaged(children[i]) && mapped)
            shown.push_back(children[i]);
    }
    return shown;
}

/// The controls below widget: the shown widgets without shown children. A scrolled window counts
/// as its clip window and the scroll bars it shows; it hides a scroll bar it needs not by moving
/// it out of itself.
void collectControls(Widget widget, std::vector<Widget>& controls) {
    if (XmIsScrolledWindow(widget)) {
        Widget clip = nullptr;
        Widget bars[2] = {};
        XtVaGetValues(widget, XmNclipWindow, &clip, XmNverticalScrollBar, &bars[0], XmNhorizontalScrollBar, &bars[1],
                      nullptr);
        controls.push_back(clip);
        for (Widget bar : bars) {
            if (bar != nullptr && XtIsManaged(bar) && ScreenRectOf(widget).contains(ScreenRectOf(bar)))
                controls.push_back(bar);
        }
        return;
    }
    const std::vector<Widget> children = shownChildren(widget);
    if (children.empty())
        controls.push_back(widget);
    for (Widget child : children)
        collectControls(child, controls);
}

/// What keeps a control of the panel from showing whole in the shell: a control cut by one of
/// its ancestors up to the shell, or two controls on top of each other. Empty when all show.
std::vector<std::string> layoutFaults(Widget shell, Widget panel) {
    std::vector<Widget> controls;
    collectControls(panel, controls);
    std::vector<std::string> faults;
    for (size_t i = 0; i < controls.size(); ++i) {
        const ScreenRect rect = ScreenRectOf(controls[i]);
        const std::string name = BwWidgetPath(controls[i], shell).cStr();
        if (rect.right <= rect.left || rect.bottom <= rect.top)
            faults.push_back(name + " has no area");
        for (Widget above = XtParent(controls[i]); above != nullptr; above = XtParent(above)) {
            if (!ScreenRectOf(above).contains(rect))
                faults.push_back(name + " is cut by " + XtName(above));
            if (above == shell)
                break;
        }
        for (size_t j = i + 1; j < controls.size(); ++j) {
            if (rect.overlaps(ScreenRectOf(controls[j])))
                faults.push_back(name + " overlaps " + BwWidgetPath(controls[j], shell).cStr());
        }
    }
    return faults;
}

/// The main window built and realised under a top-level shell of its own as the program does it,
/// then connected to simulated hosts; its hosts and widgets go with it.
class ConnectedMainWindow {
public:
    ConnectedMainWindow() {
        ::setenv("VESK_CONFIG_DIR", (configDir.path() + "/").c_str(), 1);
        BtGlobalExceptionHandler.clear();
        topLevel = XtVaAppCreateShell("rigvista", "Rigvista", applicationShellWidgetClass, TestApp().display,
                                      XmNallowShellResize, True, nullptr);
        window = std::make_unique<mainwintest::TestedMainWindow>(&storage);
        window->createMainWindowWidgets(topLevel, "mainWindow");
        window->manage();
        window->realizeFitted();
        EXPECT_TRUE(PumpUntil([&] { return IsWidgetViewable(window->mainForm()); }));
    }
    ~ConnectedMainWindow() {
        window->stopTimer();
        window->cameraSystem().resetHosts();
        XtDestroyWidget(topLevel);
        PumpPending();
        ::unsetenv("VESK_CONFIG_DIR");
        BtGlobalExceptionHandler.clear();
    }
    ConnectedMainWindow(const ConnectedMainWindow&) = delete;
    ConnectedMainWindow& operator=(const ConnectedMainWindow&) = delete;

    /// Connects to hosts simulated hosts of camerasPerHost cameras each, given the host options
    /// before the first port; true once the window shows every camera.
    bool connect(int hosts, int camerasPerHost, const std::vector<std::string>& hostOptions = {}) {
        std::vector<std::string> options = hostOptions;
        for (int i = 0; i < hosts; ++i)
            options.insert(options.end(), {"--port", "0", "--cameras", std::to_string(camerasPerHost)});
        simHosts = std::make_unique<simhosttest::SimHostProcess>(SIMHOST_PROGRAM, options, hosts);
        window->setCommandLineHost(simhosttest::hostText(*simHosts, hosts).c_str());
        window->start();
        const bool shown = PumpUntil([&] { return window->bottomPanel().cameraToggles().count() == hosts * camerasPerHost; },
                                     simhosttest::kReplySeconds);
        PumpPending();
        return shown;
    }

    /// The shell's minimum size as the window manager is told it; 0 x 0 when none is given.
    XSizeHints minimumSize() const {
        XSizeHints hints{};
        long supplied = 0;
        if (!XGetWMNormalHints(XtDisplay(topLevel), XtWindow(topLevel), &hints, &supplied) ||
            (hints.flags & PMinSize) == 0) {
            hints.min_width = 0;
            hints.min_height = 0;
        }
        return hints;
    }
    /// Gives the shell a size, as a window manager does, and lets the window lay itself out.
    void resize(int width, int height) {
        XtVaSetValues(topLevel, XmNwidth, width, XmNheight, height, nullptr);
        PumpPending();
    }

    ScratchDir configDir;
    SystemStorage storage;
    Widget topLevel = nullptr;
    std::unique_ptr<mainwintest::TestedMainWindow> window;
    std::unique_ptr<simhosttest::SimHostProcess> simHosts;
};

/// The main window on the test display.
class MainWindowLayoutTest : public XtTest {
protected:
    void SetUp() override {
        XtTest::SetUp();
        connected = std::make_unique<ConnectedMainWindow>();
    }
    void TearDown() override {
        connected.reset();
        XtTest::TearDown();
    }

    std::unique_ptr<ConnectedMainWindow> connected;
};

}  // namespace

TEST_F(MainWindowLayoutTest, ManyCamerasFitTheScreenAndAtItsMinimumEveryControlOfTheBottomPanelShowsWhole) {
    constexpr int kHosts = 8;
    constexpr int kCamerasPerHost = 16;
    ASSERT_TRUE(connected->connect(kHosts, kCamerasPerHost));
    Widget topLevel = connected->topLevel;

    Dimension width = 0;
    Dimension height = 0;
    XtVaGetValues(topLevel, XmNwidth, &width, XmNheight, &height, nullptr);
    Screen* screen = XtScreen(topLevel);
    EXPECT_LE(width, WidthOfScreen(screen));
    EXPECT_LE(height, HeightOfScreen(screen));

    const XSizeHints hints = connected->minimumSize();
    ASSERT_GT(hints.min_width, 0) << "no minimum size";
    EXPECT_LE(hints.min_width, width);
    EXPECT_LE(hints.min_height, height);

    struct Case {
        const char* label;
        int width;
        int height;
    } cases[] = {
        {"fitted to the screen", width, height},
        {"at its minimum", hints.min_width, hints.min_height},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        connected->resize(c.width, c.height);
        EXPECT_EQ(std::vector<std::string>{}, layoutFaults(topLevel, XtNameToWidget(connected->window->mainForm(), "*bottomForm")));
    }
}

// Without a window manager the test tells the frame itself, as a window manager that tells it
// only once the window is mapped does.
TEST_F(MainWindowLayoutTest, AFrameToldAfterMappingShrinksTheWindowIntoTheScreenButNeverGrowsIt) {
    ASSERT_TRUE(connected->connect(1, 4));
    Widget shell = connected->topLevel;
    Display* display = XtDisplay(shell);
    auto shownHeight = [&] {
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, XtWindow(shell), &attributes);
        return attributes.height;
    };
    auto tellFrame = [&](long left, long right, long top, long bottom) {
        const long extents[] = {left, right, top, bottom};
        XChangeProperty(display, XtWindow(shell), XInternAtom(display, "_NET_FRAME_EXTENTS", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(extents), 4);
    };
    const int opened = shownHeight();
    // Taller than the screen leaves below a title bar of a third of it.
    const int screenHeight = HeightOfScreen(XtScreen(shell));
    const int top = screenHeight / 3;
    ASSERT_GT(opened, screenHeight - top) << "a window this low shows no shrinking";

    tellFrame(0, 0, top, 0);
    EXPECT_TRUE(PumpUntil([&] { return shownHeight() <= screenHeight - top; }))
        << "the window stays " << shownHeight() << " pixels high";
    const int shrunk = shownHeight();

    tellFrame(0, 0, 0, 0);
    PumpPending();
    EXPECT_EQ(shrunk, shownHeight()) << "a narrower frame grew the window past its place";
}

namespace {

/// A screen and the hosts the window connects to on it.
struct ScreenCase {
    int screenWidth;
    int screenHeight;
    int hosts;
    int camerasPerHost;
};

/// What keeps the camera toggles from being reached: a toggle outside the container the scrolled
/// window scrolls, a container wider than the view of it, or taller without a scroll bar shown;
/// toggles in rows of unequal lengths, or in more rows than one per 20 cameras; up to 128 cameras
/// that do not all show. Empty when every toggle shows or can be scrolled to.
std::vector<std::string> toggleFaults(const MotifCameraToggles& toggles) {
    std::vector<std::string> faults;
    if (toggles.count() == 0)
        return faults;
    // What shows the container: the scrolled window's clip window.
    Widget clip = XtParent(toggles.container);
    Widget bar = XtNameToWidget(toggles.form, "*VertScrollBar");
    const ScreenRect work = ScreenRectOf(toggles.container);
    const ScreenRect view = ScreenRectOf(clip);
    if (work.width() > view.width())
        faults.push_back("the toggles are " + std::to_string(work.width()) + " pixels wide in a view of " +
                         std::to_string(view.width()));
    if (work.height() > view.height() &&
        (bar == nullptr || !XtIsManaged(bar) || !ScreenRectOf(XtParent(bar)).contains(ScreenRectOf(bar))))
        faults.push_back("the toggles are " + std::to_string(work.height()) + " pixels high in a view of " +
                         std::to_string(view.height()) + " without a scroll bar");
    std::map<int, int> rowLengths;
    for (int i = 0; i < toggles.count(); ++i) {
        const ScreenRect rect = ScreenRectOf(toggles.toggle(i));
        if (!work.contains(rect) || rect.width() <= 0 || rect.height() <= 0)
            faults.push_back(std::string(XtName(toggles.toggle(i))) + " lies outside what scrolls");
        ++rowLengths[rect.top];
    }
    const int perRow = rowLengths.begin()->second;
    const int rows = static_cast<int>(rowLengths.size());
    if (rows != (toggles.count() + perRow - 1) / perRow || rows > (toggles.count() + 19) / 20)
        faults.push_back(std::to_string(toggles.count()) + " camera toggles stand in " + std::to_string(rows) +
                         " rows, the first of " + std::to_string(perRow));
    if (toggles.count() <= 128 && work.height() > view.height())
        faults.push_back(std::to_string(toggles.count()) + " camera toggles do not all show");
    return faults;
}

/// What keeps the window from fitting its screen in its present size: the window outside the
/// screen, a named control of the bottom panel or the menu bar that is not viewable, lies outside
/// the window or is cut (layoutFaults), a GL area lower than a quarter of the screen or than 40% of
/// the window, or a camera toggle that cannot be reached (toggleFaults). Empty when it fits.
std::vector<std::string> screenFitFaults(const ConnectedMainWindow& connected) {
    std::vector<std::string> faults;
    Widget shell = connected.topLevel;
    MotifMainWindow& window = *connected.window;
    Screen* screen = XtScreen(shell);
    const ScreenRect screenRect{0, 0, WidthOfScreen(screen), HeightOfScreen(screen)};
    const ScreenRect windowRect = ScreenRectOf(shell);
    if (!screenRect.contains(windowRect))
        faults.push_back("the window (" + std::to_string(windowRect.width()) + "x" +
                         std::to_string(windowRect.height()) + ") lies outside the screen");

    Widget menuBar = XtNameToWidget(window.mainForm(), "menuBar");
    const char* named[] = {
        "*hostBtn", "*hostValue", "*timecodeLabel", "*timecodeValue", "*displayGlobsToggle", "*numGlobsLabel",
        "*numGlobsValueLabel", "*displayImagesToggle", "*scanModeToggle", "*preset1TextField", "*preset1SetBtn",
        "*preset1RestoreBtn", "*preset2TextField", "*preset2SetBtn", "*preset2RestoreBtn", "*presetsFrameTitle",
        "*cameraLabelForm.prevCamBtn", "*cameraLabelForm.nextCamBtn", "*cameraLabel", "*threshScaleText.label",
        "*threshScaleText.scale", "*threshScaleText.text", "*incArrowBtn", "*decArrowBtn", "*settingsButton",
        "*cameraTogglesScroll", "menuBar.fileCascade", "menuBar.viewCascade", "menuBar.appsCascade",
        "menuBar.toolsCascade", "menuBar.hotkeysCascade", "menuBar.helpCascade"};
    std::vector<Widget> controls;
    for (const char* name : named) {
        Widget control = XtNameToWidget(window.mainForm(), name);
        if (control == nullptr)
            faults.push_back(std::string(name) + " is missing");
        else
            controls.push_back(control);
    }
    // One button of each mask-button pair is shown, whichever the controller maps.
    for (int which = 0; which < kMaskButtonCount; which += 2) {
        Boolean firstShown = False;
        XtVaGetValues(window.bottomPanel().maskButton(which), XmNmappedWhenManaged, &firstShown, nullptr);
        controls.push_back(window.bottomPanel().maskButton(firstShown ? which : which + 1));
    }
    for (Widget control : controls) {
        const std::string name = BwWidgetPath(control, shell).cStr();
        if (!IsWidgetViewable(control))
            faults.push_back(name + " is not viewable");
        if (!windowRect.contains(ScreenRectOf(control)))
            faults.push_back(name + " lies outside the window");
    }
    for (Widget panel : {XtNameToWidget(window.mainForm(), "*bottomForm"), menuBar}) {
        for (const std::string& fault : layoutFaults(shell, panel))
            faults.push_back(fault);
    }

    const int glHeight = ScreenRectOf(window.glWidget().normal.widget).height();
    if (glHeight < screenRect.height() / 4 || glHeight * 100 < windowRect.height() * 40)
        faults.push_back("the GL area is only " + std::to_string(glHeight) + " pixels high in a window of " +
                         std::to_string(windowRect.height()));
    for (const std::string& fault : toggleFaults(window.bottomPanel().cameraToggles()))
        faults.push_back(fault);
    return faults;
}

class MainWindowScreenFitTest : public testing::TestWithParam<ScreenCase> {};

std::string screenCaseName(const testing::TestParamInfo<ScreenCase>& info) {
    const ScreenCase& c = info.param;
    return std::to_string(c.screenWidth) + "x" + std::to_string(c.screenHeight) + "With" + std::to_string(c.hosts) +
           "HostsOf" + std::to_string(c.camerasPerHost) + "Cameras";
}

}  // namespace

// Run in a fresh process on a display of the screen size asked for: the window opens in the
// program's style, connects, and is checked as opened and at its minimum size.
FRESH_TEST(MainWindowScreenFitFresh, TheWindowFitsItsScreen) {
    const char* hostsText = std::getenv("RIGVISTA_TEST_HOSTS");
    const char* camerasText = std::getenv("RIGVISTA_TEST_CAMERAS_PER_HOST");
    ASSERT_TRUE(hostsText != nullptr && camerasText != nullptr) << "started without its case";
    const int hosts = std::atoi(hostsText);
    const int camerasPerHost = std::atoi(camerasText);
    // The style the program sets before it builds its window.
    BwSetCompactMargins(1);
    BwSetCompactSpacing(1);
    BwSetShadowThickness(1);
    BwSetHighlightThickness(1);
    ConnectedMainWindow connected;
    ASSERT_TRUE(connected.connect(hosts, camerasPerHost));
    Screen* screen = XtScreen(connected.topLevel);
    const XSizeHints hints = connected.minimumSize();
    ASSERT_GT(hints.min_width, 0) << "no minimum size";
    EXPECT_LE(hints.min_width, WidthOfScreen(screen));
    EXPECT_LE(hints.min_height, HeightOfScreen(screen));

    EXPECT_EQ(std::vector<std::string>{}, screenFitFaults(connected)) << "as opened";
    connected.resize(hints.min_width, hints.min_height);
    EXPECT_EQ(std::vector<std::string>{}, screenFitFaults(connected)) << "at its minimum size";
}

namespace {

/// Runs the fresh test testName on server's display, connecting to hosts of camerasPerHost each.
void runFreshOn(const PrivateXServer& server, const std::string& testName, int hosts, int camerasPerHost) {
    ASSERT_FALSE(server.displayName().empty());
    std::vector<std::string> environment = {"DISPLAY=" + server.displayName(),
                                            "RIGVISTA_TEST_HOSTS=" + std::to_string(hosts),
                                            "RIGVISTA_TEST_CAMERAS_PER_HOST=" + std::to_string(camerasPerHost)};
    for (const char* name : {"HOME", "PATH", "TMPDIR"}) {
        if (const char* value = std::getenv(name))
            environment.push_back(std::string(name) + "=" + value);
    }
    const ChildOutcome outcome = RunTestFresh(testName, environment, 90);
    EXPECT_TRUE(FreshTestPassed(outcome, testName)) << outcome.output;
}

}  // namespace

TEST_P(MainWindowScreenFitTest, TheWindowAndItsMinimumLieInsideTheScreenWithEveryControlWhole) {
    const ScreenCase& c = GetParam();
    const PrivateXServer server(c.screenWidth, c.screenHeight);
    runFreshOn(server, "MainWindowScreenFitFresh.TheWindowFitsItsScreen", c.hosts, c.camerasPerHost);
}

INSTANTIATE_TEST_SUITE_P(SmallAndLargeScreens, MainWindowScreenFitTest,
                         testing::Values(ScreenCase{1024, 768, 1, 4}, ScreenCase{1024, 768, 1, 16},
                                         ScreenCase{1024, 768, 2, kMostCamerasPerHost}, ScreenCase{1024, 768, 8, 16},
                                         ScreenCase{1280, 1024, 1, 4}, ScreenCase{1280, 1024, 1, 16},
                                         ScreenCase{1280, 1024, 2, kMostCamerasPerHost},
                                         ScreenCase{1280, 1024, 8, 16}, ScreenCase{1024, 768, 16, 16},
                                         ScreenCase{1024, 768, 8, kMostCamerasPerHost},
                                         ScreenCase{1024, 768, 16, kMostCamerasPerHost},
                                         ScreenCase{1280, 1024, 4, kMostCamerasPerHost},
                                         ScreenCase{1280, 1024, 16, 32},
                                         ScreenCase{1280, 1024, 16, kMostCamerasPerHost}),
                         screenCaseName);

namespace {

/// Whether the toggle shows whole in the view of the scrolled camera toggles.
bool toggleInView(const MotifCameraToggles& toggles, int camera) {
    return ScreenRectOf(XtParent(toggles.container)).contains(ScreenRectOf(toggles.toggle(camera - 1)));
}

}  // namespace

// Run in a fresh process on a 1024 x 768 display, with more cameras than their toggles show at
// once: a camera chosen by key or by a click in the overview has its toggle scrolled into view.
FRESH_TEST(MainWindowScreenFitFresh, TheSelectedCamerasToggleIsScrolledIntoView) {
    constexpr int kHosts = 8;
    ConnectedMainWindow connected;
    ASSERT_TRUE(connected.connect(kHosts, kMostCamerasPerHost));
    mainwintest::TestedMainWindow& window = *connected.window;
    const MotifCameraToggles& toggles = window.bottomPanel().cameraToggles();
    auto selects = [&](int camera) {
        const BtNullable<int> selected = window.mainController.selectedCamera();
        return !selected.isNull && selected.value == camera;
    };
    const int last = kHosts * kMostCamerasPerHost;
    const int middle = last / 2;
    ASSERT_TRUE(toggleInView(toggles, 1));
    ASSERT_FALSE(toggleInView(toggles, middle)) << "every toggle shows: nothing needs scrolling";
    ASSERT_FALSE(toggleInView(toggles, last));

    // A point of the overview's cell of the middle camera, once the cells are laid out.
    Widget gl = window.glWidget().normal.widget;
    const ScreenRect glRect = ScreenRectOf(gl);
    int x = -1;
    int y = -1;
    ASSERT_TRUE(PumpUntil([&] {
        for (int py = 0; py < glRect.height(); py += 2) {
            for (int px = 0; px < glRect.width(); px += 2) {
                if (window.cameraSystem().cameraAtPoint(px, py) == middle) {
                    x = px;
                    y = py;
                    return true;
                }
            }
        }
        return false;
    })) << "no cell shows camera " << middle;
    MovePointer(gl, x, y);
    Display* display = XtDisplay(gl);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
    ASSERT_TRUE(PumpUntil([&] { return selects(middle); }));
    PumpPending();
    EXPECT_TRUE(toggleInView(toggles, middle)) << "after a click in the overview";

    ASSERT_TRUE(FocusWindow(connected.topLevel));
    struct Step {
        const char* label;
        KeySym key;
        int camera;
    } steps[] = {
        {"F1", XK_F1, 1},
        {"Keypad - from the first camera", XK_KP_Subtract, last},
        {"Keypad + from the last camera", XK_KP_Add, 1},
        {"Keypad - again", XK_KP_Subtract, last},
        {"F12", XK_F12, 12},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        TapKey(step.key);
        ASSERT_TRUE(PumpUntil([&] { return selects(step.camera); }));
        PumpPending();
        EXPECT_TRUE(toggleInView(toggles, step.camera));
    }
}

TEST(MainWindowScreenFitTest, TheSelectedCamerasToggleIsScrolledIntoView) {
    const PrivateXServer server(1024, 768);
    runFreshOn(server, "MainWindowScreenFitFresh.TheSelectedCamerasToggleIsScrolledIntoView", 8, kMostCamerasPerHost);
}

namespace {

/// A window manager on a 1024 x 768 screen and the hosts the window connects to under it.
struct WindowManagerCase {
    const char* windowManager;
    int hosts;
    int camerasPerHost;
};

/// Where the server shows a window, border included, in root coordinates.
ScreenRect serverRectOf(Display* display, Window window) {
    XWindowAttributes attributes{};
    Window child = 0;
    int x = 0;
    int y = 0;
    if (!XGetWindowAttributes(display, window, &attributes) ||
        !XTranslateCoordinates(display, window, attributes.root, -attributes.border_width,
                               -attributes.border_width, &x, &y, &child))
        return {0, 0, 0, 0};
    const int border = 2 * attributes.border_width;
    return {x, y, x + attributes.width + border, y + attributes.height + border};
}

std::string rectText(const ScreenRect& rect) {
    return std::to_string(rect.width()) + "x" + std::to_string(rect.height()) + "+" + std::to_string(rect.left) + "+" +
           std::to_string(rect.top);
}

/// The work area of the first desktop (_NET_WORKAREA on the root window); the screen when none.
ScreenRect workAreaOf(Widget shell) {
    Display* display = XtDisplay(shell);
    Screen* screen = XtScreen(shell);
    ScreenRect area{0, 0, WidthOfScreen(screen), HeightOfScreen(screen)};
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, RootWindowOfScreen(screen), XInternAtom(display, "_NET_WORKAREA", False), 0, 4,
                           False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        format == 32 && count == 4) {
        const long* values = reinterpret_cast<const long*>(data);
        area = {static_cast<int>(values[0]), static_cast<int>(values[1]), static_cast<int>(values[0] + values[2]),
                static_cast<int>(values[1] + values[3])};
    }
    if (data != nullptr)
        XFree(data);
    return area;
}

/// Whether the window manager has framed the shell and the server shows it at the size the
/// shell last asked for: the window manager has answered every request of the window.
bool settledInFrame(Widget shell) {
    Display* display = XtDisplay(shell);
    const Window window = XtWindow(shell);
    Dimension width = 0;
    Dimension height = 0;
    XtVaGetValues(shell, XmNwidth, &width, XmNheight, &height, nullptr);
    XWindowAttributes attributes{};
    return IsWidgetViewable(shell) && BwFrameWindow(shell) != window &&
           XGetWindowAttributes(display, window, &attributes) && attributes.width == width &&
           attributes.height == height;
}

class MainWindowUnderWindowManagerTest : public testing::TestWithParam<WindowManagerCase> {};

std::string windowManagerCaseName(const testing::TestParamInfo<WindowManagerCase>& info) {
    const WindowManagerCase& c = info.param;
    return std::string(c.windowManager) + "With" + std::to_string(c.hosts * c.camerasPerHost) + "Cameras";
}

}  // namespace

// Run in a fresh process on a 1024 x 768 display managed by a window manager: the window opens
// as the program opens it and connects; then its frame, title bar included, every control and
// the camera view are checked against the work area the window manager leaves.
FRESH_TEST(MainWindowUnderWindowManagerFresh, TheFrameLiesInsideTheWorkArea) {
    const char* hostsText = std::getenv("RIGVISTA_TEST_HOSTS");
    const char* camerasText = std::getenv("RIGVISTA_TEST_CAMERAS_PER_HOST");
    ASSERT_TRUE(hostsText != nullptr && camerasText != nullptr) << "started without its case";
    BwSetCompactMargins(1);
    BwSetCompactSpacing(1);
    BwSetShadowThickness(1);
    BwSetHighlightThickness(1);
    ConnectedMainWindow connected;
    Widget shell = connected.topLevel;
    Display* display = XtDisplay(shell);

    XSizeHints hints{};
    long supplied = 0;
    ASSERT_TRUE(XGetWMNormalHints(display, XtWindow(shell), &hints, &supplied));
    EXPECT_EQ(0, hints.flags & (PPosition | USPosition)) << "the window asks for a position of its own";

    ASSERT_TRUE(connected.connect(std::atoi(hostsText), std::atoi(camerasText)));
    ASSERT_TRUE(PumpUntil([&] { return settledInFrame(shell); }))
        << "the window manager shows no frame around the window";
    PumpPending();

    const ScreenRect workArea = workAreaOf(shell);
    std::vector<std::string> faults;
    const ScreenRect frame = serverRectOf(display, BwFrameWindow(shell));
    if (!workArea.contains(frame))
        faults.push_back("the frame " + rectText(frame) + " lies outside the work area " + rectText(workArea));
    Widget mainForm = connected.window->mainForm();
    for (const char* name : {"*settingsButton", "*threshScaleText", "*incArrowBtn", "*decArrowBtn", "menuBar"}) {
        Widget control = XtNameToWidget(mainForm, name);
        const ScreenRect rect = control != nullptr ? serverRectOf(display, XtWindow(control)) : ScreenRect{0, 0, 0, 0};
        if (!workArea.contains(rect))
            faults.push_back(std::string(name) + " " + rectText(rect) + " lies outside the work area");
    }
    for (const std::string& fault : screenFitFaults(connected))
        faults.push_back(fault);
    EXPECT_EQ(std::vector<std::string>{}, faults);
}

TEST_P(MainWindowUnderWindowManagerTest, TheFrameAndEveryControlLieInsideTheWorkArea) {
    const WindowManagerCase& c = GetParam();
    const PrivateXServer server(1024, 768, c.windowManager);
    runFreshOn(server, "MainWindowUnderWindowManagerFresh.TheFrameLiesInsideTheWorkArea", c.hosts, c.camerasPerHost);
}

INSTANTIATE_TEST_SUITE_P(IcewmAndOpenbox, MainWindowUnderWindowManagerTest,
                         testing::Values(WindowManagerCase{"icewm", 1, 16},
                                         WindowManagerCase{"icewm", 2, kMostCamerasPerHost},
                                         WindowManagerCase{"openbox", 1, 16},
                                         WindowManagerCase{"openbox", 2, kMostCamerasPerHost},
                                         WindowManagerCase{"icewm", 8, kMostCamerasPerHost},
                                         WindowManagerCase{"icewm", 16, kMostCamerasPerHost},
                                         WindowManagerCase{"openbox", 8, kMostCamerasPerHost},
                                         WindowManagerCase{"openbox", 16, kMostCamerasPerHost}),
                         windowManagerCaseName);

namespace {

/// Types the text into the text field that has the focus in place of what it holds, then Return.
void typeReplacing(const char* text) {
    TapKey(XK_End);
    for (int i = 0; i < 8; ++i)
        TapKey(XK_BackSpace);
    for (const char* c = text; *c != '\0'; ++c)
        TapKey(*c == '.' ? XK_period : XK_0 + (*c - '0'));
    TapKey(XK_Return);
}

/// The dialog form named name below parent once it stands in the window manager's frame.
Widget settledDialog(Widget parent, const char* name) {
    Widget dialog = nullptr;
    PumpUntil([&] {
        dialog = FindDialog(parent, name);
        return dialog != nullptr && settledInFrame(XtParent(dialog));
    });
    PumpPending();
    return dialog;
}

Widget dialogButton(Widget dialog, const char* name) {
    return XtNameToWidget(dialog, (std::string("innerForm.btnForm.") + name).c_str());
}

}  // namespace

// Run in a fresh process on a 1024 x 768 display managed by a window manager, which moves the
// settings window up into the screen as it maps it: a value typed, then held at the maximum, the
// camera editor opened and cancelled, and the settings window's own Close button closes it.
FRESH_TEST(MainWindowUnderWindowManagerFresh, TheSettingsWindowClosesWithItsCloseButton) {
    ConnectedMainWindow connected;
    ASSERT_TRUE(connected.connect(1, 4, {"--setting", "gain=5,0,10,2"}));
    ASSERT_TRUE(PumpUntil([&] { return settledInFrame(connected.topLevel); }));
    MotifMainWindow& window = *connected.window;
    Widget settingsButton = window.bottomPanel().settingsButton();
    Click(settingsButton);
    Widget settings = settledDialog(settingsButton, "settingsWindow");
    ASSERT_NE(settings, nullptr);
    MotifCameraSettingsWindow* settingsWindow = dynamic_cast<MotifCameraSettingsWindow*>(window.settingsWindow());
    ASSERT_NE(settingsWindow, nullptr);
    settingsWindow->table.selectRow(0, true);
    Widget valueField = settingsWindow->scale.textWidget;
    Click(valueField);
    ASSERT_TRUE(PumpUntil([&] { return XmGetFocusWidget(settings) == valueField; }));
    typeReplacing("7.25");
    ASSERT_TRUE(PumpUntil([&] { return settingsWindow->scaleValue() == 7.25f; })) << settingsWindow->scaleValue();
    typeReplacing("99");
    ASSERT_TRUE(PumpUntil([&] { return BwTextFieldGetString(valueField) == BtStr("10.00"); }))
        << BwTextFieldGetString(valueField).cStr();

    Click(XtNameToWidget(window.mainForm(), "menuBar.toolsCascade"));
    Widget tools = XtNameToWidget(window.mainForm(), "*toolsPulldown");
    ASSERT_TRUE(PumpUntil([&] { return IsWidgetViewable(tools); }));
    Click(XtNameToWidget(tools, "cameraEditorBtn"));
    Widget editor = settledDialog(window.mainForm(), "cameraEditorDialog");
    ASSERT_NE(editor, nullptr);
    Click(dialogButton(editor, "CancelBtn"));
    ASSERT_TRUE(PumpUntil([&] { return !XtIsManaged(editor); }));
    PumpPending();

    Click(dialogButton(settings, "CloseBtn"));
    EXPECT_TRUE(PumpUntil([&] { return !settingsWindow->isShown(); }));
}

TEST(SettingsWindowUnderWindowManagerTest, ClosesWithItsCloseButton) {
    for (const char* windowManager : {"icewm", "openbox"}) {
        SCOPED_TRACE(windowManager);
        const PrivateXServer server(1024, 768, windowManager);
        runFreshOn(server, "MainWindowUnderWindowManagerFresh.TheSettingsWindowClosesWithItsCloseButton", 1, 4);
    }
}

namespace {

/// The window that has the keyboard focus on the display.
Window focusedWindow() {
    Window window = None;
    int revertTo = 0;
    XGetInputFocus(TestApp().display, &window, &revertTo);
    return window;
}

/// The window the window manager names active (_NET_ACTIVE_WINDOW on the root window); None
/// without a window manager, or with one that names none.
Window activeWindow() {
    Display* display = TestApp().display;
    Window active = None;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, "_NET_ACTIVE_WINDOW", False), 0,
                           1, False, XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
        format == 32 && count == 1)
        active = *reinterpret_cast<const Window*>(data);
    if (data != nullptr)
        XFree(data);
    return active;
}

/// The shell has the keyboard focus, and a window manager that names an active window names it
/// too: until then it may still move the focus (openbox, when a box over the shell goes, first
/// takes the focus itself and only then gives it to the shell), and a key typed meanwhile is
/// lost.
bool hasFocus(Widget shell) {
    const Window active = activeWindow();
    return focusedWindow() == XtWindow(shell) && (active == None || active == XtWindow(shell));
}

/// The shell is viewable at the size it asked for, in a window manager's frame or bare.
bool settledOnScreen(Widget shell) {
    XWindowAttributes attributes{};
    Dimension width = 0;
    Dimension height = 0;
    XtVaGetValues(shell, XmNwidth, &width, XmNheight, &height, nullptr);
    return IsWidgetViewable(shell) && XGetWindowAttributes(XtDisplay(shell), XtWindow(shell), &attributes) &&
           attributes.width == width && attributes.height == height;
}

}  // namespace

/// Answers the error box over the host list with Return once the box has the keyboard focus.
class FocusedBoxAnswer {
public:
    /// Under a window manager the host list has been seen to take five seconds to open again.
    static constexpr double kBoxSeconds = 20;
    explicit FocusedBoxAnswer(Widget hostList)
        : hostList(hostList),
          answerer(
              [hostList]() -> Widget {
                  Widget box = FindMessageBox(hostList, "errorMessageBox");
                  return box != nullptr && hasFocus(XtParent(box)) ? box : nullptr;
              },
              [](Widget) { TapKey(XK_Return); }, kBoxSeconds) {}
    /// Whether the box was answered and is gone.
    bool done() const {
        return answerer.answered() && BwWaitDepth() == 0 && FindMessageBox(hostList, "errorMessageBox") == nullptr;
    }

private:
    Widget hostList;
    ModalAnswerer answerer;
};

/// What the timer that opens the host list and a box over it at once is given.
struct ListAndBox {
    MotifMainWindow* window;
    Widget hostList;
};

// Run in a fresh process on a 1024 x 768 display, bare or under a window manager, worked from the
// keyboard alone. Return on "Host:" opens the host list, which takes the focus; an error box over
// it takes the focus too and Return answers it; the focus is back on the list's control that had
// it, and Escape closes the list, giving the focus back to "Host:". Then the host list and a box
// over it open at once, as Applications > Calibrate... does without its program: the box has the
// focus, and after it the list.
FRESH_TEST(MainWindowUnderWindowManagerFresh, BoxesTakeTheFocusAndGiveItBack) {
    ConnectedMainWindow connected;
    ASSERT_TRUE(connected.connect(1, 4));
    ASSERT_TRUE(PumpUntil([&] { return settledOnScreen(connected.topLevel); }));
    MotifMainWindow& window = *connected.window;
    Widget mainForm = window.mainForm();
    ASSERT_TRUE(FocusWindow(connected.topLevel));
    Widget hostButton = XtNameToWidget(mainForm, "*hostBtn");
    XmProcessTraversal(hostButton, XmTRAVERSE_CURRENT);
    ASSERT_TRUE(PumpUntil([&] { return XmGetFocusWidget(mainForm) == hostButton; }));
    TapKey(XK_Return);
    Widget hostList = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        hostList = FindDialog(mainForm, "hostListDialog");
        return hostList != nullptr && settledOnScreen(XtParent(hostList));
    }));
    EXPECT_TRUE(PumpUntil([&] { return hasFocus(XtParent(hostList)); })) << focusedWindow();
    ASSERT_TRUE(PumpUntil([&] { return XmGetFocusWidget(hostList) != nullptr; }));
    Widget focusedInList = XmGetFocusWidget(hostList);
    {
        const FocusedBoxAnswer answer(hostList);
        XtAppAddTimeOut(TestApp().context, 0,
                        [](XtPointer list, XtIntervalId*) { BwErrorBox(static_cast<Widget>(list), "Nothing to see."); },
                        hostList);
        EXPECT_TRUE(PumpUntil([&] { return answer.done(); })) << "over the host list";
    }
    EXPECT_TRUE(PumpUntil([&] { return hasFocus(XtParent(hostList)); })) << focusedWindow();
    EXPECT_EQ(focusedInList, XmGetFocusWidget(hostList));
    TapKey(XK_Escape);
    EXPECT_TRUE(PumpUntil([&] { return !XtIsManaged(hostList); }));
    EXPECT_TRUE(PumpUntil([&] { return hasFocus(connected.topLevel); })) << focusedWindow();
    EXPECT_EQ(hostButton, XmGetFocusWidget(mainForm));

    {
        const FocusedBoxAnswer answer(hostList);
        ListAndBox opened = {&window, hostList};
        XtAppAddTimeOut(TestApp().context, 0,
                        [](XtPointer data, XtIntervalId*) {
                            const ListAndBox* opened = static_cast<ListAndBox*>(data);
                            opened->window->openHostList();
                            BwErrorBox(opened->hostList, "Nothing to see.");
                        },
                        &opened);
        EXPECT_TRUE(PumpUntil([&] { return answer.done(); }, FocusedBoxAnswer::kBoxSeconds)) << "with the host list opening";
    }
    EXPECT_TRUE(PumpUntil([&] { return hasFocus(XtParent(hostList)); })) << focusedWindow();
    TapKey(XK_Escape);
    EXPECT_TRUE(PumpUntil([&] { return !XtIsManaged(hostList); }));
    EXPECT_TRUE(PumpUntil([&] { return hasFocus(connected.topLevel); })) << focusedWindow();
}

TEST(BoxFocusUnderWindowManagerTest, BoxesTakeTheFocusAndGiveItBack) {
    for (const char* windowManager : {static_cast<const char*>(nullptr), "icewm", "openbox"}) {
        SCOPED_TRACE(windowManager != nullptr ? windowManager : "bare");
        const PrivateXServer server(1024, 768, windowManager);
        runFreshOn(server, "MainWindowUnderWindowManagerFresh.BoxesTakeTheFocusAndGiveItBack", 1, 4);
    }
}
