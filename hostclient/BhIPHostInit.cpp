// BhIPHost initialisation: the camera-count pass, the threshold pass and their select loops.
#include "hostclient/BhIPHostInit.h"

#include "hostclient/BhDovraCameraCount.h"
#include "hostclient/BhBorrowedSocket.h"
#include "toolkit/BtSelector.h"
#include "toolkit/BtSystemSelector.h"

namespace {

// A failed initialisation keeps no count of any host, not even of those it had counted: whatever is
// sized by the total must not go by a set of hosts that could not be used.
void dropCameraCounts(BhIPHost& host) {
    // Null means not known, unlike 0, which is stored when a host announces no cameras.
    for (int i = 0; i < host.hosts.size; ++i)
        host.hosts[i].numCameras = BtNullable<int>();
}

} // namespace

bool BhIPHost::Impl::ReadCameraCountFromHostFunction::call(Host& record, float seconds, int& count, int& flags) {
    BhBorrowedSocket socket(record.fd);
    return BhDovraProtocol::readCameraCountReply(socket, count, flags, seconds);
}

bool BhIPHost::Impl::WriteCharToHostFunction::call(int byte, Host& record, BtExceptionHandler& handler) {
    return record.writeByte(byte, &handler);
}

// Closes just the one record, whereas the close-sockets function of a failed connect closes them
// all.
void BhIPHost::Impl::IPHostCloseHostSocketFunction::call(Host& record) { closeHostSocket(record); }

// The counting pass has succeeded by the time HostInitTask calls this, so its counts are still in
// the records and a threshold failure has to drop them here.
bool BhIPHost::Impl::IPHostRetrieveThresholdsFunction::call(BtExceptionHandler& handler) {
    const bool ok = host->retrieveThresholds(handler);
    if (!ok)
        dropCameraCounts(*host);
    return ok;
}

BhIPHost::Impl::GetCameraCountCoroutine::GetCameraCountCoroutine(Host& record, BtExceptionHandler& handler,
                                                                 ReadCameraCountFromHostFunctionInterface& reader,
                                                                 WriteCharToHostFunctionInterface& writer,
                                                                 BtClockInterface& clock, SocketWait& wait)
    : record(&record), handler(&handler), reader(&reader), writer(&writer), clock(&clock), wait(&wait) {}

// Works in two phases: the first call sends the command and arms the wait, and later calls return
// at once until the wait is ready or timed out. Whatever way it ends, running goes false and
// result stays false unless a count was accepted.
void BhIPHost::Impl::GetCameraCountCoroutine::step() {
    if (!running)
        return;
    if (state == kStart) {
        // A placeholder got its count from its host text during the connect and has no connection
        // to ask on.
        if (record->disabled) {
            result = true;
            running = false;
            return;
        }
        for (const char* p = BhDovraProtocol::kCameraCountCommand; *p != '\0'; ++p) {
            // The cast keeps a byte above 127 from turning negative where char is signed. A failed
            // write ends the coroutine before the wait is armed, so there is nothing to make idle.
            if (!writer->call(static_cast<unsigned char>(*p), *record, *handler)) {
                running = false;
                return;
            }
        }
        wait->direction = SocketWait::kReadable;
        wait->fd = record->fd;
        // The time starts only once the whole command is written.
        wait->deadline = SocketWait::deadlineAfter(clock->now(), SocketWait::kDeadlineSeconds);
        watchedReady = &wait->ready;
        watchedTimedOut = &wait->timedOut;
        state = kWaitingForReply;
        return;
    }
    if (!*watchedReady && !*watchedTimedOut)
        return;
    const bool readable = *watchedReady;
    // Worked out before makeIdle, while the wait still holds this deadline. Waiting and reading
    // share one limit: if 10 seconds were allowed and the first byte came after 4, the reader gets
    // the remaining 6.
    const float left = static_cast<float>(wait->secondsLeft(clock->now()));
    wait->makeIdle();
    watchedReady = nullptr;
    watchedTimedOut = nullptr;
    if (readable) {
        int count = 0;
        int flags = 0;
        if (!reader->call(*record, left, count, flags)) {
            handler->addError("Invalid response");
        } else if (count > BhDovraProtocol::kMaxCamerasPerHost) {
            handler->reportError("The host announced %d cameras; at most %d are supported.", count,
                                 BhDovraProtocol::kMaxCamerasPerHost);
        } else {
            record->numCameras = count;
            // Kept for later exchanges: the camera finder tests these flags for
            // kSpeaksConfigProtocol.
            record->capabilityFlags = flags;
            result = true;
        }
    } else {
        handler->addError("No response");
    }
    running = false;
}

