// Tests of the main window's hot keys pressed with real key events: the menu accelerators, the
// hidden camera menu, and the keys text fields take over while they have the focus.
#include <string>

#include <gtest/gtest.h>

#include "tests/app/MainWindowViewSupport.h"
#include "widgets/BwTextField.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

namespace mainviewtest {
namespace {

TEST_F(MainWindowViewTest, HotKeysReachTheirActions) {
    show();
    struct Case {
        const char* label;
        KeySym key;
        unsigned int modifiers;
        const char* call;
    };
    const Case cases[] = {
        {"Ctrl+E", XK_e, ControlMask, "exitMainWindow"},
        {"Ctrl+R", XK_r, ControlMask, "resetView"},
        {"Ctrl+O", XK_o, ControlMask, "overviewToggled"},
        {"Alt+V", XK_v, Mod1Mask, "showVersion"},
        {"Alt+C", XK_c, Mod1Mask, "showChanges"},
        {"Space", XK_space, 0, "toggleScanMode"},
        {"BackSpace", XK_BackSpace, 0, "deleteSelectedMask"},
        {"Up", XK_Up, 0, "thresholdUp"},
        {"Right", XK_Right, 0, "thresholdUp"},
        {"Down", XK_Down, 0, "thresholdDown"},
        {"Left", XK_Left, 0, "thresholdDown"},
        {"KP_Subtract", XK_KP_Subtract, 0, "previousCamera"},
        {"KP_Add", XK_KP_Add, 0, "nextCamera"},
        {"F1", XK_F1, 0, "cameraToggleActivated 1"},
        {"F7", XK_F7, 0, "cameraToggleActivated 7"},
        {"F12", XK_F12, 0, "cameraToggleActivated 12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        log.clear();
        TapKey(c.key, c.modifiers);
        EXPECT_TRUE(waitFor(c.call)) << calls();
        PumpPending();
        EXPECT_EQ(calls(), c.call);
    }
}

TEST_F(MainWindowViewTest, TheCameraMenuIsNeverShownYetItsKeysWork) {
    show();
    Widget cascade = widget("menuBar.camCascade");
    ASSERT_NE(cascade, nullptr);
    EXPECT_TRUE(XtIsManaged(cascade));
    EXPECT_FALSE(IsWidgetViewable(cascade));
    EXPECT_TRUE(IsWidgetViewable(widget("menuBar.helpCascade")));
    for (int number = 1; number <= 12; ++number) {
        const std::string path = "*camPulldown.cam" + std::to_string(number) + "Btn";
        SCOPED_TRACE(path);
        Widget button = widget(path.c_str());
        ASSERT_NE(button, nullptr);
        XtPointer camera = nullptr;
        XtVaGetValues(button, XmNuserData, &camera, nullptr);
        EXPECT_EQ(reinterpret_cast<intptr_t>(camera), number);
    }
    TapKey(XK_F3);
    EXPECT_TRUE(waitFor("cameraToggleActivated 3")) << calls();
}

TEST_F(MainWindowViewTest, TextFieldsTakeLeftRightBackSpaceAndSpaceWhileTheyHaveTheFocus) {
    show();
    struct Case {
        const char* label;
        Widget field;
    };
    const Case cases[] = {
        {"threshold", XtNameToWidget(view.mainForm(), "*threshScaleText.text")},
        {"preset 1", XtNameToWidget(view.mainForm(), "*preset1TextField")},
        {"preset 2", XtNameToWidget(view.mainForm(), "*preset2TextField")},
    };
    // The threshold field is editable only while the control is sensitive.
    view.setThresholdSensitive(true);
    view.setPresetsSensitive(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BwTextFieldSetString(c.field, "ab");
        XmProcessTraversal(c.field, XmTRAVERSE_CURRENT);
        ASSERT_TRUE(waitFor("disableLeftRightKeys")) << calls();
        log.clear();
        // "ab": Left twice puts the cursor at the front, a blank goes in there, Right steps over
        // the "a" and BackSpace takes that out.
        TapKey(XK_End);
        TapKey(XK_Left);
        TapKey(XK_Left);
        TapKey(XK_space);
        ASSERT_TRUE(PumpUntil([&] { return BwTextFieldGetString(c.field) == BtStr(" ab"); }))
            << BwTextFieldGetString(c.field).cStr();
        TapKey(XK_Right);
        TapKey(XK_BackSpace);
        ASSERT_TRUE(PumpUntil([&] { return BwTextFieldGetString(c.field) == BtStr(" b"); }))
            << BwTextFieldGetString(c.field).cStr();
        PumpPending();
        EXPECT_EQ(calls(), "");
        // Up and Down stay hot keys.
        TapKey(XK_Up);
        EXPECT_TRUE(waitFor("thresholdUp")) << calls();

        // Once the focus has left, the keys act again.
        ASSERT_TRUE(XmProcessTraversal(XtNameToWidget(view.mainForm(), "*hostBtn"), XmTRAVERSE_CURRENT));
        ASSERT_TRUE(waitFor("enableLeftRightKeys")) << calls();
        log.clear();
        TapKey(XK_Left);
        EXPECT_TRUE(waitFor("thresholdDown")) << calls();
        TapKey(XK_Right);
        EXPECT_TRUE(waitFor("thresholdUp")) << calls();
        TapKey(XK_BackSpace);
        EXPECT_TRUE(waitFor("deleteSelectedMask")) << calls();
        TapKey(XK_space);
        EXPECT_TRUE(waitFor("toggleScanMode")) << calls();
        EXPECT_EQ(BwTextFieldGetString(c.field), BtStr(" b"));
        log.clear();
    }
}

}  // namespace
}  // namespace mainviewtest
