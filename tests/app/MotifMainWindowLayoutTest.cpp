// Tests of the main window's size: fitted to the screen with many cameras, and a minimum at which every control of the bottom panel shows whole.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/MotifMainWindow.h"
#include "app/Storage.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/SimHostProcess.h"
#include "tests/support/XtTestApp.h"
#include "toolkit/BtExceptionHandler.h"
#include "widgets/BwWidgetUtils.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

#include <X11/Xutil.h>

using mainwintest::ScreenRect;
using mainwintest::ScreenRectOf;

namespace {

constexpr int kHosts = 8;
constexpr int kCamerasPerHost = 16;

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

/// The controls below widget: the shown widgets without shown children.
void collectControls(Widget widget, std::vector<Widget>& controls) {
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

/// The main window built and realised under a top-level shell of its own as the program does it.
class MainWindowLayoutTest : public XtTest {
protected:
    void SetUp() override {
        XtTest::SetUp();
        ::setenv("VESK_CONFIG_DIR", (configDir.path() + "/").c_str(), 1);
        BtGlobalExceptionHandler.clear();
        topLevel = XtVaAppCreateShell("rigvista", "Rigvista", applicationShellWidgetClass, display(),
                                      XmNallowShellResize, True, nullptr);
        window = std::make_unique<MotifMainWindow>(&storage);
        window->createMainWindowWidgets(topLevel, "mainWindow");
        window->manage();
        window->realizeFitted();
        ASSERT_TRUE(PumpUntil([&] { return IsWidgetViewable(window->mainForm()); }));
    }
    void TearDown() override {
        window->stopTimer();
        window->cameraSystem().resetHosts();
        XtDestroyWidget(topLevel);
        XtTest::TearDown();
        ::unsetenv("VESK_CONFIG_DIR");
        BtGlobalExceptionHandler.clear();
    }

    ScratchDir configDir;
    SystemStorage storage;
    Widget topLevel = nullptr;
    std::unique_ptr<MotifMainWindow> window;
};

}  // namespace

TEST_F(MainWindowLayoutTest, ManyCamerasFitTheScreenAndAtItsMinimumEveryControlOfTheBottomPanelShowsWhole) {
    std::vector<std::string> options;
    for (int i = 0; i < kHosts; ++i)
        options.insert(options.end(), {"--port", "0", "--cameras", std::to_string(kCamerasPerHost)});
    simhosttest::SimHostProcess hosts(SIMHOST_PROGRAM, options, kHosts);
    std::string text;
    for (int i = 0; i < kHosts; ++i)
        text += (i > 0 ? "," : "") + std::string("127.0.0.1:") + std::to_string(hosts.port(i));
    window->setCommandLineHost(text.c_str());
    window->start();
    ASSERT_TRUE(PumpUntil([&] { return window->cameraToggles().count() == kHosts * kCamerasPerHost; },
                          simhosttest::kReplySeconds));
    PumpPending();

    Dimension width = 0;
    Dimension height = 0;
    XtVaGetValues(topLevel, XmNwidth, &width, XmNheight, &height, nullptr);
    Screen* screen = XtScreen(topLevel);
    EXPECT_LE(width, WidthOfScreen(screen));
    EXPECT_LE(height, HeightOfScreen(screen));

    XSizeHints hints{};
    long supplied = 0;
    ASSERT_TRUE(XGetWMNormalHints(display(), XtWindow(topLevel), &hints, &supplied));
    ASSERT_TRUE(hints.flags & PMinSize) << "no minimum size";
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
        XtVaSetValues(topLevel, XmNwidth, c.width, XmNheight, c.height, nullptr);
        PumpPending();
        EXPECT_EQ(std::vector<std::string>{}, layoutFaults(topLevel, window->bottomForm()));
    }
}