// Holds one exchange together with the two functions it calls. The coroutine keeps pointers to
// them, so they are declared before it and destroyed after it.
struct BhIPHost::Impl::IPHostGetCameraCountFromHostTask::Work {
    Work(Host& record, BtExceptionHandler& handler, BtClockInterface& clock, SocketWait& wait)
        : coroutine(record, handler, reader, writer, clock, wait) {}

    ReadCameraCountFromHostFunction reader;
    WriteCharToHostFunction writer;
    GetCameraCountCoroutine coroutine;
};

BhIPHost::Impl::IPHostGetCameraCountFromHostTask::IPHostGetCameraCountFromHostTask(BtClockInterface& clock,
                                                                                   SocketWait& wait)
    : clock(&clock), wait(&wait) {}

// Defined here, below Work, because deleting the owned Work needs its complete type.
BhIPHost::Impl::IPHostGetCameraCountFromHostTask::~IPHostGetCameraCountFromHostTask() = default;

// The first step runs at once, so isDone() can be true right after start: for a placeholder, or
// when the command could not be written.
void BhIPHost::Impl::IPHostGetCameraCountFromHostTask::start(Host& record, BtExceptionHandler& handler) {
    work = std::make_unique<Work>(record, handler, *clock, *wait);
    work->coroutine.step();
}

bool BhIPHost::Impl::IPHostGetCameraCountFromHostTask::isDone() { return !work || !work->coroutine.running; }

void BhIPHost::Impl::IPHostGetCameraCountFromHostTask::resume() {
    if (work)
        work->coroutine.step();
}

bool BhIPHost::Impl::IPHostGetCameraCountFromHostTask::finish() {
    // Read before the reset destroys the coroutine. Finishing early gives false and abandons the
    // exchange.
    const bool ok = work && !work->coroutine.running && work->coroutine.result;
    work.reset();
    return ok;
}

BhIPHost::Impl::RetrieveCameraCountsCoroutine::RetrieveCameraCountsCoroutine(
    const RetrieveCameraCountsParams& params, const RetrieveCameraCountsResources& resources)
    : RetrieveCameraCountsParams(params), RetrieveCameraCountsResources(resources) {}

// Null except while a host's connect is under way, since afterConnect drops the coroutine as soon
// as it has ended.
BhIPHost::Impl::ConnectHostCoroutine* BhIPHost::Impl::RetrieveCameraCountsCoroutine::connectCoroutine() {
    return connect.get();
}

void BhIPHost::Impl::RetrieveCameraCountsCoroutine::step() {
    if (!running)
        return;
    switch (state) {
    case kStart:
        if (host->hosts.size == 0) {
            handler->addError("No hosts specified");
            finishWith(false);
            return;
        }
        currentHost = 0;
        nextHost();
        return;
    case kConnecting:
        connect->step();
        // True from afterConnect or afterGetCameraCount means this host is counted and closed.
        // False means either a new wait or the end of the pass, and both leave nothing more to do
        // in this step.
        if (afterConnect())
            nextHost();
        return;
    default:
        getCameraCount->resume();
        if (afterGetCameraCount())
            nextHost();
        return;
    }
}

void BhIPHost::Impl::RetrieveCameraCountsCoroutine::nextHost() {
    // A loop rather than a recursion: placeholder hosts finish without waiting, one after another.
    for (;;) {
        // Reached only after every earlier host was counted, so running past the last record is
        // the success case.
        if (currentHost.value >= host->hosts.size) {
            finishWith(true);
            return;
        }
        connect = std::make_unique<ConnectHostCoroutine>(host->hosts[currentHost.value], *handler, *closeSockets, *wait,
                                                        *sockets, *clock);
        connect->step();
        // With two placeholders and then a real host, one call goes round twice without waiting
        // and returns on the third round, normally in kConnecting.
        if (!afterConnect())
            return;
    }
}

bool BhIPHost::Impl::RetrieveCameraCountsCoroutine::afterConnect() {
    if (connect->running) {
        state = kConnecting;
        return false;
    }
    const bool connected = connect->result;
    connect.reset();
    // The index is checked again before it is used, because select cycles may have passed since
    // nextHost checked it.
    if (!connected || currentHost.value >= host->hosts.size) {
        currentHost = BtNullable<int>();
        finishWith(false);
        return false;
    }
    getCameraCount->start(host->hosts[currentHost.value], *handler);
    // The exchange may be over already, as with a placeholder, so its outcome is looked at now
    // instead of after a select cycle.
    return afterGetCameraCount();
}

