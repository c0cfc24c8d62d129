// BwAutoRepeat: a held arrow or push button that fires its "activateCallback" again and again.
#pragma once

class BtTimedEvent;

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

/// The delay from arming a button to its first repeat, in milliseconds.
constexpr int kBwAutoRepeatDelayMs = 350;

/// The state of one repeating button, owned by whoever owns the button (usually a member next to
/// it). While the button is held, its "activateCallback" list is called with reason
/// XmCR_ACTIVATE and no event 350 ms after arming and then every interval milliseconds; a real
/// activation, disarming, a focus change or the button turning insensitive stops it. The pending
/// timer is cancelled when the button is destroyed, and when the state goes away first it also
/// takes its handlers off the button.
struct BwAutoRepeatState {
    BwAutoRepeatState() = default;
    ~BwAutoRepeatState();
    BwAutoRepeatState(const BwAutoRepeatState&) = delete;
    BwAutoRepeatState& operator=(const BwAutoRepeatState&) = delete;

    /// The repeating button; null before BwAutoRepeat and once it is destroyed.
    Widget button = nullptr;
    /// The pending timer; null when none is pending.
    BtTimedEvent* event = nullptr;
    /// Milliseconds between repeats after the first one.
    int interval = 0;
    /// Set when the button is disarmed, activated by the user, loses the focus or is insensitive.
    bool stopped = true;
    /// False from arming until the first repeat has run and while each repeat's callbacks run.
    bool repeating = false;
    /// Activations in the current press: 1 at arming, plus one per repeat.
    int count = 0;
};

/// Makes the button repeat with the interval, the state keeping track of it.
void BwAutoRepeat(BwAutoRepeatState* state, Widget button, int interval);
