// Tests of the widgets attached to short-cut functions, driven by real key presses: bound keys,
// their texts, blocking while a text field has the focus, and performing functions.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/ScratchDir.h"
#include "tests/support/XtTestApp.h"
#include "toolkit/BtLog.h"
#include "widgets/BwShortCutBlocking.h"
#include "widgets/BwShortCutRegistry.h"
#include "widgets/BwShortCutWidgets.h"
#include "widgets/BwXmStr.h"

namespace {

// One count shared by all functions that register countListen. It tells how many calls were made
// in total, not for which function.
int listened = 0;
void countListen() { ++listened; }

// Tests create their widgets under the form or the separate menu and attach them to functions.
// Those that type keys then realize and focus the shell and pump events until a counter shows that
// the presses have arrived.
class BwShortCutWidgetsTest : public XtTest {
protected:
    void SetUp() override {
        // The base class has to run first because shell() is used below.
        XtTest::SetUp();
        reset();
        XtVaSetValues(shell(), XmNwidth, 400, XmNheight, 80, nullptr);
        form = XtVaCreateManagedWidget("form", xmFormWidgetClass, shell(), nullptr);
    }

    void TearDown() override {
        if (menuShell != nullptr) {
            // This shell was created by item() on its own and is not a child of the test shell, so
            // it is destroyed here while the display is still open.
            XtDestroyWidget(menuShell);
        }
        XtTest::TearDown();
        // Destroying a widget takes it out of the registry, so the registry is replaced after the
        // widgets have been torn down.
        reset();
    }

    static void reset() {
        BwShortCuts() = BwShortCutRegistry();
        BwShortCutBlocking() = BwShortCutBlockSwitches();
        listened = 0;
    }

    // A push button in a row along the form's top, counting its activations.
    Widget button(const char* name, int* activations) {
        // The first button hangs on the form's left edge; later ones attach to the button before
        // them through last.
        Widget w = XtVaCreateManagedWidget(name, xmPushButtonWidgetClass, form, XmNtopAttachment, XmATTACH_FORM,
                                           XmNleftAttachment, last != nullptr ? XmATTACH_WIDGET : XmATTACH_FORM,
                                           XmNleftWidget, last, nullptr);
        // The widget keeps the address, not the value, so the count must live as long as the
        // button can still be activated.
        XtAddCallback(w, XmNactivateCallback, count, activations);
        last = w;
        return w;
    }

    // An item of a pulldown menu: only menu items show an accelerator text. The menu hangs off a
    // shell of its own, so the keys typed into the test shell meet only the widgets under test.
    Widget item(const char* name) {
        // The menu is built with the first item and shared by the later ones. It is not popped up:
        // shownKey reads the text from the widget's resource.
        if (menu == nullptr) {
            menuShell = XtVaAppCreateShell("menuShell", "Rigvista", topLevelShellWidgetClass, display(), nullptr);
            Widget holder = XtVaCreateManagedWidget("holder", xmFormWidgetClass, menuShell, nullptr);
            menu = XmCreatePulldownMenu(holder, const_cast<char*>("menu"), nullptr, 0);
        }
        return XtVaCreateManagedWidget(name, xmPushButtonWidgetClass, menu, nullptr);
    }

    // Fields form a row of their own, 40 pixels from the top and so below the buttons. kind
    // selects which short cuts are withdrawn while the field has the focus.
    Widget textField(const char* name, int kind) {
        Widget w = XtVaCreateManagedWidget(name, xmTextFieldWidgetClass, form, XmNtopAttachment, XmATTACH_FORM,
                                           XmNtopOffset, 40, XmNleftAttachment,
                                           lastField != nullptr ? XmATTACH_WIDGET : XmATTACH_FORM, XmNleftWidget,
                                           lastField, XmNcolumns, 6, nullptr);
        BwTrackTextFieldFocus(w, kind);
        XtAddCallback(w, XmNfocusCallback, count, &fieldFocusChanges);
        // Both gaining and losing the focus are counted, so traverseTo can wait in either
        // direction.
        XtAddCallback(w, XmNlosingFocusCallback, count, &fieldFocusChanges);
        lastField = w;
        return w;
    }

    // One callback serves push buttons, toggles and focus changes alike, since it uses nothing but
    // the int passed as client data.
    static void count(Widget, XtPointer clientData, XtPointer) { ++*static_cast<int*>(clientData); }

