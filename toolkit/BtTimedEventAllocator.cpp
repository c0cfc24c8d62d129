// BtTimedEventAllocator: the timer service behind one-shot timers, and its process-wide instance.
#include "toolkit/BtTimedEventAllocator.h"

namespace {

// Forwards timer requests to one shared allocator, which must be installed before the first timer
// is scheduled; until then scheduling yields null.
BtTimedEventAllocator* installedAllocator = nullptr;

} // namespace

BtTimedEventAllocator::~BtTimedEventAllocator() = default;

void BtSetTimedEventAllocator(BtTimedEventAllocator* allocator) { installedAllocator = allocator; }

bool BtHasTimedEventAllocator() { return installedAllocator != nullptr; }

BtTimedEvent* BtScheduleTimedEvent(unsigned long intervalMs, BtTimedEventCallback callback, void* userData) {
    if (installedAllocator == nullptr)
        return nullptr;
    return installedAllocator->create(intervalMs, callback, userData);
}

// Goes to the allocator installed now, not the one that made the event, so replace it only while
// no events are pending.
void BtCancelTimedEvent(BtTimedEvent* event) {
    if (installedAllocator != nullptr && event != nullptr)
        installedAllocator->cancel(event);
}
