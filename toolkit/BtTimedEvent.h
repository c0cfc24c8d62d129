// BtTimedEvent: one pending one-shot timer of the process-wide timer service.
#pragma once

#include <cstdint>

class BtTimedEvent;

/// Called when a timer fires, with the event and the user data it was made with.
using BtTimedEventCallback = void (*)(BtTimedEvent* event, void* userData);

/// A one-shot timer made by a BtTimedEventAllocator, which owns it until it fires or is
/// cancelled and deletes it then. Implementations add their own fields.
class BtTimedEvent {
public:
    /// The validity tag of every event.
    static constexpr uint32_t kTag = 0x98ab76cd;

    uint32_t tag;
    long interval;
    BtTimedEventCallback callback;
    void* userData;

    /// A pending event of interval milliseconds, tagged kTag.
    BtTimedEvent(long interval, BtTimedEventCallback callback, void* userData);
    virtual ~BtTimedEvent();
    BtTimedEvent(const BtTimedEvent&) = delete;
    BtTimedEvent& operator=(const BtTimedEvent&) = delete;

    /// Calls the callback with this event and the user data; nothing without a callback.
    void fire();
};
