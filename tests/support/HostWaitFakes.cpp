// HostWaitFakes: stand-in clock, selector and socket calls that let 10-second deadlines pass at once.
#include "tests/support/HostWaitFakes.h"

#include <cmath>
#include <sys/select.h>
#include <unistd.h>

namespace hosttest {

// Runs a host connect against scripted parts and virtual time. runConnect passes the clock and
// socket calls to the connect coroutine and alternates its steps with select cycles on the same
// wait record. When no descriptor is ready, the selector moves its clock by the whole proposed
// time-out, so a long deadline costs little real time. For deadlines to arrive this way,
// runConnect must be given the clock that the selector holds. The sockets are pipe ends, which a
// real select can judge.
void ManualClock::advance(int64_t seconds, int microseconds) {
    time.seconds += seconds;
    time.microseconds += microseconds;
    // Carries whole seconds upwards only: 700000 plus 600000 microseconds becomes one more second
    // and 300000.
    while (time.microseconds >= 1000000) {
        time.microseconds -= 1000000;
        time.seconds += 1;
    }
}

bool VirtualTimeSelector::wait() {
    proposals.push_back({params.timeoutSeconds, params.timeoutMicroseconds});
    if (!inSelectCycle || inPostSelect)
        flagsSeenInWait = false;
    // A scripted failure empties the sets and leaves the clock alone, so no virtual time passes in
    // it.
    if (failingWaits > 0) {
        --failingWaits;
        params.clearSets();
        return false;
    }
    const bool proposed = params.timeoutSeconds != BtSelectParams<SystemSelectSet>::kUnsetSeconds;
    double real = graceSeconds;
    // The real wait is the shorter of grace and proposal. With a grace of 0.25 and a proposal of
    // 10 seconds, select waits 250000 microseconds, and the clock then moves by 10 seconds if
    // nothing was ready.
    if (proposed) {
        const double asked = static_cast<double>(params.timeoutSeconds) + params.timeoutMicroseconds / 1e6;
        if (asked < real)
            real = asked;
    }
    timeval timeout;
    timeout.tv_sec = static_cast<time_t>(std::floor(real));
    timeout.tv_usec = static_cast<suseconds_t>((real - std::floor(real)) * 1e6);
    const int ready = select(params.count, &params.readSet, &params.writeSet, &params.exceptionSet, &timeout);
    if (ready > 0) {
        params.count = ready;
        return true;
    }
    params.clearSets();
    if (proposed)
        clock->advance(params.timeoutSeconds, params.timeoutMicroseconds);
    return true;
}

FakeSockets::~FakeSockets() {
    for (int fd : otherEnds)
        ::close(fd);
}

int FakeSockets::create() {
    ++creates;
    if (createFails)
        return -1;
    int ends[2];
    if (pipe(ends) != 0)
        return -1;
    // The other end stays open until the destructor runs, because a read end whose writer is gone
    // reports end of file and would count as readable.
    otherEnds.push_back(handOutWritable ? ends[0] : ends[1]);
    return handOutWritable ? ends[1] : ends[0];
}

int FakeSockets::close(int fd) {
    closed.push_back(fd);
    return ::close(fd);
}

int FakeSockets::setNoDelay(int fd, int) {
    noDelay.push_back(fd);
    return 0;
}

int FakeSockets::setNonBlocking(int) {
    ++nonBlockingCalls;
    return 0;
}

int FakeSockets::setBlocking(int) {
    ++blockingCalls;
    return 0;
}

bool FakeSockets::connect(int, const char* hostName, int port, int& error) {
    lastHostName = hostName;
    lastPort = port;
    if (connectSucceeds)
        return true;
    error = connectError;
    return false;
}

int FakeSockets::socketError(int) { return pendingError; }

bool runConnect(BhIPHost& host, BhIPHost::Host& record, BtExceptionHandler& handler, BtSelector& selector,
                BtClockInterface& clock, BhIPHost::Impl::SocketsInterface& sockets) {
    BhIPHost::Impl::SocketWait wait;
    BhIPHost::Impl::IPHostCloseSocketsFunction closeAll(host);
    BhIPHost::Impl::ConnectHostCoroutine connect(record, handler, closeAll, wait, sockets, clock);
    connect.step();
    while (connect.running) {
        BhIPHost::selectOnce(selector, wait, clock);
        connect.step();
    }
    return connect.result;
}

std::vector<std::string> messages(const BtExceptionHandler& handler) {
    std::vector<std::string> out;
    for (const BtExceptionHandler::Message* m = handler.top(); m != nullptr; m = m->next())
        out.push_back(m->text().cStr());
    return out;
}

} // namespace hosttest
