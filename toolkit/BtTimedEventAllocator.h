// BtTimedEventAllocator: the timer service behind one-shot timers, and its process-wide instance.
#pragma once

#include "toolkit/BtTimedEvent.h"

/// Makes and cancels one-shot timers. An implementation makes each event fire once, after its
/// interval, from inside the event loop: firing calls BtTimedEvent::fire and then deletes the
/// event. The widget toolkit installs one over its event loop's time-outs.
class BtTimedEventAllocator {
public:
    virtual ~BtTimedEventAllocator();

    /// A new pending event that fires once after intervalMs milliseconds.
    virtual BtTimedEvent* create(unsigned long intervalMs, BtTimedEventCallback callback, void* userData) = 0;
    /// Stops the pending event from firing and deletes it; afterwards the pointer is dead.
    virtual void cancel(BtTimedEvent* event) = 0;
};

/// Installs the process-wide allocator, replacing any earlier one without deleting it. The
/// installed allocator lives until the process ends.
void BtSetTimedEventAllocator(BtTimedEventAllocator* allocator);

/// Whether a process-wide allocator is installed.
bool BtHasTimedEventAllocator();

/// A new event from the installed allocator; null when none is installed.
BtTimedEvent* BtScheduleTimedEvent(unsigned long intervalMs, BtTimedEventCallback callback, void* userData);

/// Cancels a pending event (not yet fired) through the installed allocator; nothing for null or
/// when no allocator is installed.
void BtCancelTimedEvent(BtTimedEvent* event);
