// Tests of event pumping and of the nested wait that modal dialogs run.
#include <ctime>
#include <functional>

#include <gtest/gtest.h>

#include "tests/support/XtTestApp.h"
#include "widgets/BwEvents.h"

namespace {

// Builds a small tree of form, dialog and button for the waits to hang on. The flag is what the
// tests wait for, and during() lets an action run inside a wait.
class BwEventsTest : public XtTest {
public:
    void SetUp() override {
        XtTest::SetUp();
        build();
        realize();
    }

    // A form holding a "dialog" form with an "okBtn"; any earlier tree is destroyed first.
    void build() {
        // A case may already have destroyed the form, and the pointer alone does not tell, so the
        // flag kept by the destroy callback decides.
        if (form != nullptr && formAlive)
            XtDestroyWidget(form);
        form = XmCreateForm(shell(), const_cast<char*>("form"), nullptr, 0);
        formAlive = true;
        XtAddCallback(
            form, XtNdestroyCallback, [](Widget, XtPointer data, XtPointer) { *static_cast<bool*>(data) = false; },
            &formAlive);
        dialog = XmCreateForm(form, const_cast<char*>("dialog"), nullptr, 0);
        button = XmCreatePushButton(dialog, const_cast<char*>("okBtn"), nullptr, 0);
        XtManageChild(button);
        XtManageChild(dialog);
        XtManageChild(form);
        PumpPending();
    }

    // An unmanaged drawing area in the form that counts its exposures.
    Widget exposeCountingArea(int* exposed) {
        // Left unmanaged, so it gets no exposure until a test manages it.
        Widget area = XmCreateDrawingArea(form, const_cast<char*>("area"), nullptr, 0);
        XtVaSetValues(area, XmNwidth, 50, XmNheight, 50, nullptr);
        XtAddCallback(
            area, XmNexposeCallback, [](Widget, XtPointer data, XtPointer) { ++*static_cast<int*>(data); }, exposed);
        return area;
    }

    // Runs action from a timer once the wait has started, then wakes the loop.
    void during(std::function<void()> action) {
        // Kept in the fixture because the timer carries only a pointer. The timer is due at once
        // but cannot fire before the wait starts to dispatch.
        pending = std::move(action);
        XtAppAddTimeOut(app(), 0, runPending, this);
    }

    static void runPending(XtPointer clientData, XtIntervalId*) {
        BwEventsTest* test = static_cast<BwEventsTest*>(clientData);
        // Taken before the action, which may start a nested wait of its own.
        test->depthSeen = BwWaitDepth();
        test->pending();
        PostWakeUp();
    }

    Widget form = nullptr;
    bool formAlive = false;
    Widget dialog = nullptr;
    Widget button = nullptr;
    std::function<void()> pending;
    // -1 means that the action never ran, since a real depth is not negative.
    int depthSeen = -1;
    int flag = 0;
};

// Sets the flag without waking the loop, so a wait must notice it by itself.
void setFlag(XtPointer clientData, XtIntervalId*) { *static_cast<int*>(clientData) = 1; }

// clientData: {flag, depth}; records the wait depth, sets the flag and wakes the loop.
void recordDepthAndSet(XtPointer clientData, XtIntervalId*) {
    int* values = static_cast<int*>(clientData);
    values[1] = BwWaitDepth();
    values[0] = 1;
    PostWakeUp();
}

// Indexed by the hook's argument: handling pending events passes 0, a wait passes 1.
long hookCalls[2] = {0, 0};
long countingHook(unsigned what) {
    ++hookCalls[what];
    return 0;
}

// The hook gets no data pointer, so the flag it sets is reached through this variable.
int* hookFlag = nullptr;
long flagSettingHook(unsigned what) {
    ++hookCalls[what];
    // Only the third call sets the flag, so the wait has to come back to the hook until then.
    if (what == 1 && hookCalls[1] == 3)
        *hookFlag = 1;
    return 0;
}

} // namespace

TEST_F(BwEventsTest, ProcessingPendingEventsRunsDueTimersAndReturnsWhenNothingIsLeft) {
    PumpPending();
    EXPECT_EQ(BwProcessPendingEvents(app()), 0);
    int fired = 0;
    XtAppAddTimeOut(app(), 0, setFlag, &fired);
    BwSyncAndProcessEvents(shell());
    EXPECT_EQ(fired, 1);
}