    // Motif returns a copy of the string, which is freed here. A missing text reads as "", the
    // form in which the tests see a withdrawn key.
    static std::string shownKey(Widget w) {
        XmString text = nullptr;
        XtVaGetValues(w, XmNacceleratorText, &text, nullptr);
        const std::string shown = text != nullptr ? BwXmStringToStr(text).cStr() : "";
        XmStringFree(text);
        return shown;
    }

    // The field returns an allocated string, so it is copied before XtFree releases it.
    static std::string fieldText(Widget field) {
        char* text = XmTextFieldGetString(field);
        const std::string copy = text;
        XtFree(text);
        return copy;
    }

    // Moves the keyboard focus, inside the focused shell, into or out of a text field and waits
    // until the field has been told.
    void traverseTo(Widget w) {
        // The shell's own focus events come first, so that they do not move the focus again later.
        PumpPending();
        // Taken before the traversal, because the focus callbacks may already run inside
        // XmProcessTraversal.
        const int before = fieldFocusChanges;
        ASSERT_TRUE(XmProcessTraversal(w, XmTRAVERSE_CURRENT));
        // The count rises only when a field made by textField gains or loses the focus, so the
        // target or the widget left behind has to be one. A failed ASSERT leaves this helper but
        // not the calling test.
        ASSERT_TRUE(PumpUntil([&] { return fieldFocusChanges > before; }));
    }

