// BhIPHost connecting: the socket calls, the connect coroutines and their select loop.
#include "hostclient/BhIPHostConnect.h"

#include <cerrno>
#include <unistd.h>

#include "toolkit/BtSocket.h"
#include "toolkit/BtSocketOptions.h"
#include "toolkit/BtSystemClock.h"
#include "toolkit/BtSystemSelector.h"

// Connects host records one at a time over non-blocking TCP sockets. connectHost steps a
// ConnectHostCoroutine, which parses the host text, creates a descriptor and hands it to a
// ConnectSocketCoroutine. Between steps selectOnce runs one select cycle on the SocketWait, whose
// ready and timedOut flags the inner coroutine polls. Both coroutines share that one wait record,
// so it must be idle again before the next wait starts. Success moves the descriptor into the
// record; failure closes the sockets of the whole host set.
int BhIPHost::Impl::SystemSockets::create() { return BtSocketCreate(); }

int BhIPHost::Impl::SystemSockets::close(int fd) { return ::close(fd); }

int BhIPHost::Impl::SystemSockets::setNoDelay(int fd, int on) { return BtSocketSetNoDelay(fd, on); }

int BhIPHost::Impl::SystemSockets::setNonBlocking(int fd) { return BtSocketSetNonBlocking(fd); }

int BhIPHost::Impl::SystemSockets::setBlocking(int fd) { return BtSocketSetBlocking(fd); }

bool BhIPHost::Impl::SystemSockets::connect(int fd, const char* hostName, int port, int& error) {
    if (BtSocketConnect(fd, hostName, port))
        return true;
    // Read before another call can overwrite errno; connectErrorText takes 0 as a name that did
    // not resolve.
    error = errno;
    return false;
}

int BhIPHost::Impl::SystemSockets::socketError(int fd) { return BtSocketGetError(fd); }

void BhIPHost::Impl::IPHostCloseSocketsFunction::call() { host->closeSockets(); }

BhIPHost::Impl::ConnectSocketCoroutine::ConnectSocketCoroutine(const char* hostName, int port, int fd,
                                                               BtExceptionHandler& handler, SocketWait& wait,
                                                               SocketsInterface& sockets, BtClockInterface& clock)
    : fd(fd), handler(&handler), wait(&wait), sockets(&sockets) {
    // Must come before connect: on a blocking descriptor the call itself would wait for the peer,
    // and the deadline below could not bound it.
    sockets.setNonBlocking(fd);
    int error = 0;
    if (!sockets.connect(fd, hostName, port, error)) {
        sockets.setBlocking(fd);
        connectErrorText(error, handler);
        running = false;
        return;
    }
    // A pending connect shows its end, good or bad, by the descriptor turning writable.
    wait.direction = SocketWait::kWritable;
    wait.fd = fd;
    watchedReady = &wait.ready;
    wait.deadline = SocketWait::deadlineAfter(clock.now(), SocketWait::kDeadlineSeconds);
    watchedTimedOut = &wait.timedOut;
}

void BhIPHost::Impl::ConnectSocketCoroutine::step() {
    // running is tested first because both pointers are null after an immediate failure and after
    // the finishing step.
    if (!running || (!*watchedReady && !*watchedTimedOut))
        return;
    // Taken before the wait is released. If both flags are set, readiness wins over the time-out.
    const bool writable = *watchedReady;
    wait->makeIdle();
    watchedReady = nullptr;
    watchedTimedOut = nullptr;
    sockets->setBlocking(fd);
    if (writable) {
        // Writable alone does not mean connected: a refused connection wakes the select too, and
        // only the pending error (ECONNREFUSED, say) tells them apart.
        const int error = sockets->socketError(fd);
        if (error == 0)
            result = true;
        else
            connectErrorText(error, *handler);
    } else {
        handler->addError("Timed out.");
    }
    running = false;
}

BhIPHost::Impl::ConnectHostCoroutine::ConnectHostCoroutine(Host& record, BtExceptionHandler& handler,
                                                           CloseSocketsFunctionInterface& closeSockets,
                                                           SocketWait& wait, SocketsInterface& sockets,
                                                           BtClockInterface& clock)
    : record(&record), handler(&handler), closeSockets(&closeSockets), wait(&wait), sockets(&sockets),
      clock(&clock) {}

