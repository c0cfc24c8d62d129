// HostWaitFakes: stand-in clock, selector and socket calls that let 10-second deadlines pass at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hostclient/BhIPHostConnect.h"
#include "toolkit/BtClockInterface.h"
#include "toolkit/BtSelectParams.h"
#include "toolkit/BtSelector.h"

namespace hosttest {

/// A clock that moves only when told.
class ManualClock final : public BtClockInterface {
public:
    explicit ManualClock(BtWallTime start = {1000000, 0}) : time(start) {}
    BtWallTime now() override {
        ++calls;
        return time;
    }
    /// Moves the time forward by seconds and microseconds (normalised).
    void advance(int64_t seconds, int microseconds = 0);

    BtWallTime time;
    int calls = 0;
};

/// A clock that moves on by a fixed step each time it is read, as if whatever its reader did
/// between two readings took that long.
class SteppingClock final : public BtClockInterface {
public:
    explicit SteppingClock(int stepMicroseconds) : step(stepMicroseconds) {}
    BtWallTime now() override {
        clock.advance(0, step);
        return clock.now();
    }

private:
    ManualClock clock;
    int step;
};

/// A selector in virtual time: each wait polls the real descriptors for at most graceSeconds of
/// real time; when none became ready it moves the clock forward by the proposed time-out, as if
/// it had waited that long. failingWaits makes that many waits (from the next one on) report a
/// failed select with nothing ready.
class VirtualTimeSelector final : public BtSelector {
public:
    explicit VirtualTimeSelector(ManualClock& clock, double graceSeconds = 0.0)
        : clock(&clock), graceSeconds(graceSeconds) {}

    void reset() override { params.reset(); }
    BtPreSelectInterface& preSelect() override { return params; }
    bool wait() override;
    BtPostSelectInterface& postSelect() override { return params; }

    /// The proposal of each wait, in order ({INT64_MAX, 999999} when none).
    std::vector<BtWallTime> proposals;
    /// Whether inSelectCycle and inPostSelect were raised and lowered as a cycle should: set by
    /// every wait (inSelectCycle up, inPostSelect down).
    bool flagsSeenInWait = true;
    int failingWaits = 0;

private:
    BtSelectParams<SystemSelectSet> params;
    ManualClock* clock;
    double graceSeconds;
};

/// Socket calls with scripted outcomes. create hands out the read end of a fresh pipe (a real
/// descriptor that is never writable), or with handOutWritable its write end (always writable),
/// unless createFails; connect and socketError answer as set.
class FakeSockets final : public BhIPHost::Impl::SocketsInterface {
public:
    FakeSockets() = default;
    ~FakeSockets();
    FakeSockets(const FakeSockets&) = delete;
    FakeSockets& operator=(const FakeSockets&) = delete;

    int create() override;
    int close(int fd) override;
    int setNoDelay(int fd, int on) override;
    int setNonBlocking(int fd) override;
    int setBlocking(int fd) override;
    bool connect(int fd, const char* hostName, int port, int& error) override;
    int socketError(int fd) override;

    bool createFails = false;
    bool handOutWritable = false;
    bool connectSucceeds = true;
    int connectError = 0;
    int pendingError = 0;

    int creates = 0;
    std::vector<int> closed;
    std::vector<int> noDelay;
    int blockingCalls = 0;
    int nonBlockingCalls = 0;
    std::string lastHostName;
    int lastPort = 0;

private:
    std::vector<int> otherEnds;
};

/// Steps a connect of record to completion over the given pieces, one select cycle before each
/// further step; its result.
bool runConnect(BhIPHost& host, BhIPHost::Host& record, BtExceptionHandler& handler, BtSelector& selector,
                BtClockInterface& clock, BhIPHost::Impl::SocketsInterface& sockets);

/// The texts of handler's messages, newest first.
std::vector<std::string> messages(const BtExceptionHandler& handler);

} // namespace hosttest