bool BhIPHost::Impl::RetrieveCameraCountsCoroutine::afterGetCameraCount() {
    if (!getCameraCount->isDone()) {
        state = kAsking;
        return false;
    }
    // Collected before the index check, so that the task is released on each path.
    const bool answered = getCameraCount->finish();
    if (currentHost.value >= host->hosts.size) {
        currentHost = BtNullable<int>();
        finishWith(false);
        return false;
    }
    Host& record = host->hosts[currentHost.value];
    // Closed before the answer is judged, so that success and failure both release the connection;
    // the pass holds one host's connection at a time.
    closeHostSocket->call(record);
    if (!answered) {
        handler->reportError("Failed to get camera count from %s.", record.name.printable().cStr());
        currentHost = BtNullable<int>();
        finishWith(false);
        return false;
    }
    currentHost = currentHost.value + 1;
    return true;
}

void BhIPHost::Impl::RetrieveCameraCountsCoroutine::finishWith(bool ok) {
    // Covers the hosts counted earlier in this pass: if two hosts gave 4 and 8 and the third
    // fails, all three end up null.
    if (!ok)
        dropCameraCounts(*host);
    result = ok;
    running = false;
}

BhIPHost::Impl::IPHostRetrieveCameraCountsTask::IPHostRetrieveCameraCountsTask(BhIPHost& host,
                                                                               SocketsInterface& sockets,
                                                                               BtClockInterface& clock,
                                                                               SocketWait& wait)
    : host(&host), sockets(&sockets), clock(&clock), wait(&wait), closeSockets(host), getCameraCount(clock, wait) {}

void BhIPHost::Impl::IPHostRetrieveCameraCountsTask::start(BtExceptionHandler& handler) {
    RetrieveCameraCountsParams params = {&handler};
    RetrieveCameraCountsResources resources = {host,    &closeSockets,   wait, sockets,
                                               clock, &getCameraCount, &closeHostSocket};
    // A coroutine dropped in mid-connect closes its new descriptor and makes the shared wait idle.
    // That has to happen before the new coroutine's first step arms the same wait.
    coroutine.reset();
    coroutine = std::make_unique<RetrieveCameraCountsCoroutine>(params, resources);
    coroutine->step();
}

bool BhIPHost::Impl::IPHostRetrieveCameraCountsTask::isDone() { return !coroutine || !coroutine->running; }

void BhIPHost::Impl::IPHostRetrieveCameraCountsTask::resume() {
    if (coroutine)
        coroutine->step();
}

bool BhIPHost::Impl::IPHostRetrieveCameraCountsTask::finish() {
    const bool ok = coroutine && !coroutine->running && coroutine->result;
    coroutine.reset();
    return ok;
}

BhIPHost::Impl::HostInitTask::HostInitTask(RetrieveCameraCountsTaskInterface& counts,
                                           RetrieveThresholdsFunctionInterface& thresholds)
    : counts(&counts), thresholds(&thresholds) {}

// Resets everything a previous run left, so one task can be started again, then takes the first
// step. The handler is kept by pointer and must live until the task is done.
void BhIPHost::Impl::HostInitTask::start(bool doThresholds, BtExceptionHandler& handler) {
    this->doThresholds = doThresholds;
    this->handler = &handler;
    state = kStart;
    result = false;
    running = true;
    step();
}

bool BhIPHost::Impl::HostInitTask::isDone() { return !running; }

void BhIPHost::Impl::HostInitTask::resume() { step(); }

bool BhIPHost::Impl::HostInitTask::finish() {
    const bool ok = !running && result;
    state = kStart;
    result = false;
    return ok;
}

void BhIPHost::Impl::HostInitTask::step() {
    if (!running)
        return;
    if (state == kStart)
        counts->start(*handler);
    else
        counts->resume();
    if (!counts->isDone()) {
        state = kCounting;
        return;
    }
    const bool counted = counts->finish();
    // The thresholds are asked for only after a successful count and only when wanted. That call
    // runs to its end inside this step, so the caller's select loop stands still meanwhile.
    result = counted && (!doThresholds || thresholds->call(*handler));
    running = false;
}

// Drives the task supplied by hostInitTask() through start, resume and finish, with thresholds
// always requested. The result is collected here, so callers need to look only at running and
// result.
void BhIPHost::Impl::AbstractInitCoroutine::step() {
    if (!running)
        return;
    HostInitTaskInterface& task = hostInitTask();
    if (state == kStart)
        task.start(true, *handler);
    else
        task.resume();
    if (!task.isDone()) {
        state = kInitialising;
        return;
    }
    result = task.finish();
    running = false;
}

// The socket calls are chosen once, here: replacing them later does not affect an initialisation
// already created. The counting task and the outer loop must use the same wait and clock, hence
// the shared members.
BhIPHost::InitCoroutine::InitCoroutine(BhIPHost& host, BtExceptionHandler& handler)
    : AbstractInitCoroutine(handler), counts(host, host.socketCalls(), clock, wait), thresholds(host), task(counts, thresholds) {}

BhIPHost::Impl::HostInitTaskInterface& BhIPHost::InitCoroutine::hostInitTask() { return task; }

