// Tests of the main window's menu bar: every entry's name, label, mnemonic, accelerator text and
// the action it starts.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/MainWindowViewSupport.h"
#include "tests/support/MessageBoxes.h"
#include "widgets/BwXmStr.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

namespace mainviewtest {
namespace {

std::string acceleratorText(Widget widget) {
    XmString string = nullptr;
    XtVaGetValues(widget, XmNacceleratorText, &string, nullptr);
    if (string == nullptr) {
        return "";
    }
    const std::string text = BwXmStringToStr(string).cStr();
    XmStringFree(string);
    return text;
}

KeySym mnemonicOf(Widget widget) {
    KeySym mnemonic = NoSymbol;
    XtVaGetValues(widget, XmNmnemonic, &mnemonic, nullptr);
    return mnemonic;
}

TEST_F(MainWindowViewTest, EveryMenuEntryHasItsLabelMnemonicAcceleratorTextAndAction) {
    struct Case {
        const char* path;
        const char* label;
        KeySym mnemonic;
        const char* acceleratorText;
        const char* call;
    };
    const Case cases[] = {
        {"menuBar.fileCascade", "File", 'F', "", nullptr},
        {"*filePulldown.openThresholdsButton", "Open Thresholds...", 'O', "", "openThresholds"},
        {"*filePulldown.saveThresholdsAsButton", "Save Thresholds As...", 'A', "", "saveThresholdsAs"},
        {"*filePulldown.clearAllRectangularMasksButton", "Clear All Rectangular Masks", NoSymbol, "",
         "clearAllRectangularMasks"},
        {"*filePulldown.importRectangularMasksButton", "Import Rectangular Masks...", 'R', "",
         "importRectangularMasks"},
        {"*filePulldown.exportRectangularMasksButton", "Export Rectangular Masks...", 'E', "",
         "exportRectangularMasks"},
        {"*filePulldown.exitBtn", "Exit", 'E', "Ctrl+E", "exitMainWindow"},
        {"menuBar.viewCascade", "View", 'V', "", nullptr},
        {"*viewPulldown.resetBtn", "Reset", 'R', "Ctrl+R", "resetView"},
        {"*viewPulldown.overviewBtn", "Overview", 'O', "Ctrl+O", "overviewToggled"},
        {"menuBar.appsCascade", "Applications", 'A', "", nullptr},
        {"*appsPulldown.calibBtn", "Calibrate...", 'C', "", "runCalibrate"},
        {"*appsPulldown.acquireBtn", "Acquire...", 'A', "", "runAcquire"},
        {"menuBar.toolsCascade", "Tools", 'T', "", nullptr},
        {"*toolsPulldown.cameraEditorBtn", "Camera Editor...", 'E', "", "openCameraEditor"},
        {"menuBar.hotkeysCascade", "Hot Keys", 'H', "", nullptr},
        {"*hotkeysPulldown.toggleScanModeButton", "Toggle Scan Mode", 'T', "Space", "toggleScanMode"},
        {"*hotkeysPulldown.deleteSelectedMaskBtn", "Delete Selected Mask", 'D', "Backspace", "deleteSelectedMask"},
        {"menuBar.helpCascade", "Help", 'H', "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Widget entry = widget(c.path);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(LabelText(entry), c.label);
        // Motif's "no mnemonic" is the void symbol.
        EXPECT_EQ(mnemonicOf(entry), c.mnemonic == NoSymbol ? XK_VoidSymbol : c.mnemonic);
        if (!XmIsCascadeButton(entry)) {
            EXPECT_EQ(acceleratorText(entry), c.acceleratorText);
        }
        if (c.call != nullptr) {
            log.clear();
            activate(entry);
            EXPECT_EQ(calls(), c.call);
        }
    }

    // Both Help entries carry one name, so one resource addresses them both.
    Widget helpPulldown = widget("*helpPulldown");
    WidgetList children = nullptr;
    Cardinal count = 0;
    XtVaGetValues(helpPulldown, XmNchildren, &children, XmNnumChildren, &count, nullptr);
    ASSERT_EQ(count, 2u);
    const struct {
        const char* label;
        KeySym mnemonic;
        const char* acceleratorText;
        const char* call;
    } help[] = {{"On Version...", 'V', "Alt+V", "showVersion"}, {"On Changes...", 'C', "Alt+C", "showChanges"}};
    for (Cardinal i = 0; i < count; ++i) {
        SCOPED_TRACE(help[i].label);
        EXPECT_STREQ(XtName(children[i]), "onVersionBtn");
        EXPECT_EQ(LabelText(children[i]), help[i].label);
        EXPECT_EQ(mnemonicOf(children[i]), help[i].mnemonic);
        EXPECT_EQ(acceleratorText(children[i]), help[i].acceleratorText);
        log.clear();
        activate(children[i]);
        EXPECT_EQ(calls(), help[i].call);
    }
    Widget helpWidget = nullptr;
    XtVaGetValues(widget("menuBar"), XmNmenuHelpWidget, &helpWidget, nullptr);
    EXPECT_EQ(helpWidget, widget("menuBar.helpCascade"));
}

/// Where the keyboard focus and the pointer are when a menu is opened from the keyboard.
struct FocusPlace {
    const char* label;
    const char* widget;
    /// Whether the widget takes the keyboard focus (the camera view only has the pointer).
    bool takesFocus;
};

const FocusPlace kFocusPlaces[] = {
    {"camera view", "*glWidget", false},
    {"bottom panel", "*hostBtn", true},
    {"threshold field", "*threshScaleText.text", true},
};

/// A key with modifiers, typed the usual way or with the modifiers lifted before the key.
struct Chord {
    KeySym key;
    unsigned int modifiers;
};

/// One menu of the bar and the keys that open it: Alt and its letter, then arrow keys where
/// another menu has the letter first.
struct MenuKeys {
    const char* label;
    Chord open;
    const char* firstPulldown;
    KeySym arrow;
    const char* pulldown;
};

const MenuKeys kMenus[] = {
    {"File", {XK_f, Mod1Mask}, "*filePulldown", NoSymbol, "*filePulldown"},
    {"Applications", {XK_a, Mod1Mask}, "*appsPulldown", NoSymbol, "*appsPulldown"},
    {"Tools", {XK_t, Mod1Mask}, "*toolsPulldown", NoSymbol, "*toolsPulldown"},
    {"Hot Keys", {XK_h, Mod1Mask}, "*hotkeysPulldown", NoSymbol, "*hotkeysPulldown"},
    // Alt+V is the version box's; View is File's neighbour.
    {"View", {XK_f, Mod1Mask}, "*filePulldown", XK_Right, "*viewPulldown"},
    // Hot Keys has H first; the hidden camera menu between them is passed over.
    {"Help", {XK_h, Mod1Mask}, "*hotkeysPulldown", XK_Right, "*helpPulldown"},
};

class MainWindowMenuKeysTest : public MainWindowViewTest {
protected:
    void SetUp() override {
        MainWindowViewTest::SetUp();
        show();
        // The threshold field takes the focus only while the control is sensitive.
        view.setThresholdSensitive(true);
    }
    bool isOpen(const char* pulldown) { return IsWidgetViewable(widget(pulldown)); }
    /// Puts the pointer, and the focus where the place takes it, on the place's widget.
    void goTo(const FocusPlace& place) {
        Widget target = widget(place.widget);
        MovePointer(target, 2, 2);
        if (place.takesFocus) {
            ASSERT_TRUE(XmProcessTraversal(target, XmTRAVERSE_CURRENT));
            ASSERT_TRUE(PumpUntil([&] { return XmGetFocusWidget(view.mainForm()) == target; }));
        }
        PumpPending();
    }
    /// Opens the menu with its keys, lifting Alt before the letter or after it; true once it
    /// alone is open.
    bool open(const MenuKeys& menu, bool altLiftedFirst) {
        if (altLiftedFirst)
            TapChord(menu.open.key, menu.open.modifiers);
        else
            TapKey(menu.open.key, menu.open.modifiers);
        if (!PumpUntil([&] { return isOpen(menu.firstPulldown); }))
            return false;
        if (menu.arrow != NoSymbol) {
            TapKey(menu.arrow);
            if (!PumpUntil([&] { return isOpen(menu.pulldown) && !isOpen(menu.firstPulldown); }))
                return false;
        }
        return true;
    }
};

TEST_F(MainWindowMenuKeysTest, EveryMenuOpensFromTheKeyboardWhereverTheFocusIsAndEscapeClosesIt) {
    for (const FocusPlace& place : kFocusPlaces) {
        for (bool altLiftedFirst : {false, true}) {
            for (const MenuKeys& menu : kMenus) {
                SCOPED_TRACE(std::string(place.label) + ", " + menu.label +
                             (altLiftedFirst ? ", Alt lifted first" : ", Alt lifted last"));
                goTo(place);
                ASSERT_TRUE(open(menu, altLiftedFirst)) << calls();
                TapKey(XK_Escape);
                EXPECT_TRUE(PumpUntil([&] { return !isOpen(menu.pulldown); }));
                // Closed, the menu leaves the hot keys to the window again.
                log.clear();
                TapKey(XK_F10);
                EXPECT_TRUE(waitFor("cameraToggleActivated 10")) << calls();
            }
        }
    }
}

TEST_F(MainWindowMenuKeysTest, AnOpenMenusEntriesAreChosenByTheirLettersAndByTheArrowKeys) {
    struct Case {
        const char* label;
        int menu;
        std::vector<KeySym> keys;
        const char* call;
    };
    const Case cases[] = {
        {"File, O", 0, {XK_o}, "openThresholds"},
        {"File, E: the first of two entries with E", 0, {XK_e}, "exportRectangularMasks"},
        {"File, Up to the last entry", 0, {XK_Up, XK_Return}, "exitMainWindow"},
        {"Applications, Down", 1, {XK_Down, XK_Return}, "runAcquire"},
        {"Applications, C", 1, {XK_c}, "runCalibrate"},
        {"Tools, E", 2, {XK_e}, "openCameraEditor"},
        {"Hot Keys, T", 3, {XK_t}, "toggleScanMode"},
        {"Hot Keys, D", 3, {XK_d}, "deleteSelectedMask"},
        {"View, R", 4, {XK_r}, "resetView"},
        {"View, O", 4, {XK_o}, "overviewToggled"},
        {"Help, V", 5, {XK_v}, "showVersion"},
        {"Help, C", 5, {XK_c}, "showChanges"},
        {"Help, Left back to Hot Keys, T", 5, {XK_Left, XK_t}, "toggleScanMode"},
    };
    for (const Case& c : cases) {
        const MenuKeys& menu = kMenus[c.menu];
        SCOPED_TRACE(c.label);
        goTo(kFocusPlaces[0]);
        ASSERT_TRUE(open(menu, true)) << calls();
        log.clear();
        for (KeySym key : c.keys)
            TapKey(key);
        EXPECT_TRUE(waitFor(c.call)) << calls();
        EXPECT_TRUE(PumpUntil([&] { return !isOpen(menu.pulldown); }));
        PumpPending();
        EXPECT_EQ(calls(), c.call);
    }
}

}  // namespace
}  // namespace mainviewtest
