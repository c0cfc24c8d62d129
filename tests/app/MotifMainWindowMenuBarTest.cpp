// Tests of the main window's menu bar: every entry's name, label, mnemonic, accelerator text and
// the action it starts.
#include <string>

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

}  // namespace
}  // namespace mainviewtest
