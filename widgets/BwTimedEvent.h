// BwTimedEvent: the base toolkit's one-shot timers on Xt time-outs, so they fire inside the Xt
// loop and inside the nested loops of modal dialogs.
#pragma once

#include <set>

#include "toolkit/BtTimedEventAllocator.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

class BwTimedEventAllocator;

/// A pending timer behind one Xt time-out. It is deleted right after its callback has run, or
/// when it is cancelled: the pointer its creator kept is dead from then on.
class BwTimedEvent : public BtTimedEvent {
public:
    BwTimedEvent(unsigned long interval, BtTimedEventCallback callback, void* userData,
                 BwTimedEventAllocator* owner);
    ~BwTimedEvent() override;

    XtIntervalId timerId;
    /// The allocator that made the event and that alone may fire or cancel it.
    BwTimedEventAllocator* owner;
};

/// Makes timers as time-outs of one application context. An event that is no longer pending is
/// never delivered: cancelling one from inside another's callback keeps it from running, and an
/// allocator that goes away takes its pending events with it.
class BwTimedEventAllocator : public BtTimedEventAllocator {
public:
    explicit BwTimedEventAllocator(XtAppContext appContext);
    /// Cancels every event still pending.
    ~BwTimedEventAllocator() override;
    BwTimedEventAllocator(const BwTimedEventAllocator&) = delete;
    BwTimedEventAllocator& operator=(const BwTimedEventAllocator&) = delete;

    BtTimedEvent* create(unsigned long intervalMs, BtTimedEventCallback callback, void* userData) override;
    /// Removes the time-out and deletes the event; nothing for null or for an event that is not
    /// pending here (already fired, or cancelled before).
    void cancel(BtTimedEvent* event) override;

    /// Whether the event is pending here (a dead pointer may be asked: it is only compared).
    bool isPending(const BtTimedEvent* event) const;

private:
    static void onTimeOut(XtPointer clientData, XtIntervalId* id);

    XtAppContext appContext;
    std::set<const BtTimedEvent*> pending;
};

/// Makes an allocator for the context and installs it as the process-wide one; it is never freed.
void BwInstallTimedEventAllocator(XtAppContext appContext);
/// Schedules through the process-wide allocator, installing one for the context first when none
/// is installed (later contexts still use the first); returns the pending event.
BtTimedEvent* BwAddTimedEvent(XtAppContext appContext, unsigned long intervalMs, BtTimedEventCallback callback,
                              void* userData);
