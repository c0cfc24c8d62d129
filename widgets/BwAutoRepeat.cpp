// BwAutoRepeat: a held arrow or push button that fires its "activateCallback" again and again.
#include "widgets/BwAutoRepeat.h"

#include "toolkit/BtTimedEventAllocator.h"
#include "widgets/BwEvents.h"
#include "widgets/BwTimedEvent.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

namespace {

// Makes a held button repeat through a chain of one-shot timers. Arming starts a timer; its expiry
// calls the button's activate callbacks, lets waiting events be handled and starts the next timer
// unless the stopped flag has been raised meanwhile. Disarming, a real activation and a focus
// change merely raise that flag, so a timer already pending still fires and finds the chain ended.
// The state is the client data of the handlers and the timer, so it must stay at one address.
BwAutoRepeatState* stateOf(XtPointer clientData) { return static_cast<BwAutoRepeatState*>(clientData); }

void cancelPending(BwAutoRepeatState* state) {
    if (state->event != nullptr)
        BtCancelTimedEvent(state->event);
    state->event = nullptr;
}

void onTimer(BtTimedEvent* event, void* userData);

// At most one timer is pending per state: a quick second press replaces the first press's timer
// instead of running beside it.
void schedule(BwAutoRepeatState* state, int milliseconds) {
    cancelPending(state);
    state->event = BwAddTimedEvent(XtWidgetToApplicationContext(state->button), static_cast<unsigned long>(milliseconds),
                                   onTimer, state);
}

void onTimer(BtTimedEvent* event, void* userData) {
    BwAutoRepeatState* state = static_cast<BwAutoRepeatState*>(userData);
    const bool current = event == state->event;
    // The event is deleted once this returns.
    if (current)
        state->event = nullptr;
    if (state->button == nullptr)
        return;
    // Raises the flag rather than just skipping this repeat, so a button that becomes sensitive
    // again while held stays quiet until it is armed anew.
    if (!XtIsSensitive(state->button)) {
        state->stopped = true;
        return;
    }
    if (!current || state->stopped)
        return;
    state->repeating = false;
    XmPushButtonCallbackStruct data = {};
    data.reason = XmCR_ACTIVATE;
    // The null event marks this call as a repeat; with an event, onActivate would take it for a
    // real click and end the chain.
    data.event = nullptr;
    data.click_count = 1;
    XtCallCallbacks(state->button, XmNactivateCallback, &data);
    ++state->count;
    state->repeating = true;
    if (state->stopped || state->button == nullptr)
        return;
    // Lets the display follow and a pending release be seen before the next repeat.
    BwSyncAndProcessEvents(state->button);
    // The interval starts counting only here, so the real period is the interval plus the time the
    // callbacks and events took.
    if (!state->stopped && state->button != nullptr)
        schedule(state, state->interval);
}

void onArm(Widget, XtPointer clientData, XtPointer) {
    BwAutoRepeatState* state = stateOf(clientData);
    state->stopped = false;
    state->repeating = false;
    state->count = 1;
    schedule(state, kBwAutoRepeatDelayMs);
}

void onDisarm(Widget, XtPointer clientData, XtPointer) { stateOf(clientData)->stopped = true; }

void onActivate(Widget, XtPointer clientData, XtPointer callData) {
    const XmAnyCallbackStruct* data = static_cast<XmAnyCallbackStruct*>(callData);
    // Repeats carry no event; a real click or key does.
    if (data != nullptr && data->event != nullptr)
        stateOf(clientData)->stopped = true;
}

void onFocusChange(Widget, XtPointer clientData, XEvent*, Boolean*) { stateOf(clientData)->stopped = true; }

void onDestroyed(Widget, XtPointer clientData, XtPointer) {
    BwAutoRepeatState* state = stateOf(clientData);
    cancelPending(state);
    state->stopped = true;
    state->button = nullptr;
}

}  // namespace

BwAutoRepeatState::~BwAutoRepeatState() {
    cancelPending(this);
    // Null when onDestroyed ran first; there is then no widget left to take the handlers off.
    if (button == nullptr)
        return;
    XtRemoveCallback(button, XmNarmCallback, onArm, this);
    XtRemoveCallback(button, XmNdisarmCallback, onDisarm, this);
    XtRemoveCallback(button, XmNactivateCallback, onActivate, this);
    XtRemoveCallback(button, XmNdestroyCallback, onDestroyed, this);
    XtRemoveEventHandler(button, FocusChangeMask, False, onFocusChange, this);
}

void BwAutoRepeat(BwAutoRepeatState* state, Widget button, int interval) {
    state->button = button;
    state->interval = interval;
    XtAddCallback(button, XmNarmCallback, onArm, state);
    XtAddCallback(button, XmNdisarmCallback, onDisarm, state);
    XtAddCallback(button, XmNactivateCallback, onActivate, state);
    XtAddCallback(button, XmNdestroyCallback, onDestroyed, state);
    XtAddEventHandler(button, FocusChangeMask, False, onFocusChange, state);
}
