// Tests of hot keys on real buttons, fired by XTest key presses with the lock keys on and off.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/XtTestApp.h"
#include "widgets/BwAccelerator.h"

namespace {

// What the buttons of a test were told, in order.
struct Seen {
    std::vector<std::string> names;
};

// The callback serves push buttons and toggles alike. Only a value-changed reason guarantees that
// the call data is the larger toggle structure, so the cast that reads its set field waits for
// that check. Push buttons leave their bare name.
void onActivate(Widget button, XtPointer clientData, XtPointer callData) {
    const XmAnyCallbackStruct* data = static_cast<XmAnyCallbackStruct*>(callData);
    std::string name = XtName(button);
    if (data != nullptr && data->reason == XmCR_VALUE_CHANGED)
        name += static_cast<XmToggleButtonCallbackStruct*>(callData)->set ? " on" : " off";
    static_cast<Seen*>(clientData)->names.push_back(name);
}

// Each test starts with a form holding a drawing area for the focus and a marker button on F12.
// Tests add their own buttons, call show() and then tap keys, so F12 is not free for them.
class BwAcceleratorTest : public XtTest {
protected:
    void SetUp() override {
        XtTest::SetUp();
        form = XmCreateForm(shell(), const_cast<char*>("form"), nullptr, 0);
        XtManageChild(form);
        // An empty drawing area has no content to take its size from, so it is given one. It holds
        // the focus in place of a button, and a key can then reach a button only through its
        // accelerator.
        Arg args[2];
        XtSetArg(args[0], XmNwidth, 100);
        XtSetArg(args[1], XmNheight, 40);
        area = XmCreateDrawingArea(form, const_cast<char*>("area"), args, 2);
        XtManageChild(area);
        marker = button("markerBtn");
        // The marker is bound before any button of a test, so the main shell has an accelerator
        // record from the start. Some return values below depend on that.
        _addAccelerator(marker, "<Key>F12");
    }

    Widget button(const char* name) {
        Widget b = XmCreatePushButton(form, const_cast<char*>(name), nullptr, 0);
        XtManageChild(b);
        XtAddCallback(b, XmNactivateCallback, onActivate, &seen);
        return b;
    }

    // Buttons "firstBtn" and "secondBtn" bound to the key in that order, shown.
    std::pair<Widget, Widget> twoButtonsOn(const char* key) {
        // Both buttons are created before either is bound. What counts for the key is the order of
        // the two bindings.
        Widget first = button("firstBtn");
        Widget second = button("secondBtn");
        _addAccelerator(first, key);
        _addAccelerator(second, key);
        show();
        return {first, second};
    }

    // Shows the window with the keyboard focus on the drawing area inside it.
    void show() {
        // The window must exist before it can take the keyboard focus.
        realize();
        focus(area);
    }

    // Taps the key, then the marker key, and waits until the marker has fired: by then the key
    // has had its effect. Returns what fired before the marker.
    std::vector<std::string> tap(KeySym keysym, unsigned int modifiers = 0) {
        // An old marker entry would end the wait below at once, so the list is emptied first. A
        // tap that fires okBtn leaves {okBtn, markerBtn}, and the caller gets {okBtn}.
        seen.names.clear();
        TapKey(keysym, modifiers);
        TapKey(XK_F12);
        // The emptiness test comes first because back() on an empty vector is undefined.
        EXPECT_TRUE(PumpUntil([&] { return !seen.names.empty() && seen.names.back() == "markerBtn"; }));
        std::vector<std::string> before = seen.names;
        // If the wait ran out, the list may still be empty, and pop_back() must not be called on
        // it. The failed expectation has been recorded by then.
        if (!before.empty())
            before.pop_back();
        return before;
    }

    std::string acceleratorOf(Widget widget) {
        char* text = nullptr;
        XtVaGetValues(widget, XmNaccelerator, &text, nullptr);
        // Motif may answer an empty accelerator with a null string.
        return text != nullptr ? text : "";
    }

    Widget form = nullptr;
    Widget area = nullptr;
    Widget marker = nullptr;
    Seen seen;
};

using Names = std::vector<std::string>;

} // namespace