TEST_F(BwEventsTest, ProcessingPendingInputDispatchesTheQueuedEventsAndLeavesDueTimersForLater) {
    PumpPending();
    int fired = 0;
    XtAppAddTimeOut(app(), 0, setFlag, &fired);
    int exposed = 0;
    Widget area = exposeCountingArea(&exposed);
    XtManageChild(area);
    // Makes the server's exposure arrive in the queue before the pump starts; otherwise there
    // might be nothing to dispatch.
    XSync(display(), False);
    ASSERT_NE(0, XtAppPending(app()) & XtIMXEvent);
    // Handles X events only. The timer was due before the exposure came, yet it must wait for the
    // fuller call below.
    BwProcessPendingInput(app());
    EXPECT_GT(exposed, 0) << "the queued exposure";
    EXPECT_EQ(0, fired) << "a timer ran inside the pump";
    BwProcessPendingEvents(app());
    EXPECT_EQ(1, fired);
}

TEST_F(BwEventsTest, AFlagThatIsSetAlreadyReturnsAtOnceWithoutDispatching) {
    int fired = 0;
    XtIntervalId timer = XtAppAddTimeOut(app(), 0, setFlag, &fired);
    flag = 1;
    EXPECT_EQ(BwWaitForFlag(dialog, &flag), 1);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(BwWaitDepth(), 0);
    // The timer never fired and points at a local variable, so it must be removed before the test
    // returns.
    XtRemoveTimeOut(timer);
}

TEST_F(BwEventsTest, TheWaitReturnsOneOnceAnEventSetsTheFlag) {
    XtAddCallback(
        button, XmNactivateCallback, [](Widget, XtPointer data, XtPointer) { *static_cast<int*>(data) = 1; }, &flag);
    ModalAnswerer answer([this] { return button; }, [](Widget b) { Click(b); });
    EXPECT_EQ(BwWaitForFlag(dialog, &flag), 1);
    EXPECT_TRUE(answer.answered());
    EXPECT_EQ(BwWaitDepth(), 0);
}

TEST_F(BwEventsTest, AFlagSetByATimerEndsTheWaitWithoutAnyFurtherEvent) {
    // Clears leftover events, so that none of them can end the wait in place of the timer.
    PumpPending();
    XtAppAddTimeOut(app(), 0, setFlag, &flag);
    EXPECT_EQ(BwWaitForFlag(dialog, &flag), 1);
    EXPECT_EQ(BwWaitDepth(), 0);
}

// The outer wait runs at depth 1. Its action starts a second wait at depth 2, which ends first;
// only then is the outer flag set, and the depth falls back to 0.
TEST_F(BwEventsTest, NestedWaitsCountTheirDepth) {
    int inner[2] = {0, -1};
    int innerResult = -1;
    during([&] {
        XtAppAddTimeOut(app(), 0, recordDepthAndSet, inner);
        innerResult = BwWaitForFlag(button, &inner[0]);
        flag = 1;
    });
    EXPECT_EQ(BwWaitForFlag(dialog, &flag), 1);
    EXPECT_EQ(depthSeen, 1);
    EXPECT_EQ(inner[1], 2);
    EXPECT_EQ(innerResult, 1);
    EXPECT_EQ(BwWaitDepth(), 0);
}

