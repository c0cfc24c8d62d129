// Tests of auto-repeating buttons held and released with XTest; they wait for the repeats they
// count, never for a time.
#include <gtest/gtest.h>

#include "tests/support/XtTestApp.h"
#include "widgets/BwAutoRepeat.h"

// X headers last (see widgets/BwX11.h).
#include <X11/extensions/XTest.h>

namespace {

// The two counts keep apart the activations the repeat timer makes and the ones that come from a
// real button event.
struct Activations {
    int synthetic = 0;
    int real = 0;
};

void countActivation(Widget, XtPointer clientData, XtPointer callData) {
    Activations* seen = static_cast<Activations*>(clientData);
    const XmAnyCallbackStruct* data = static_cast<XmAnyCallbackStruct*>(callData);
    // A callback without an event did not come from the X server, so it is counted as a repeat.
    if (data->event == nullptr)
        ++seen->synthetic;
    else
        ++seen->real;
}

class BwAutoRepeatTest : public XtTest {
protected:
    void SetUp() override {
        XtTest::SetUp();
        form = XmCreateForm(shell(), const_cast<char*>("repeatForm"), nullptr, 0);
        XtManageChild(form);
        button = XmCreatePushButton(form, const_cast<char*>("repeatBtn"), nullptr, 0);
        XtManageChild(button);
        XtAddCallback(button, XmNactivateCallback, countActivation, &seen);
    }

    void press() {
        Dimension width = 0, height = 0;
        XtVaGetValues(button, XmNwidth, &width, XmNheight, &height, nullptr);
        // XTest presses wherever the pointer happens to be, so it is first moved to the middle of
        // the button. The button must therefore be realized and have its size before press() is
        // called.
        MovePointer(button, width / 2, height / 2);
        XTestFakeButtonEvent(display(), 1, True, CurrentTime);
        // XSync waits until the server has carried out the press. The False keeps the resulting
        // events in the queue for the test to pump.
        XSync(display(), False);
    }

    void release() {
        XTestFakeButtonEvent(display(), 1, False, CurrentTime);
        XSync(display(), False);
    }

    Widget form = nullptr;
    Widget button = nullptr;
    Activations seen;
};

TEST_F(BwAutoRepeatTest, AQuickClickActivatesOnceAndTheTimerThenDoesNothing) {
    BwAutoRepeatState state;
    BwAutoRepeat(&state, button, 70);
    realize();
    press();
    release();
    ASSERT_TRUE(PumpUntil([&] { return seen.real == 1 && state.stopped; }));
    // The timer armed by the press still runs out; it must not repeat.
    EXPECT_TRUE(PumpUntil([&] { return state.event == nullptr; }));
    EXPECT_EQ(seen.synthetic, 0);
    // The count covers real activations and repeats together: one click and no repeats make 1.
    EXPECT_EQ(state.count, 1);
}

TEST_F(BwAutoRepeatTest, AHeldButtonRepeatsUntilItIsReleased) {
    BwAutoRepeatState state;
    BwAutoRepeat(&state, button, 70);
    realize();
    press();
    // The wait is for at least three, since further repeats may come before the condition is
    // checked.
    ASSERT_TRUE(PumpUntil([&] { return seen.synthetic >= 3; }));
    EXPECT_EQ(seen.real, 0);
    EXPECT_TRUE(state.repeating);
    release();
    ASSERT_TRUE(PumpUntil([&] { return seen.real == 1; }));
    EXPECT_TRUE(state.stopped);
    const int repeats = seen.synthetic;
    // The release itself activates the button once more, so three repeats, for example, give a
    // count of 4.
    EXPECT_EQ(state.count, repeats + 1);
    EXPECT_TRUE(PumpUntil([&] { return state.event == nullptr; }));
    EXPECT_EQ(seen.synthetic, repeats);
}

TEST_F(BwAutoRepeatTest, AButtonTurnedInsensitiveWhileHeldStopsAtTheNextTimer) {
    BwAutoRepeatState state;
    BwAutoRepeat(&state, button, 70);
    realize();
    press();
    ASSERT_TRUE(PumpUntil([&] { return seen.synthetic >= 1; }));
    XtSetSensitive(button, False);
    const int repeats = seen.synthetic;
    EXPECT_TRUE(PumpUntil([&] { return state.stopped && state.event == nullptr; }));
    EXPECT_LE(seen.synthetic, repeats + 1);
    // The pointer button is still down on the server. Without this release the next test would
    // start with it held.
    release();
    PumpPending();
}

TEST_F(BwAutoRepeatTest, DestroyingTheHeldButtonCancelsItsTimer) {
    BwAutoRepeatState state;
    BwAutoRepeat(&state, button, 70);
    realize();
    press();
    // A non-null event shows that the press has armed the timer, so the destruction really has
    // something to cancel.
    ASSERT_TRUE(PumpUntil([&] { return state.event != nullptr; }));
    XtDestroyWidget(button);
    PumpPending();
    // Both fields must be cleared, because the state outlives the widget here and must not refer
    // to it or to its timer any more.
    EXPECT_EQ(state.button, nullptr);
    EXPECT_EQ(state.event, nullptr);
    release();
    PumpPending();
}

TEST_F(BwAutoRepeatTest, AStateThatGoesFirstLeavesTheButtonWithoutItsHandlers) {
    {
        // The inner block ends the state's life before the button is used. A handler left on the
        // button would then work with an object that is gone, while the button itself must go on
        // activating as usual.
        BwAutoRepeatState state;
        BwAutoRepeat(&state, button, 70);
    }
    realize();
    press();
    release();
    EXPECT_TRUE(PumpUntil([&] { return seen.real == 1; }));
}

}  // namespace
