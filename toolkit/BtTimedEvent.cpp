// BtTimedEvent: one pending one-shot timer of the process-wide timer service.
#include "toolkit/BtTimedEvent.h"

BtTimedEvent::BtTimedEvent(long interval, BtTimedEventCallback callback, void* userData)
    : tag(kTag), interval(interval), callback(callback), userData(userData) {}

BtTimedEvent::~BtTimedEvent() = default;

void BtTimedEvent::fire() {
    if (callback != nullptr)
        callback(this, userData);
}
