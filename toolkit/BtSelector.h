// BtSelector: one select() wait shared by several waiters, with its pre- and post-select phases.
#pragma once

#include <cstdint>

/// What a waiter sees before the wait: it registers the descriptors it waits for and proposes a
/// time-out. Descriptors outside the selector's sets (0..1023 for the system selector) are
/// ignored: never watched, never ready.
class BtPreSelectInterface {
public:
    /// Waits until fd is writable.
    virtual void watchWrite(int fd) = 0;
    /// Waits until fd is readable.
    virtual void watchRead(int fd) = 0;
    /// Proposes a time-out relative to the moment of the wait; the earliest proposal of a cycle
    /// wins. Waiters propose the time left to their deadline, {0, 0} once it has passed, and
    /// nothing when they have no deadline.
    virtual void proposeTimeout(int64_t seconds, int microseconds) = 0;
    /// Before the wait: whether fd is registered for writing; after it: whether it is writable.
    virtual bool isWatchedForWrite(int fd) = 0;
    /// Before the wait: whether fd is registered for reading; after it: whether it is readable.
    virtual bool isWatchedForRead(int fd) = 0;
    /// The highest registered descriptor plus 1 (0 when none) before the wait; the number of
    /// ready descriptors after it.
    virtual int nfds() = 0;

protected:
    ~BtPreSelectInterface() = default;
};

/// What a waiter sees after the wait: which descriptors became ready.
class BtPostSelectInterface {
public:
    /// Whether fd was registered for writing and the wait found it writable.
    virtual bool writable(int fd) = 0;
    /// Whether fd was registered for reading and the wait found it readable.
    virtual bool readable(int fd) = 0;
    /// The number of ready descriptors the wait reported; 0 after a time-out, an interruption or
    /// a failure.
    virtual int readyCount() = 0;

protected:
    ~BtPostSelectInterface() = default;
};

/// The wait service. A cycle is `reset`, registration through `preSelect`, `wait`, then reading
/// through `postSelect`. Registrations stay until the next `reset`, so registering without one
/// adds to the previous cycle's sets. Selectors are concrete objects on the stack of the loop
/// that owns them and are never deleted through this base.
class BtSelector {
public:
    /// Raised by the select cycle of its owner once the wait is over; lowered at the cycle's end.
    bool inPostSelect = false;
    /// Raised by the select cycle of its owner for the whole cycle; lowered at its end.
    bool inSelectCycle = false;

    /// Forgets every registration and the time-out; starts every cycle.
    virtual void reset() = 0;
    /// The registration side of the current cycle.
    virtual BtPreSelectInterface& preSelect() = 0;
    /// Waits once until a registered descriptor is ready or the earliest proposed time-out has
    /// passed (without a proposal, until a descriptor is ready). An interruption by a signal
    /// ends the wait with nothing ready and returns true. Any other failure of the system's wait
    /// writes "select failed: ", the error text and a newline to the error stream, leaves
    /// nothing ready and returns false.
    virtual bool wait() = 0;
    /// The answer side of the current cycle.
    virtual BtPostSelectInterface& postSelect() = 0;

protected:
    ~BtSelector() = default;
};