// The wait is on the button, so the cases hit the widget itself, its parent and its grandparent.
// Each must give 0 and restore the depth.
TEST_F(BwEventsTest, TheWaitIsAbandonedWhenTheDialogLosesAManagedAncestorOrIsDestroyed) {
    const struct {
        const char* label;
        std::function<void(BwEventsTest&)> action;
    } cases[] = {
        {"parent form unmanaged", [](BwEventsTest& t) { XtUnmanageChild(t.form); }},
        {"unmanaged and flag set by the same event",
         [](BwEventsTest& t) {
             // With both done in one event the lost ancestor wins: the result is 0 although the
             // flag is set.
             XtUnmanageChild(t.form);
             t.flag = 1;
         }},
        {"the waiting widget destroyed", [](BwEventsTest& t) { XtDestroyWidget(t.button); }},
        {"an ancestor destroyed", [](BwEventsTest& t) { XtDestroyWidget(t.dialog); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The case before may have unmanaged or destroyed the tree, so each one gets a new tree.
        build();
        flag = 0;
        during([this, &c] { c.action(*this); });
        EXPECT_EQ(BwWaitForFlag(button, &flag), 0);
        EXPECT_EQ(BwWaitDepth(), 0);
    }
}

TEST_F(BwEventsTest, AWidgetDestroyedByACallbackOfTheWaitEndsTheWait) {
    // Destroys the dialog from inside the button's own callback, while the event is still being
    // dispatched.
    XtAddCallback(
        button, XmNactivateCallback, [](Widget w, XtPointer, XtPointer) { XtDestroyWidget(XtParent(w)); }, nullptr);
    Widget waiting = button;
    ModalAnswerer answer([waiting] { return waiting; }, [](Widget b) { Click(b); });
    EXPECT_EQ(BwWaitForFlag(button, &flag), 0);
    EXPECT_EQ(BwWaitDepth(), 0);
}

TEST_F(BwEventsTest, AnEventHookReplacesTheXtCalls) {
    hookCalls[0] = hookCalls[1] = 0;
    BtSetEventHook(countingHook);
    BwProcessPendingEvents(app());
    hookFlag = &flag;
    BtSetEventHook(flagSettingHook);
    const int result = BwWaitForFlag(dialog, &flag);
    // The hook is global, so it is taken out before the checks, and later tests get the Xt calls
    // back.
    BtSetEventHook(nullptr);
    EXPECT_EQ(hookCalls[0], 1);
    EXPECT_EQ(hookCalls[1], 3);
    EXPECT_EQ(result, 1);
}

TEST_F(BwEventsTest, AncestorsCountAsManagedAcrossShells) {
    EXPECT_EQ(BwAncestorsManaged(button), 1);
    XtUnmanageChild(dialog);
    EXPECT_EQ(BwAncestorsManaged(button), 0);
    // The widget's own state does not count: the dialog was just unmanaged, but everything above
    // it is still managed.
    EXPECT_EQ(BwAncestorsManaged(dialog), 1);
}

TEST_F(BwEventsTest, FlushingAndExposeWaitingReturnWithTheDisplayQuiet) {
    int exposed = 0;
    Widget area = exposeCountingArea(&exposed);
    BwManageAndWaitForExpose(area);
    EXPECT_GE(exposed, 1);
    BwFlushDisplay(app(), form);
    EXPECT_EQ(XtAppPending(app()) & XtIMXEvent, 0u);
}

namespace {

// An update tick as the main window runs it: it handles every pending event itself and comes
// back at once, until its deadline has passed; then it wakes the loop and stops.
struct DrainingTick {
    // A timer that rearms itself and eats events, used to show that the waits below do not run
    // timers.
    XtAppContext app;
    double deadline;
    int runs = 0;
    // 0 while no timer is armed, which tells the destructor whether there is one to remove.
    XtIntervalId id = 0;

    // The monotonic clock does not jump when the system time is set, so the deadline holds.
    static double now() {
        timespec t;
        clock_gettime(CLOCK_MONOTONIC, &t);
        return t.tv_sec + t.tv_nsec * 1e-9;
    }
    DrainingTick(XtAppContext app, double seconds) : app(app), deadline(now() + seconds) {
        id = XtAppAddTimeOut(app, 0, fire, this);
    }
    // The timer carries a pointer to this object, so it must not outlive it.
    ~DrainingTick() {
        if (id != 0)
            XtRemoveTimeOut(id);
    }
    static void fire(XtPointer clientData, XtIntervalId*) {
        DrainingTick* tick = static_cast<DrainingTick*>(clientData);
        // An Xt timer fires once, so its id is no longer valid from here on.
        tick->id = 0;
        ++tick->runs;
        // Would swallow an exposure or wake-up that an outer wait is looking for. The timer is
        // rearmed only afterwards, so the tick does not run inside itself.
        BwProcessPendingEvents(tick->app);
        if (now() < tick->deadline)
            tick->id = XtAppAddTimeOut(tick->app, 0, fire, tick);
        else
            PostWakeUp();
    }
};

}  // namespace

// If a wait did dispatch timers, the tick would take its event and run again and again.
TEST_F(BwEventsTest, FlushingAndExposeWaitingRunNoTimerThatCouldTakeTheirEvents) {
    int exposed = 0;
    Widget area = exposeCountingArea(&exposed);
    struct Case {
        const char* label;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"flush", [&] {
             PostWakeUp();
             BwFlushDisplay(app(), form);
         }},
        {"expose wait", [&] { BwManageAndWaitForExpose(area); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PumpPending();
        // Due at once, so it would fire in any loop that handles timers. After two seconds it
        // stops and wakes the loop, so that a wait robbed of its event can end and the check fails
        // instead of hanging.
        DrainingTick tick(app(), 2.0);
        c.run();
        EXPECT_EQ(0, tick.runs) << "a due timer ran inside and handled the events it waited for";
    }
    // The expose wait must have delivered its event itself, since no tick ran to do it.
    EXPECT_GE(exposed, 1);
}