TEST_F(BwAcceleratorTest, AHotKeyFiresWhateverLockKeysAreOn) {
    Widget ok = button("okBtn");
    _addAccelerator(ok, "<Key>Return");
    Widget apply = button("applyBtn");
    _addAccelerator(apply, "Ctrl<Key>a");
    show();
    const struct {
        const char* label;
        bool numLock;
        bool capsLock;
    } cases[] = {{"no locks", false, false}, {"Num Lock", true, false}, {"Caps Lock", false, true},
                 {"both", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // If the lock keys cannot be set, the taps below would prove nothing about them, so the
        // test ends here.
        ASSERT_TRUE(SetLocks(c.numLock, c.capsLock));
        EXPECT_EQ(tap(XK_Return), Names{"okBtn"});
        EXPECT_EQ(tap(XK_a, ControlMask), Names{"applyBtn"});
        // The lock keys are ignored but the other modifiers are not: a bare "a" does not match
        // Ctrl+a, and Shift+Return does not match Return.
        EXPECT_EQ(tap(XK_a), Names{});
        EXPECT_EQ(tap(XK_Return, ShiftMask), Names{});
    }
}

TEST_F(BwAcceleratorTest, OfTwoButtonsOnOneKeyOnlyTheFirstReacts) {
    Widget first = twoButtonsOn("<Key>F5").first;
    EXPECT_EQ(tap(XK_F5), Names{"firstBtn"});
    // An insensitive button does not fire but still holds the key, so the second button does not
    // step in for it.
    XtSetSensitive(first, False);
    EXPECT_EQ(tap(XK_F5), Names{});
    // The first button is made sensitive again so that its destruction is the only thing that can
    // hand the key to the second.
    XtSetSensitive(first, True);
    XtDestroyWidget(first);
    EXPECT_EQ(tap(XK_F5), Names{"secondBtn"});
}

TEST_F(BwAcceleratorTest, AReboundButtonKeepsItsPlaceBeforeAnotherOnTheSameKey) {
    Widget first = twoButtonsOn("<Key>F5").first;
    // The steps build on each other, so their order matters. On F6 the first button leaves F5 to
    // the second. Back on F5 it is again ahead of the second, although its binding is now the
    // newer one: its place dates from its first binding.
    const struct {
        const char* label;
        const char* key;
        const char* reactingToF5;
    } rebindings[] = {
        {"the same key again", "<Key>F5", "firstBtn"},
        {"another key", "<Key>F6", "secondBtn"},
        {"back to the first key", "<Key>F5", "firstBtn"},
    };
    for (const auto& r : rebindings) {
        SCOPED_TRACE(r.label);
        _addAccelerator(first, r.key);
        EXPECT_EQ(tap(XK_F5), Names{r.reactingToF5});
    }
}

TEST_F(BwAcceleratorTest, BindingAgainMovesTheGrabAndRemovingDropsIt) {
    Widget camera = button("cameraBtn");
    _addAccelerator(camera, "<Key>F6");
    show();
    EXPECT_EQ(tap(XK_F6), Names{"cameraBtn"});
    // A button holds one key at a time, so binding F7 also has to give up F6.
    _addAccelerator(camera, "<Key>F7");
    EXPECT_EQ(tap(XK_F6), Names{});
    EXPECT_EQ(tap(XK_F7), Names{"cameraBtn"});
    BwRemoveAccelerator(camera);
    EXPECT_EQ(tap(XK_F7), Names{});
    EXPECT_EQ(acceleratorOf(camera), "");
}

TEST_F(BwAcceleratorTest, RemovingTheKeyOfAnUnboundButtonOnlyClearsItsResource) {
    Widget bound = button("boundBtn");
    _addAccelerator(bound, "<Key>F8");
    Widget unbound = button("unboundBtn");
    _addAccelerator(unbound, "");
    // The result 1 tells that the button's shell has a record, not that this button was bound.
    EXPECT_EQ(_removeAccelerator(unbound), 1);
    show();
    // The other button's key must survive the removal made for its unbound neighbour.
    EXPECT_EQ(tap(XK_F8), Names{"boundBtn"});
    EXPECT_EQ(acceleratorOf(unbound), "");
}

TEST_F(BwAcceleratorTest, AHotKeyTogglesAToggleAndReportsTheNewState) {
    Widget toggle = XmCreateToggleButton(form, const_cast<char*>("overviewToggle"), nullptr, 0);
    XtManageChild(toggle);
    // A toggle reports through the value-changed callback, not the activate callback that button()
    // registers, so it is connected here by hand.
    XtAddCallback(toggle, XmNvalueChangedCallback, onActivate, &seen);
    _addAccelerator(toggle, "Ctrl<Key>o");
    show();
    // The toggle starts off, so the first press turns it on and the second off. The state is also
    // read from the widget itself, which shows that the key changed the toggle and did not merely
    // call its callback.
    EXPECT_EQ(tap(XK_o, ControlMask), Names{"overviewToggle on"});
    EXPECT_TRUE(XmToggleButtonGetState(toggle));
    EXPECT_EQ(tap(XK_o, ControlMask), Names{"overviewToggle off"});
    EXPECT_FALSE(XmToggleButtonGetState(toggle));
}

TEST_F(BwAcceleratorTest, MenuBarItemsUseMotifsAcceleratorResource) {
    Widget bar = XmCreateMenuBar(form, const_cast<char*>("menuBar"), nullptr, 0);
    XtManageChild(bar);
    Widget pulldown = XmCreatePulldownMenu(bar, const_cast<char*>("filePulldown"), nullptr, 0);
    Widget item = XmCreatePushButtonGadget(pulldown, const_cast<char*>("exitItem"), nullptr, 0);
    XtManageChild(item);
    Widget cascade = XmCreateCascadeButton(bar, const_cast<char*>("fileCascade"), nullptr, 0);
    // This link is what attaches the pulldown to the menu bar's cascade button.
    XtVaSetValues(cascade, XmNsubMenuId, pulldown, nullptr);
    XtManageChild(cascade);
    // The window is never shown in this test: only the accelerator resource is examined, and no
    // key is tapped. The same key on a button outside the menu bar must leave that button's
    // resource empty.
    _addAccelerator(item, "Ctrl<Key>e");
    EXPECT_EQ(acceleratorOf(item), "Ctrl<Key>e");
    Widget plain = button("plainBtn");
    _addAccelerator(plain, "Ctrl<Key>e");
    EXPECT_EQ(acceleratorOf(plain), "");
}

TEST_F(BwAcceleratorTest, KeysTypedWhileTheProgramIsBusyEachFireTheirMenuItem) {
    Widget bar = XmCreateMenuBar(form, const_cast<char*>("menuBar"), nullptr, 0);
    XtManageChild(bar);
    Widget pulldown = XmCreatePulldownMenu(bar, const_cast<char*>("keysPulldown"), nullptr, 0);
    Widget cascade = XmCreateCascadeButton(bar, const_cast<char*>("keysCascade"), nullptr, 0);
    XtVaSetValues(cascade, XmNsubMenuId, pulldown, nullptr);
    XtManageChild(cascade);
    const struct {
        const char* name;
        const char* key;
    } items[] = {{"spaceItem", "<Key>space"}, {"f2Item", "<Key>F2"}, {"upItem", "<Key>Up"}};
    for (const auto& item : items) {
        Widget button = XmCreatePushButton(pulldown, const_cast<char*>(item.name), nullptr, 0);
        XtManageChild(button);
        XtAddCallback(button, XmNactivateCallback, onActivate, &seen);
        _addAccelerator(button, item.key);
    }
    show();
    // Motif takes a key press that carries the serial number and time of the one before it for
    // that same event seen again.
    TapKeysAtOnce({XK_space, XK_F2, XK_Up});
    // The marker is not used here, since the three keys have to arrive together. The wait is for
    // three entries, and the count is printed if some are missing.
    EXPECT_TRUE(PumpUntil([&] { return seen.names.size() >= 3; })) << seen.names.size();
    EXPECT_EQ(seen.names, (Names{"spaceItem", "f2Item", "upItem"}));
}

TEST_F(BwAcceleratorTest, ButtonsWithoutAVendorShellOrNoButtonAtAllAreLeftAlone) {
    EXPECT_EQ(topManager(nullptr), nullptr);
    EXPECT_EQ(BwTopManager(nullptr), nullptr);
    _addAccelerator(nullptr, "<Key>F9");
    // A null button gives 0, the same answer as for a shell without a record.
    EXPECT_EQ(_removeAccelerator(nullptr), 0);
    Widget unbound = button("someBtn");
    EXPECT_EQ(topManager(unbound), shell());
    EXPECT_EQ(_removeAccelerator(unbound), 1) << "the shell has a record: the marker's";
    // A second shell is needed because the marker has already given the main one its record.
    // Nothing is ever bound in this shell.
    Widget other = XtVaAppCreateShell("otherShell", "Rigvista", topLevelShellWidgetClass, display(), nullptr);
    Widget lonely = XmCreatePushButton(other, const_cast<char*>("lonelyBtn"), nullptr, 0);
    EXPECT_EQ(_removeAccelerator(lonely), 0) << "a shell without a record";
    XtDestroyWidget(other);
}

TEST_F(BwAcceleratorTest, AShellThatGoesAwayTakesItsRecordWithIt) {
    Widget other = XtVaAppCreateShell("otherShell", "Rigvista", topLevelShellWidgetClass, display(), nullptr);
    Widget otherButton = XmCreatePushButton(other, const_cast<char*>("otherBtn"), nullptr, 0);
    XtManageChild(otherButton);
    _addAccelerator(otherButton, "<Key>F5");
    // Only the shell is destroyed by name; its button goes with it as a child. Pending events are
    // then worked off before the main shell is used.
    XtDestroyWidget(other);
    PumpPending();
    Widget mine = button("mineBtn");
    // The key is the one the destroyed button had, so a leftover of the old binding would have a
    // chance to interfere.
    _addAccelerator(mine, "<Key>F5");
    show();
    EXPECT_EQ(tap(XK_F5), Names{"mineBtn"});
}

namespace {

// The test sets allow and reads back what the filter was asked. The starting -1 is not a possible
// modifier mask, so an untouched field can be told from "no modifiers".
struct FilterState {
    bool allow = true;
    int calls = 0;
    KeySym keysym = 0;
    int modifiers = -1;
};

// Judges the reset button only; every other accelerator may act.
bool filter(Widget button, KeySym keysym, int modifiers, int mask, void* userData) {
    // The marker's F12 passes through the same filter. If it were vetoed too, tap() would wait for
    // it in vain.
    if (std::string(XtName(button)) != "resetBtn")
        return true;
    FilterState* state = static_cast<FilterState*>(userData);
    ++state->calls;
    state->keysym = keysym;
    state->modifiers = modifiers;
    // The mask names the modifiers that count in a match: Shift, Control and Mod1. Lock bits are
    // outside it.
    EXPECT_EQ(mask, ShiftMask | ControlMask | Mod1Mask);
    return state->allow;
}

// The result 7 is what the test looks for in the dispatcher's own return value, as a sign that
// this filter answered for the event.
long swallowAll(void*, XEvent*) { return 7; }

} // namespace

TEST_F(BwAcceleratorTest, AFilterCanVetoAHotKey) {
    Widget reset = button("resetBtn");
    _addAccelerator(reset, "Ctrl<Key>r");
    show();
    FilterState state;
    BwSetAcceleratorFilter(filter, &state);
    EXPECT_EQ(tap(XK_r, ControlMask), Names{"resetBtn"});
    EXPECT_EQ(state.keysym, static_cast<KeySym>(XK_r));
    EXPECT_EQ(state.modifiers, ControlMask);
    state.allow = false;
    EXPECT_EQ(tap(XK_r, ControlMask), Names{});

    // This press is built by hand and passed in directly, without the X server, so display,
    // window, key code and state must be filled in for the lookup to work.
    XEvent press = {};
    press.xkey.type = KeyPress;
    press.xkey.display = display();
    press.xkey.window = XtWindow(shell());
    press.xkey.keycode = XKeysymToKeycode(display(), XK_r);
    // The Num Lock bit is added on purpose: the press must still be recognised as Ctrl+r.
    press.xkey.state = ControlMask | ModifierMaskOf(XK_Num_Lock);
    // The last answer set in the state was a veto, and it still holds here.
    EXPECT_EQ(keyEventIsBlocked(nullptr, &press), 1);
    EXPECT_EQ(BwDispatchEvent(&press), 1);
    state.allow = true;
    EXPECT_EQ(keyEventIsBlocked(nullptr, &press), 0);
    press.xkey.type = KeyRelease;
    EXPECT_EQ(keyEventIsBlocked(nullptr, &press), 0);
    // The filter holds the address of a local variable, so it has to be taken out before the test
    // returns. Without a filter no press is blocked.
    BwSetAcceleratorFilter(nullptr, nullptr);
    press.xkey.type = KeyPress;
    EXPECT_EQ(keyEventIsBlocked(nullptr, &press), 0);
}

TEST_F(BwAcceleratorTest, APreDispatchFilterIsRemovedOnlyByItsOwnPair) {
    int data = 0;
    XEvent event = {};
    event.type = ClientMessage;
    event.xclient.display = display();
    event.xclient.window = TestApp().wakeWindow;
    BwSetPreDispatchFilter(swallowAll, &data);
    // The function matches but the data does not, so the filter stays and still answers 7 below.
    BwRemovePreDispatchFilter(swallowAll, nullptr);
    EXPECT_EQ(BwDispatchEvent(&event), 7);
    // Both parts of the pair match now. This also drops the pointer to the local data before it
    // goes out of scope.
    BwRemovePreDispatchFilter(swallowAll, &data);
    // The value now comes from ordinary dispatching, so all that is required is that it is no
    // longer the filter's 7.
    EXPECT_NE(BwDispatchEvent(&event), 7);
}
