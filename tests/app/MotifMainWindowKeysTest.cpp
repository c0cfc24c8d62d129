// Tests of the main window's hot keys typed as an operator types them, against a simulated host:
// after the focus leaves the threshold field, while a mode switch keeps the program busy, and
// where a key is both a menu's letter and an entry's accelerator.
#include <functional>
#include <set>
#include <utility>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/MainWindowFixture.h"
#include "widgets/BwToggles.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

using namespace mainwintest;

namespace {

class MainWindowKeysTest : public MainWindowFixture {
protected:
    /// How many whole lines of the host's log are line.
    size_t hostLogCount(const std::string& line) const {
        const std::string wanted = std::to_string(host->port()) + " " + line + "\n";
        const std::string log = "\n" + ReadFileText(hostLog());
        size_t count = 0;
        for (size_t at = log.find("\n" + wanted); at != std::string::npos; at = log.find("\n" + wanted, at + 1))
            ++count;
        return count;
    }
    /// Pumps until the host's log holds line more than before times.
    bool hostLoggedAgain(const std::string& line, size_t before) {
        return PumpUntil([&] { return hostLogCount(line) > before; }, simhosttest::kReplySeconds);
    }
    Widget focused() const { return XmGetFocusWidget(window->mainForm()); }
    Widget thresholdField() const { return XtNameToWidget(window->mainForm(), "*threshScaleText.text"); }
    Widget glArea() const { return XtNameToWidget(window->mainForm(), "*glWidget"); }
    bool isCameraToggle(Widget widget) const {
        for (int i = 0; i < window->bottomPanel().cameraToggles().count(); ++i) {
            if (window->bottomPanel().cameraToggles().toggle(i) == widget)
                return true;
        }
        return false;
    }
    static std::string nameOf(Widget widget) { return widget != nullptr ? XtName(widget) : "(none)"; }
    /// Pumps until the mode has switched away from scanning and the connection stands again.
    bool switchedFrom(bool scanning) {
        return PumpUntil([&] { return window->cameraSystem().isConnected() && window->cameraSystemAdapter().isScanning() != scanning; },
                         simhosttest::kReplySeconds);
    }
    Widget named(const char* name) const { return XtNameToWidget(window->mainForm(), name); }
    /// The shadow colours of the camera view's frame, top and bottom.
    std::pair<Pixel, Pixel> glFrame() const {
        Pixel top = 0;
        Pixel bottom = 0;
        XtVaGetValues(named("*glWidgetForm"), XmNtopShadowColor, &top, XmNbottomShadowColor, &bottom, nullptr);
        return {top, bottom};
    }
    Pixel glHighlight() const {
        Pixel highlight = 0;
        XtVaGetValues(named("*glWidget"), XmNhighlightColor, &highlight, nullptr);
        return highlight;
    }
    /// Gives the keyboard focus to the control as Tab would; false when it never takes it.
    bool focusOn(Widget control) {
        XmProcessTraversal(control, XmTRAVERSE_CURRENT);
        return PumpUntil([&] { return focused() == control; });
    }
    /// Types the digits of value into the field that has the focus, after taking out what it holds.
    void typeValue(int value) {
        TapKey(XK_End);
        for (int i = 0; i < 4; ++i)
            TapKey(XK_BackSpace);
        for (char digit : std::to_string(value))
            TapKey(XK_0 + (digit - '0'));
    }
};

}  // namespace