BhIPHost::Impl::ConnectHostCoroutine::~ConnectHostCoroutine() {
    // newFd is -1 unless this coroutine owns a descriptor: none was created yet, it was closed, or
    // the record took it over.
    if (newFd == -1)
        return;
    // The inner coroutine goes first because it points into the wait; the wait is idle before the
    // close so that no select watches a closed descriptor.
    socketConnect.reset();
    wait->makeIdle();
    sockets->close(newFd);
}

void BhIPHost::Impl::ConnectHostCoroutine::step() {
    if (state == kFinished)
        return;
    if (state == kConnecting) {
        socketConnect->step();
        if (!socketConnect->running)
            finish();
        return;
    }
    if (!parseHostSpec(*record, *handler, spec)) {
        fail();
        return;
    }
    if (spec.disabled) {
        record->numCameras = spec.cameraCount;
        record->disabled = true;
        result = true;
        running = false;
        state = kFinished;
        return;
    }
    newFd = sockets->create();
    if (newFd == -1) {
        handler->addError("Unable to create socket.");
        fail();
        return;
    }
    // A port in the host text wins: with 7000 in the record, a text without a port connects to
    // 7000, and one giving 7100 to 7100.
    port = spec.port.isNull ? record->port : spec.port.value;
    socketConnect = std::make_unique<ConnectSocketCoroutine>(spec.name.cStr(), port, newFd, *handler, *wait, *sockets,
                                                             *clock);
    // The constructor may already have failed, and then finish() reports it within this same step.
    if (socketConnect->running) {
        state = kConnecting;
        return;
    }
    finish();
}

void BhIPHost::Impl::ConnectHostCoroutine::finish() {
    const bool connected = socketConnect->result;
    socketConnect.reset();
    if (!connected) {
        handler->reportError("Could not connect to host %s on port %d.", spec.name.printable().cStr(), port);
        sockets->close(newFd);
        // Keeps the destructor from closing the number again, which the system may have given to
        // another descriptor by then.
        newFd = -1;
        fail();
        return;
    }
    sockets->setNoDelay(newFd, 1);
    // A descriptor the record still holds would be lost when it takes the new one.
    record->close();
    record->fd = newFd;
    newFd = -1;
    record->disabled = spec.disabled;
    result = true;
    running = false;
    state = kFinished;
}

void BhIPHost::Impl::ConnectHostCoroutine::fail() {
    // One failing host also closes the records connected before it, so connectSockets has nothing
    // to clean up when it stops.
    closeSockets->call();
    result = false;
    running = false;
    state = kFinished;
}

BhIPHost::Impl::SocketsInterface& BhIPHost::socketCalls() {
    static Impl::SystemSockets system;
    return replacedSocketCalls != nullptr ? *replacedSocketCalls : system;
}

bool BhIPHost::connectHost(Host& record, BtExceptionHandler& handler) {
    BtSystemSelector selector;
    BtSystemClock clock;
    // Declared before the coroutine, so that it is still alive when the coroutine's destructor
    // makes it idle.
    Impl::SocketWait wait;
    Impl::IPHostCloseSocketsFunction closeAll(*this);
    Impl::ConnectHostCoroutine connect(record, handler, closeAll, wait, socketCalls(), clock);
    // The first step comes before any select because it is what fills the wait; a placeholder
    // finishes here and never enters the loop.
    connect.step();
    while (connect.running) {
        selectOnce(selector, wait, clock);
        connect.step();
    }
    return connect.result;
}

bool BhIPHost::connectSockets(BtExceptionHandler& handler) {
    if (hosts.size == 0) {
        handler.addError("No hosts specified");
        return false;
    }
    for (int i = 0; i < hosts.size; ++i) {
        if (!connectHost(hosts[i], handler))
            return false;
    }
    return true;
}

void BhIPHost::connectErrorText(int code, BtExceptionHandler& handler) {
    switch (code) {
    case 0:
        handler.addError("Host not found.");
        break;
    case ENETDOWN:
        handler.addError("Network down.");
        break;
    case ENETUNREACH:
        handler.addError("Network unreachable.");
        break;
    case ETIMEDOUT:
        handler.addError("Timeout occurred.");
        break;
    case ECONNREFUSED:
        handler.addError("Connection refused.");
        break;
    case EHOSTUNREACH:
        handler.addError("Host unreachable.");
        break;
    default:
        handler.reportError("Unknown error (%d).", code);
        break;
    }
}
