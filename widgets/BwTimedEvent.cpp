// BwTimedEvent: the base toolkit's one-shot timers on Xt time-outs, so they fire inside the Xt
// loop and inside the nested loops of modal dialogs.
#include "widgets/BwTimedEvent.h"

BwTimedEvent::BwTimedEvent(unsigned long interval, BtTimedEventCallback callback, void* userData,
                           BwTimedEventAllocator* owner)
    : BtTimedEvent(static_cast<long>(interval), callback, userData), timerId(0), owner(owner) {}

BwTimedEvent::~BwTimedEvent() = default;

BwTimedEventAllocator::BwTimedEventAllocator(XtAppContext appContext) : appContext(appContext) {}

BwTimedEventAllocator::~BwTimedEventAllocator() {
    while (!pending.empty())
        cancel(const_cast<BtTimedEvent*>(*pending.begin()));
}

BtTimedEvent* BwTimedEventAllocator::create(unsigned long intervalMs, BtTimedEventCallback callback,
                                            void* userData) {
    BwTimedEvent* event = new BwTimedEvent(intervalMs, callback, userData, this);
    pending.insert(event);
    event->timerId = XtAppAddTimeOut(appContext, intervalMs, onTimeOut, event);
    return event;
}

void BwTimedEventAllocator::cancel(BtTimedEvent* event) {
    if (event == nullptr || pending.erase(event) == 0)
        return;
    BwTimedEvent* timed = static_cast<BwTimedEvent*>(event);
    XtRemoveTimeOut(timed->timerId);
    delete timed;
}

bool BwTimedEventAllocator::isPending(const BtTimedEvent* event) const { return pending.count(event) != 0; }

void BwTimedEventAllocator::onTimeOut(XtPointer clientData, XtIntervalId*) {
    BwTimedEvent* event = static_cast<BwTimedEvent*>(clientData);
    // Xt has dropped the time-out already; from here the event is no longer pending, so a cancel
    // from inside its own callback does nothing and the event is deleted once, below.
    if (event->owner->pending.erase(event) == 0)
        return;
    event->fire();
    delete event;
}

void BwInstallTimedEventAllocator(XtAppContext appContext) {
    BtSetTimedEventAllocator(new BwTimedEventAllocator(appContext));
}

BtTimedEvent* BwAddTimedEvent(XtAppContext appContext, unsigned long intervalMs, BtTimedEventCallback callback,
                              void* userData) {
    if (!BtHasTimedEventAllocator())
        BwInstallTimedEventAllocator(appContext);
    return BtScheduleTimedEvent(intervalMs, callback, userData);
}