    Widget form = nullptr;
    Widget menuShell = nullptr;
    Widget menu = nullptr;
    int fieldFocusChanges = 0;
    // last and lastField keep the two rows apart; null means that the row is still empty.
    Widget last = nullptr;
    Widget lastField = nullptr;
};

TEST_F(BwShortCutWidgetsTest, ABoundKeyActivatesTheButtonAndTheMenuItemShowsIt) {
    int saves = 0;
    BwDefineShortCut("Save", XK_F5, 0);
    Widget saveButton = button("saveBtn", &saves);
    Widget saveItem = item("saveItem");
    // The flag asks for the key to be bound to the widget. The menu item gets false: it shows the
    // text but does not react to the key itself.
    BwAddShortCutWidget("Save", saveButton, true);
    BwAddShortCutWidget("Save", saveItem, false);
    // Attaching the same widget a second time adds nothing, so the list stays at two.
    BwAddShortCutWidget("Save", saveButton, true);
    EXPECT_EQ(BwShortCuts().lookup("Save")->widgets.size, 2);
    EXPECT_EQ(shownKey(saveItem), "F5");
    realize();
    focus(shell());
    TapKey(XK_F5);
    ASSERT_TRUE(PumpUntil([&] { return saves == 1; }));

    // A changed key reaches the widgets with the next apply.
    BwSetShortCutKey("Save", XK_S, kBwControlModifier);
    // The registry already holds Ctrl+S, but the widget keeps its old text until the apply.
    EXPECT_EQ(shownKey(saveItem), "F5");
    BwApplyShortCuts();
    EXPECT_EQ(shownKey(saveItem), "Ctrl+S");
    TapKey(XK_F5);
    // The key is stored as XK_S without Shift, and pressing the plain s key with Ctrl triggers it.
    TapKey(XK_s, ControlMask);
    ASSERT_TRUE(PumpUntil([&] { return saves == 2; }));
}

TEST_F(BwShortCutWidgetsTest, BlockingPlainKeysWithdrawsThemButLeavesControlKeys) {
    int plain = 0;
    int control = 0;
    BwDefineShortCut("Plain", XK_F5, 0);
    BwDefineShortCut("Control", XK_F5, kBwControlModifier);
    BwAddShortCutWidget("Plain", button("plainBtn", &plain), true);
    BwAddShortCutWidget("Control", button("controlBtn", &control), true);
    Widget plainItem = item("plainItem");
    Widget controlItem = item("controlItem");
    BwAddShortCutWidget("Plain", plainItem, false);
    BwAddShortCutWidget("Control", controlItem, false);
    realize();
    focus(shell());
    BwBlockPlainShortCuts(true);
    // Setting a switch changes no widget by itself; the apply takes the keys off the widgets.
    BwApplyShortCuts();
    EXPECT_EQ(shownKey(plainItem), "");
    EXPECT_EQ(shownKey(controlItem), "Ctrl+F5");
    // The blocked key is typed first. Once Ctrl+F5 has arrived, the F5 before it has been handled
    // too, so a count of 0 for Plain means that it was ignored and not merely late.
    TapKey(XK_F5);
    TapKey(XK_F5, ControlMask);
    ASSERT_TRUE(PumpUntil([&] { return control == 1; }));
    EXPECT_EQ(plain, 0);
}

TEST_F(BwShortCutWidgetsTest, AFocusedTextFieldGetsThePlainKeysTypedIntoIt) {
    int quits = 0;
    int saves = 0;
    BwDefineShortCut("Quit", XK_Q, 0);
    BwDefineShortCut("Save", XK_S, kBwControlModifier);
    BwAddShortCutWidget("Quit", button("quitBtn", &quits), true);
    Widget saveButton = button("saveBtn", &saves);
    BwAddShortCutWidget("Save", saveButton, true);
    Widget quitItem = item("quitItem");
    BwAddShortCutWidget("Quit", quitItem, false);
    Widget field = textField("nameText", kBwFreeTextField);
    realize();
    focus(shell());

    // No apply is called here: the focus tracking sets the switches and updates the widgets
    // itself.
    traverseTo(field);
    EXPECT_EQ(shownKey(quitItem), "");
    TapKey(XK_q);
    // Ctrl+S stays bound while the field has the focus, and as the later press it also shows that
    // the q has been dealt with.
    TapKey(XK_s, ControlMask);
    ASSERT_TRUE(PumpUntil([&] { return saves == 1; }));
    EXPECT_EQ(quits, 0);
    EXPECT_EQ(fieldText(field), "q");

    // Leaving the field gives the key back.
    traverseTo(saveButton);
    EXPECT_EQ(shownKey(quitItem), "Q");
    // The same key now reaches the button, and the field keeps its single "q" from before.
    TapKey(XK_q);
    ASSERT_TRUE(PumpUntil([&] { return quits == 1; }));
    EXPECT_EQ(fieldText(field), "q");
}

// Unlike a free text field, a number field leaves letters to the short cuts: X still works while 5
// goes into the field.
TEST_F(BwShortCutWidgetsTest, NumberFieldsWithholdTheirCharactersOnly) {
    int fives = 0;
    int letters = 0;
    int colons = 0;
    BwDefineShortCut("Five", XK_5, 0);
    BwDefineShortCut("Letter", XK_X, 0);
    BwDefineShortCut("Colon", XK_colon, kBwShiftModifier);
    BwAddShortCutWidget("Five", button("fiveBtn", &fives), true);
    BwAddShortCutWidget("Letter", button("letterBtn", &letters), true);
    BwAddShortCutWidget("Colon", button("colonBtn", &colons), true);
    Widget integer = textField("countText", kBwIntTextField);
    Widget timecode = textField("timecodeText", kBwTimecodeTextField);
    realize();
    focus(shell());

    traverseTo(integer);
    TapKey(XK_5);
    // A letter comes last in both rounds. Its short cut is not withheld, so its count shows that
    // the presses before it have been processed.
    TapKey(XK_x);
    ASSERT_TRUE(PumpUntil([&] { return letters == 1; }));
    EXPECT_EQ(fives, 0);
    // Just "5": the x was used up by its short cut and did not reach the field.
    EXPECT_EQ(fieldText(integer), "5");

    traverseTo(timecode);
    TapKey(XK_5);
    // Shift with the semicolon key types a colon, the very press bound to Colon. The timecode
    // field withholds it, so the field ends up with "5:".
    TapKey(XK_semicolon, ShiftMask);
    TapKey(XK_x);
    ASSERT_TRUE(PumpUntil([&] { return letters == 2; }));
    EXPECT_EQ(fives, 0);
    EXPECT_EQ(colons, 0);
    EXPECT_EQ(fieldText(timecode), "5:");
}

// The field disappears while it still has the focus. The blocks it caused must be lifted all the
// same, or plain keys would stay dead with no field left to leave.
TEST_F(BwShortCutWidgetsTest, DestroyingTheFocusedFieldLiftsTheBlocks) {
    ScratchDir logDir;
    const BtStr savedLog = BtLogPath();
    BtSetLogPath((logDir / "run.log").c_str());
    BwSetShortCutDebug(true);
    int quits = 0;
    BwDefineShortCut("Quit", XK_Q, 0);
    BwAddShortCutWidget("Quit", button("quitBtn", &quits), true);
    Widget quitItem = item("quitItem");
    BwAddShortCutWidget("Quit", quitItem, false);
    Widget field = textField("nameText", kBwFreeTextField);
    realize();
    focus(shell());
    traverseTo(field);
    // Checks that the block is really in place, so that its absence further down means something.
    EXPECT_TRUE(BwShortCutBlocking().plain);
    EXPECT_EQ(shownKey(quitItem), "");
    XtDestroyWidget(field);
    PumpPending();
    EXPECT_FALSE(BwShortCutBlocking().plain);
    EXPECT_FALSE(BwShortCutBlocking().shift);
    // The text is back without an explicit apply, so the destruction updates the widgets as well
    // as the switches.
    EXPECT_EQ(shownKey(quitItem), "Q");
    TapKey(XK_q);
    ASSERT_TRUE(PumpUntil([&] { return quits == 1; }));

    BwSetShortCutDebug(false);
    BtSetLogPath(savedLog);
    const std::string log = ReadFileText(logDir / "run.log");
    // The log names a widget by its path from the shell down, with "->" between the names.
    EXPECT_NE(log.find("short cuts: testShell->form->nameText obtained focus, disabling subset of shortcuts.\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("short cuts: testShell->form->nameText lost focus, restoring subset of shortcuts.\n"),
              std::string::npos)
        << log;
}

// Go has three widgets in a fixed order, and the first two cannot be used: one is insensitive, the
// other sits in a form that is not managed. Performing the function has to pass over both without
// calling their callbacks.
TEST_F(BwShortCutWidgetsTest, PerformingAFunctionUsesItsFirstUsableWidget) {
    int insensitive = 0;
    int hidden = 0;
    int usable = 0;
    BwAddShortCutFunction("Go");
    Widget off = button("offBtn", &insensitive);
    XtSetSensitive(off, False);
    Widget hiddenForm = XtVaCreateWidget("hiddenForm", xmFormWidgetClass, form, nullptr);
    // The button itself is managed; it is the unmanaged parent that makes it unusable.
    Widget inHidden = XtVaCreateManagedWidget("hiddenBtn", xmPushButtonWidgetClass, hiddenForm, nullptr);
    XtAddCallback(inHidden, XmNactivateCallback, count, &hidden);
    Widget on = button("onBtn", &usable);
    BwAddShortCutWidget("Go", off, false);
    BwAddShortCutWidget("Go", inHidden, false);
    BwAddShortCutWidget("Go", on, false);

    // A second shell, to show how the shell argument narrows the search.
    Widget other = XtVaAppCreateShell("otherShell", "Rigvista", topLevelShellWidgetClass, display(), nullptr);
    Widget toggle = XtVaCreateManagedWidget("flipToggle", xmToggleButtonWidgetClass, other, nullptr);
    int flips = 0;
    XtAddCallback(toggle, XmNvalueChangedCallback, count, &flips);
    BwAddShortCutFunction("Flip");
    BwAddShortCutWidget("Flip", toggle, false);

    EXPECT_TRUE(BwActivateShortCut("Go", nullptr));
    // Checked without pumping events, so the activation has to be complete when the call returns.
    EXPECT_EQ(usable, 1);
    EXPECT_EQ(insensitive + hidden, 0);
    EXPECT_TRUE(BwActivateShortCut("Go", shell()));
    EXPECT_EQ(usable, 2);
    // The only widget of Flip is in the other shell, so asking for the test shell finds nothing to
    // perform.
    EXPECT_FALSE(BwActivateShortCut("Flip", shell()));
    EXPECT_TRUE(BwActivateShortCut("Flip", other));
    // For a toggle the state has to change along with the callback, as with a click by the user.
    EXPECT_TRUE(XmToggleButtonGetState(toggle));
    EXPECT_EQ(flips, 1);
    EXPECT_FALSE(BwActivateShortCut("Nothing", nullptr));
    // The fixture does not know this shell, so the test destroys it itself.
    XtDestroyWidget(other);
}

// One widget may serve several functions. The name comes from the first function it was attached
// to, the text from the one that has a key: First has none, so Second supplies "Shift+F6".
TEST_F(BwShortCutWidgetsTest, WidgetsKnowTheirFunctionsUntilTheyAreDestroyed) {
    BwAddShortCutFunction("First");
    BwDefineShortCut("Second", XK_F6, kBwShiftModifier);
    Widget w = item("bothItem");
    BwAddShortCutWidget("First", w, false);
    BwAddShortCutWidget("Second", w, false);
    BtStr name;
    BtStr text;
    ASSERT_TRUE(BwShortCutNameOfWidget(w, name));
    EXPECT_EQ(std::string(name.cStr()), "First");
    ASSERT_TRUE(BwShortCutTextOfWidget(w, text));
    EXPECT_EQ(std::string(text.cStr()), "Shift+F6");
    EXPECT_EQ(shownKey(w), "Shift+F6");

    XtDestroyWidget(w);
    PumpPending();
    // Destruction removes the widget from both functions, and from the flags as well as the
    // widgets, so the parallel lists keep the same length.
    EXPECT_EQ(BwShortCuts().lookup("First")->widgets.size, 0);
    EXPECT_EQ(BwShortCuts().lookup("Second")->bindAccelerator.size, 0);
    Widget stranger = item("strangerItem");
    EXPECT_FALSE(BwShortCutNameOfWidget(stranger, name));
    EXPECT_FALSE(BwShortCutTextOfWidget(stranger, text));
}

// Separates changing the switches from applying them: texts change just for the functions that an
// apply covers, whatever the switches say about the others.
TEST_F(BwShortCutWidgetsTest, AppliesReachOnlyTheFunctionsTheyName) {
    BwDefineShortCut("Plain", XK_F7, 0);
    BwDefineShortCut("Control", XK_F8, kBwControlModifier);
    Widget plain = item("plainItem");
    Widget control = item("controlItem");
    BwAddShortCutWidget("Plain", plain, false);
    BwAddShortCutWidget("Control", control, false);

    BwBlockPlainShortCuts(true);
    // The second flag is the one for Ctrl.
    BwBlockModifierShortCuts(false, true, false);
    // Covers functions whose key has no modifier. Control is blocked by now too, but keeps its
    // text until it is applied itself.
    BwApplyPlainShortCuts();
    EXPECT_EQ(shownKey(plain), "");
    EXPECT_EQ(shownKey(control), "Ctrl+F8");
    BtDArray<int> positions;
    // Positions are registry indexes in order of registration: Plain is 0 and Control is 1.
    positions.append(1);
    BwApplyShortCutsAt(positions);
    EXPECT_EQ(shownKey(control), "");

    BwShortCutBlocking() = BwShortCutBlockSwitches();
    // Keys are withdrawn by this call, yet suspendAll is off again afterwards. Applying position 1
    // therefore brings Ctrl+F8 back, while Plain stays empty until the apply for all functions.
    BwSuspendShortCuts();
    EXPECT_FALSE(BwShortCutBlocking().suspendAll);
    BwApplyShortCutsAt(positions);
    EXPECT_EQ(shownKey(plain), "");
    EXPECT_EQ(shownKey(control), "Ctrl+F8");
    BwApplyShortCuts();
    EXPECT_EQ(shownKey(plain), "F7");
}

TEST_F(BwShortCutWidgetsTest, SettingAndResettingKeysAppliesThemAndTellsTheListeners) {
    BwDefineShortCut("Plain", XK_F7, 0);
    BwDefineShortCut("Control", XK_F8, kBwControlModifier);
    Widget plain = item("plainItem");
    BwAddShortCutWidget("Plain", plain, false);
    BwAddShortCutListener("Plain", countListen);
    BwAddShortCutListener("Control", countListen);

    BtDArray<BwWidgetShortCut> records;
    BwGetShortCuts(records);
    // Editing the copy changes nothing in the registry until BwSetShortCuts. Index 0 is Plain,
    // which was registered first.
    records[0].keysym = XK_F9;
    records[0].modifiers = kBwAltModifier;
    BwWidgetShortCut unknown;
    unknown.function = "Unknown";
    // A record with an unknown name is passed over, and the known ones still take effect.
    records.append(unknown);
    BwSetShortCuts(records);
    EXPECT_EQ(shownKey(plain), "Alt+F9");
    // Control's record came back unchanged, so its listener is not called; the single call is for
    // Plain.
    EXPECT_EQ(listened, 1);

    BwResetShortCutsToDefaults();
    EXPECT_EQ(shownKey(plain), "F7");
    // The reset calls both listeners, even that of Control, whose key was already the default: 1 +
    // 2 = 3.
    EXPECT_EQ(listened, 3);
}

}  // namespace