TEST_F(MainWindowKeysTest, OnceTheFocusLeavesTheThresholdFieldTheHotKeysActWhicheverWayItLeft) {
    ASSERT_TRUE(connect());
    // Out of the overview, so that a click into the picture picks no camera.
    window->selectCamera(1);
    ASSERT_TRUE(PumpUntil([&] { return !window->cameraSystem().showsAllCameras() && selected() == 1; }));
    struct Case {
        const char* label;
        int typed;
        // Takes the focus out of the field the test clicked into, the pointer still on it.
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"Return", 60, [] { TapKey(XK_Return); }},
        {"Return, then Tab", 70,
         [&] {
             TapKey(XK_Return);
             ASSERT_TRUE(PumpUntil([&] { return focused() != thresholdField(); }));
             TapKey(XK_Tab);
         }},
        {"Tab", 80, [] { TapKey(XK_Tab); }},
        {"a click into the picture", 90, [&] { Click(glArea()); }},
        {"a click on the toggle of camera 3", 110, [&] { Click(window->bottomPanel().cameraToggles().toggle(2)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Click(thresholdField());
        ASSERT_TRUE(PumpUntil([&] { return focused() == thresholdField(); })) << nameOf(focused());
        typeValue(c.typed);
        c.leave();
        ASSERT_TRUE(PumpUntil([&] { return focused() != thresholdField(); })) << nameOf(focused());
        EXPECT_FALSE(isCameraToggle(focused())) << nameOf(focused());
        ASSERT_TRUE(framesPassed());
        const int camera = selected();
        const std::string cam = "threshold cam" + std::to_string(camera) + " ";
        const int shown = window->bottomPanel().thresholdValue();

        TapKey(XK_Left);
        EXPECT_TRUE(hostLoggedAgain(cam + std::to_string(shown - 1), 0)) << ReadFileText(hostLog());
        ASSERT_TRUE(framesPassed());
        const size_t before = hostLogCount(cam + std::to_string(shown));
        TapKey(XK_Right);
        EXPECT_TRUE(hostLoggedAgain(cam + std::to_string(shown), before)) << ReadFileText(hostLog());
        ASSERT_TRUE(framesPassed());
        TapKey(XK_Down);
        EXPECT_TRUE(hostLoggedAgain(cam + std::to_string(shown - 1), 1)) << ReadFileText(hostLog());

        const int next = camera % kCameras + 1;
        TapKey(XK_F1 + (next - 1));
        EXPECT_TRUE(PumpUntil([&] { return selected() == next; })) << selected();
        const bool scanning = window->cameraSystemAdapter().isScanning();
        TapKey(XK_space);
        EXPECT_TRUE(switchedFrom(scanning));
        EXPECT_FALSE(isCameraToggle(focused())) << nameOf(focused());
    }
}

TEST_F(MainWindowKeysTest, NoCameraToggleEverHasTheKeyboardFocus) {
    ASSERT_TRUE(connect());
    for (int i = 0; i < window->bottomPanel().cameraToggles().count(); ++i) {
        Boolean traversal = True;
        XtVaGetValues(window->bottomPanel().cameraToggles().toggle(i), XmNtraversalOn, &traversal, nullptr);
        EXPECT_FALSE(traversal) << "camera " << i + 1;
    }
    // The F-keys press the toggles of their cameras; Tab walks every control of the window.
    TapKey(XK_F3);
    ASSERT_TRUE(PumpUntil([&] { return selected() == 3; }));
    EXPECT_FALSE(isCameraToggle(focused())) << nameOf(focused());
    Click(window->bottomPanel().cameraToggles().toggle(1));
    ASSERT_TRUE(PumpUntil([&] { return selected() == 2; }));
    EXPECT_FALSE(isCameraToggle(focused())) << nameOf(focused());
    std::string walked;
    for (int i = 0; i < 40; ++i) {
        Widget before = focused();
        TapKey(XK_Tab);
        PumpUntil([&] { return focused() != before; }, 0.5);
        walked += nameOf(focused()) + " ";
        EXPECT_FALSE(isCameraToggle(focused())) << walked;
    }
}

TEST_F(MainWindowKeysTest, ThresholdKeysTypedDuringAModeSwitchActOnTheCameraSelectedAfterIt) {
    ASSERT_TRUE(connect());
    ASSERT_EQ(1, selected());
    struct Case {
        const char* label;
        KeySym cameraKey;
        int camera;
    };
    const Case cases[] = {
        {"into live-feature mode", XK_F2, 2},
        {"back into scan mode", XK_F3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(framesPassed());
        const bool scanning = window->cameraSystemAdapter().isScanning();
        // The switch starts with Space and blocks the program; the camera key and Up come while it runs.
        TapKeysAtOnce({XK_space, c.cameraKey, XK_Up});
        EXPECT_TRUE(switchedFrom(scanning));
        EXPECT_TRUE(PumpUntil([&] { return selected() == c.camera; })) << selected();
        EXPECT_TRUE(hostLogged("threshold cam" + std::to_string(c.camera) + " 101")) << ReadFileText(hostLog());
    }
    EXPECT_FALSE(hostLogHas("threshold cam1 ")) << ReadFileText(hostLog());
}

TEST_F(MainWindowKeysTest, AltVOpensTheVersionBoxAndLeavesTheViewMenuShut) {
    Widget viewPulldown = XtNameToWidget(window->mainForm(), "*viewPulldown");
    ASSERT_NE(viewPulldown, nullptr);
    for (bool altLiftedFirst : {false, true}) {
        SCOPED_TRACE(altLiftedFirst ? "Alt lifted first" : "Alt lifted last");
        bool answered = false;
        bool viewOpenWithTheBox = false;
        answerWhile([&] { return FindMessageBox(window->mainForm(), "infoMessageBox"); },
                    [&](Widget box) {
                        viewOpenWithTheBox = IsWidgetViewable(viewPulldown);
                        answered = true;
                        Click(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON));
                    },
                    [&] {
                        if (altLiftedFirst)
                            TapChord(XK_v, Mod1Mask);
                        else
                            TapKey(XK_v, Mod1Mask);
                        PumpUntil([&] { return answered && BwWaitDepth() == 0; });
                    });
        EXPECT_TRUE(answered);
        EXPECT_FALSE(viewOpenWithTheBox);
        PumpPending();
        EXPECT_FALSE(IsWidgetViewable(viewPulldown));
        // Once the box is answered, the menus open from the keyboard again.
        Widget filePulldown = XtNameToWidget(window->mainForm(), "*filePulldown");
        TapChord(XK_f, Mod1Mask);
        EXPECT_TRUE(PumpUntil([&] { return IsWidgetViewable(filePulldown); }));
        TapKey(XK_Escape);
        EXPECT_TRUE(PumpUntil([&] { return !IsWidgetViewable(filePulldown); }));
    }
}

TEST_F(MainWindowKeysTest, ReturnAndKeypadEnterPressTheFocusedButtonAndSpaceStaysTheScanModeKey) {
    ASSERT_TRUE(connect());
    Widget globs = named("*displayGlobsToggle");
    struct Case {
        const char* label;
        const char* control;
        KeySym key;
        std::function<bool()> pressed;
    };
    const bool globsShown = BwToggleIsSet(globs) != 0;
    const bool scanning = window->cameraSystemAdapter().isScanning();
    const Case cases[] = {
        {"Display Globs by Return", "*displayGlobsToggle", XK_Return, [&] { return (BwToggleIsSet(globs) != 0) != globsShown; }},
        {"Scan Mode by keypad Enter", "*scanModeToggle", XK_KP_Enter, [&] { return window->cameraSystemAdapter().isScanning() != scanning; }},
        {"the next camera's arrow by Return", "*cameraLabelForm.nextCamBtn", XK_Return, [&] { return selected() == 2; }},
        {"Settings... by keypad Enter", "*settingsButton", XK_KP_Enter,
         [&] { return window->settingsWindow()->isShown(); }},
        {"Host: by Return", "*hostBtn", XK_Return, [&] { return IsShown(hostListDialog()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(FocusWindow(window->mainForm()));
        ASSERT_TRUE(focusOn(named(c.control))) << nameOf(focused());
        TapKey(c.key);
        EXPECT_TRUE(PumpUntil(c.pressed));
        PumpUntil([&] { return window->cameraSystem().isConnected() || IsShown(hostListDialog()); }, simhosttest::kReplySeconds);
    }
}

TEST_F(MainWindowKeysTest, SpaceOnAFocusedButtonSwitchesScanModeAndPressesNothing) {
    ASSERT_TRUE(connect());
    ASSERT_TRUE(focusOn(named("*hostBtn")));
    const bool scanning = window->cameraSystemAdapter().isScanning();
    TapKey(XK_space);
    EXPECT_TRUE(switchedFrom(scanning));
    PumpPending();
    EXPECT_FALSE(IsShown(hostListDialog()));
    EXPECT_TRUE(window->cameraSystem().isConnected());
}

// Every control of the window is a stop of the Tab cycle both ways, and shows that it has the
// focus: Motif's highlight, or for the camera view, whose drawing covers it, the frame around it.
TEST_F(MainWindowKeysTest, TabAndShiftTabReachEveryControlAndEachShowsItsFocus) {
    ASSERT_TRUE(connect());
    const std::set<std::string> controls = {
        "hostBtn", "displayGlobsToggle", "displayImagesToggle", "scanModeToggle", "autoMaskButton",
        "pruneAllMasksButton", "clearMasksButton", "preset1TextField", "preset1SetBtn", "preset1RestoreBtn",
        "preset2TextField", "preset2SetBtn", "preset2RestoreBtn", "settingsButton", "prevCamBtn", "nextCamBtn",
        "incArrowBtn", "decArrowBtn", "Scrollbar", "text", "glWidget"};
    Widget glArea = named("*glWidget");
    ASSERT_TRUE(focusOn(named("*hostBtn")));
    const std::pair<Pixel, Pixel> unfocusedFrame = glFrame();
    for (unsigned int shift : {0u, static_cast<unsigned int>(ShiftMask)}) {
        SCOPED_TRACE(shift != 0 ? "Shift+Tab" : "Tab");
        ASSERT_TRUE(FocusWindow(window->mainForm()));
        std::set<std::string> reached;
        std::string walked;
        for (size_t i = 0; i < controls.size(); ++i) {
            Widget before = focused();
            TapKey(XK_Tab, shift);
            ASSERT_TRUE(PumpUntil([&] { return focused() != before; })) << walked;
            Widget now = focused();
            walked += nameOf(now) + " ";
            reached.insert(nameOf(now));
            if (now == glArea) {
                EXPECT_TRUE(PumpUntil([&] { return glFrame() == std::make_pair(glHighlight(), glHighlight()); }))
                    << walked;
            } else {
                Dimension thickness = 0;
                XtVaGetValues(now, XmNhighlightThickness, &thickness, nullptr);
                EXPECT_GT(thickness, 0) << walked;
            }
        }
        EXPECT_EQ(controls, reached) << walked;
    }
    // Once the focus has left the camera view, its frame is as before.
    ASSERT_TRUE(focusOn(named("*hostBtn")));
    EXPECT_EQ(unfocusedFrame, glFrame());
    EXPECT_NE(unfocusedFrame.first, glHighlight());
}