namespace {

// Steps a task or coroutine that has taken its first step until it has finished, one select cycle
// over wait before each further step.
template <class Done, class Step>
void runToCompletion(BtSelector& selector, BhIPHost::Impl::SocketWait& wait, BtClockInterface& clock, Done done,
                     Step step) {
    // Tested before selecting, since the first step may have finished the work and left nothing to
    // wait for.
    while (!done()) {
        BhIPHost::selectOnce(selector, wait, clock);
        step();
    }
}

} // namespace

// The blocking form, built on the same pendingInit as the stepwise one, so calling it discards an
// initialisation that is still pending.
bool BhIPHost::initialise(BtExceptionHandler& handler) {
    BtSystemSelector selector;
    startInitialise(handler);
    runPendingInit(selector);
    const bool ok = pendingInit->result;
    pendingInit.reset();
    return ok;
}

void BhIPHost::startInitialise(BtExceptionHandler& handler) {
    // Dropping an unfinished initialisation first lets its half-made connect close its own
    // descriptor before the new one begins on the same records.
    pendingInit.reset();
    pendingInit = std::make_unique<InitCoroutine>(*this, handler);
    pendingInit->step();
}

void BhIPHost::runPendingInit(BtSelector& selector) {
    if (!pendingInit)
        return;
    InitCoroutine& init = *pendingInit;
    // Uses the wait and clock inside the pending object, because those are the ones its coroutines
    // arm and read. The object stays in place afterwards for the caller to take the result.
    runToCompletion(
        selector, init.wait, init.clock, [&init] { return !init.running; }, [&init] { init.step(); });
}

// Also true when nothing was started, so a polling loop ends; finishInitialise() then gives false.
bool BhIPHost::initialiseDone() const { return !pendingInit || !pendingInit->running; }

// For a caller with its own select loop: startInitialise, then this before and
// initialisePostSelect after each select until initialiseDone, then finishInitialise. The handler
// given at the start must live until then.
void BhIPHost::initialisePreSelect(BtPreSelectInterface& pre) {
    if (pendingInit)
        pendingInit->wait.preSelect(pre, pendingInit->clock.now());
}

void BhIPHost::initialisePostSelect(BtPostSelectInterface& post, bool waitFailed) {
    if (!pendingInit)
        return;
    // The wait must take in the select's outcome before the step, which acts only on its flags.
    pendingInit->wait.postSelect(post, pendingInit->clock.now(), waitFailed);
    pendingInit->step();
}

bool BhIPHost::finishInitialise() {
    // Calling this too early gives false and abandons the work, since the reset below destroys the
    // coroutine either way.
    const bool ok = pendingInit && !pendingInit->running && pendingInit->result;
    pendingInit.reset();
    return ok;
}

bool BhIPHost::retrieveCameraCounts(BtExceptionHandler& handler) {
    BtSystemSelector selector;
    BtSystemClock clock;
    Impl::SocketWait wait;
    // Declared last so that it is destroyed first, while the wait and clock it points to still
    // exist.
    Impl::IPHostRetrieveCameraCountsTask task(*this, socketCalls(), clock, wait);
    task.start(handler);
    runToCompletion(
        selector, wait, clock, [&task] { return task.isDone(); }, [&task] { task.resume(); });
    return task.finish();
}

// Counts the cameras, then reads the thresholds if asked to. It runs on local objects and leaves a
// pending initialisation object alone, though both work on the same host records.
bool BhIPHost::initialiseHosts(bool doThresholds, BtExceptionHandler& handler) {
    BtSystemSelector selector;
    BtSystemClock clock;
    Impl::SocketWait wait;
    Impl::IPHostRetrieveCameraCountsTask counts(*this, socketCalls(), clock, wait);
    Impl::IPHostRetrieveThresholdsFunction thresholds(*this);
    Impl::HostInitTask task(counts, thresholds);
    task.start(doThresholds, handler);
    runToCompletion(
        selector, wait, clock, [&task] { return task.isDone(); }, [&task] { task.resume(); });
    return task.finish();
}

// Expects a record that is already connected, or a disabled one, and leaves the connection open;
// the counting pass, by contrast, connects and closes around this exchange.
bool BhIPHost::getCameraCountFromHost(Host& record, BtExceptionHandler& handler) {
    BtSystemSelector selector;
    BtSystemClock clock;
    Impl::SocketWait wait;
    Impl::ReadCameraCountFromHostFunction reader;
    Impl::WriteCharToHostFunction writer;
    Impl::GetCameraCountCoroutine coroutine(record, handler, reader, writer, clock, wait);
    coroutine.step();
    runToCompletion(
        selector, wait, clock, [&coroutine] { return !coroutine.running; }, [&coroutine] { coroutine.step(); });
    return coroutine.result;
}
