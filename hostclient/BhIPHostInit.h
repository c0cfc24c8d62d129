// BhIPHost initialisation: the camera-count and threshold passes as tasks stepped by a select loop.
#pragma once

#include <memory>

#include "hostclient/BhIPHost.h"
#include "hostclient/BhIPHostConnect.h"
#include "hostclient/BhIPHostWait.h"
#include "toolkit/BtSystemClock.h"

// Tasks: start begins the work and takes its first step; isDone is true once it has finished;
// resume takes the next step after a select cycle; finish returns the result and releases the
// work's state. start may be called again after finish.

/// Connects, asks and closes every host of a set in turn.
class BhIPHost::Impl::RetrieveCameraCountsTaskInterface {
public:
    virtual void start(BtExceptionHandler& handler) = 0;
    virtual bool isDone() = 0;
    virtual void resume() = 0;
    virtual bool finish() = 0;

protected:
    ~RetrieveCameraCountsTaskInterface() = default;
};

/// Asks one connected host for its camera count.
class BhIPHost::Impl::GetCameraCountFromHostTaskInterface {
public:
    virtual void start(Host& record, BtExceptionHandler& handler) = 0;
    virtual bool isDone() = 0;
    virtual void resume() = 0;
    virtual bool finish() = 0;

protected:
    ~GetCameraCountFromHostTaskInterface() = default;
};

/// The camera-count pass, then, when doThresholds is set, the threshold pass.
class BhIPHost::Impl::HostInitTaskInterface {
public:
    virtual void start(bool doThresholds, BtExceptionHandler& handler) = 0;
    virtual bool isDone() = 0;
    virtual void resume() = 0;
    virtual bool finish() = 0;

protected:
    ~HostInitTaskInterface() = default;
};

/// Reads the reply to cgc from a readable record.
class BhIPHost::Impl::ReadCameraCountFromHostFunctionInterface {
public:
    /// count and flags are set from the reply, which may take seconds more to come whole; false
    /// when it is invalid.
    virtual bool call(Host& record, float seconds, int& count, int& flags) = 0;

protected:
    ~ReadCameraCountFromHostFunctionInterface() = default;
};

/// Writes one byte to a record.
class BhIPHost::Impl::WriteCharToHostFunctionInterface {
public:
    virtual bool call(int byte, Host& record, BtExceptionHandler& handler) = 0;

protected:
    ~WriteCharToHostFunctionInterface() = default;
};

/// Closes one record.
class BhIPHost::Impl::CloseHostSocketFunctionInterface {
public:
    virtual void call(Host& record) = 0;

protected:
    ~CloseHostSocketFunctionInterface() = default;
};

/// Fetches the thresholds of every host of a set.
class BhIPHost::Impl::RetrieveThresholdsFunctionInterface {
public:
    virtual bool call(BtExceptionHandler& handler) = 0;

protected:
    ~RetrieveThresholdsFunctionInterface() = default;
};

/// BhDovraProtocol::readCameraCountReply on a socket borrowing the record's descriptor.
class BhIPHost::Impl::ReadCameraCountFromHostFunction final : public ReadCameraCountFromHostFunctionInterface {
public:
    bool call(Host& record, float seconds, int& count, int& flags) override;
};

/// The record's write of one byte; true when it was written.
class BhIPHost::Impl::WriteCharToHostFunction final : public WriteCharToHostFunctionInterface {
public:
    bool call(int byte, Host& record, BtExceptionHandler& handler) override;
};

/// BhIPHost::closeHostSocket.
class BhIPHost::Impl::IPHostCloseHostSocketFunction final : public CloseHostSocketFunctionInterface {
public:
    void call(Host& record) override;
};

/// retrieveThresholds of one BhIPHost (not owned); when it fails, no record keeps a camera count.
class BhIPHost::Impl::IPHostRetrieveThresholdsFunction final : public RetrieveThresholdsFunctionInterface {
public:
    explicit IPHostRetrieveThresholdsFunction(BhIPHost& host) : host(&host) {}
    bool call(BtExceptionHandler& handler) override;

private:
    BhIPHost* host;
};

/// The cgc question to one connected record. State 0 start, 1 waiting for the reply. Everything
/// it is given must outlive it.
class BhIPHost::Impl::GetCameraCountCoroutine {
public:
    static constexpr int kStart = 0;
    static constexpr int kWaitingForReply = 1;

    GetCameraCountCoroutine(Host& record, BtExceptionHandler& handler, ReadCameraCountFromHostFunctionInterface& reader,
                            WriteCharToHostFunctionInterface& writer, BtClockInterface& clock, SocketWait& wait);
    GetCameraCountCoroutine(const GetCameraCountCoroutine&) = delete;
    GetCameraCountCoroutine& operator=(const GetCameraCountCoroutine&) = delete;

    /// State 0: a placeholder (disabled) record needs no question (true). Otherwise the three bytes
    /// of cgc are written one at a time (a failed one ends with false) and the wait registers the
    /// descriptor (readable) with a deadline kDeadlineSeconds from now. State 1: nothing until the
    /// wait is ready or timed out; then the reply is read whole within what is left of the deadline,
    /// and a valid one sets numCameras and capabilityFlags (true)
    /// or pushes "Invalid response"; a count above BhDovraProtocol::kMaxCamerasPerHost is refused
    /// with an error naming it, the record unchanged; the deadline passing pushes "No response".
    /// Finished.
    void step();

    int state = kStart;
    bool result = false;
    bool running = true;

private:
    Host* record;
    BtExceptionHandler* handler;
    ReadCameraCountFromHostFunctionInterface* reader;
    WriteCharToHostFunctionInterface* writer;
    BtClockInterface* clock;
    SocketWait* wait;
    bool* watchedReady = nullptr;
    bool* watchedTimedOut = nullptr;
};

/// GetCameraCountFromHostTaskInterface over a fresh GetCameraCountCoroutine per start. The clock
/// and wait record must outlive it.
class BhIPHost::Impl::IPHostGetCameraCountFromHostTask final : public GetCameraCountFromHostTaskInterface {
public:
    IPHostGetCameraCountFromHostTask(BtClockInterface& clock, SocketWait& wait);
    ~IPHostGetCameraCountFromHostTask();

    /// Replaces any previous work by a new coroutine over record and steps it.
    void start(Host& record, BtExceptionHandler& handler) override;
    /// True without work.
    bool isDone() override;
    void resume() override;
    /// The result (false without work); the work is deleted.
    bool finish() override;

private:
    struct Work;

    std::unique_ptr<Work> work;
    BtClockInterface* clock;
    SocketWait* wait;
};

/// What a RetrieveCameraCountsCoroutine is asked for.
struct BhIPHost::Impl::RetrieveCameraCountsParams {
    BtExceptionHandler* handler;
};

/// What a RetrieveCameraCountsCoroutine works with; none of it owned.
struct BhIPHost::Impl::RetrieveCameraCountsResources {
    BhIPHost* host;
    CloseSocketsFunctionInterface* closeSockets;
    SocketWait* wait;
    SocketsInterface* sockets;
    BtClockInterface* clock;
    GetCameraCountFromHostTaskInterface* getCameraCount;
    CloseHostSocketFunctionInterface* closeHostSocket;
};

/// The camera-count pass: for each host in turn connect (state 1), ask (state 2) and close. Any
/// failure ends it with false; the hosts after it are not visited.
class BhIPHost::Impl::RetrieveCameraCountsCoroutine : public RetrieveCameraCountsParams,
                                                      public RetrieveCameraCountsResources {
public:
    static constexpr int kStart = 0;
    static constexpr int kConnecting = 1;
    static constexpr int kAsking = 2;

    RetrieveCameraCountsCoroutine(const RetrieveCameraCountsParams& params,
                                  const RetrieveCameraCountsResources& resources);
    RetrieveCameraCountsCoroutine(const RetrieveCameraCountsCoroutine&) = delete;
    RetrieveCameraCountsCoroutine& operator=(const RetrieveCameraCountsCoroutine&) = delete;

    /// State 0 with no hosts pushes "No hosts specified" (false). A failed connect has closed
    /// everything; a failed question closes the host asked and pushes "Failed to get camera count
    /// from <text>.". True after the last host. On a failure no record keeps a camera count, not
    /// even those counted before it.
    void step();
    /// The connect in progress; null outside state 1.
    ConnectHostCoroutine* connectCoroutine();

    int state = kStart;
    bool result = false;
    bool running = true;
    /// The index of the host being handled; null before the first and after a failure.
    BtNullable<int> currentHost;

private:
    // Continues with the host at currentHost, or finishes after the last one.
    void nextHost();
    // Each true when the current host is done and the next one is due.
    bool afterConnect();
    bool afterGetCameraCount();
    void finishWith(bool ok);

    std::unique_ptr<ConnectHostCoroutine> connect;
};

/// RetrieveCameraCountsTaskInterface over one BhIPHost with the standard functions. Everything it
/// is given must outlive it.
class BhIPHost::Impl::IPHostRetrieveCameraCountsTask final : public RetrieveCameraCountsTaskInterface {
public:
    IPHostRetrieveCameraCountsTask(BhIPHost& host, SocketsInterface& sockets, BtClockInterface& clock,
                                   SocketWait& wait);

    /// Builds the coroutine afresh and steps it.
    void start(BtExceptionHandler& handler) override;
    /// True without a coroutine.
    bool isDone() override;
    void resume() override;
    /// The result (false without a coroutine); the coroutine is discarded.
    bool finish() override;

private:
    BhIPHost* host;
    SocketsInterface* sockets;
    BtClockInterface* clock;
    SocketWait* wait;
    IPHostCloseSocketsFunction closeSockets;
    IPHostCloseHostSocketFunction closeHostSocket;
    IPHostGetCameraCountFromHostTask getCameraCount;
    std::unique_ptr<RetrieveCameraCountsCoroutine> coroutine;
};

/// The camera-count task (state 1 while it runs), then, when doThresholds is set, the thresholds
/// function; the task and function must outlive it.
class BhIPHost::Impl::HostInitTask final : public HostInitTaskInterface {
public:
    static constexpr int kStart = 0;
    static constexpr int kCounting = 1;

    HostInitTask(RetrieveCameraCountsTaskInterface& counts, RetrieveThresholdsFunctionInterface& thresholds);

    void start(bool doThresholds, BtExceptionHandler& handler) override;
    bool isDone() override;
    void resume() override;
    bool finish() override;

    int state = kStart;
    bool result = false;
    bool running = false;

private:
    void step();

    bool doThresholds = false;
    BtExceptionHandler* handler = nullptr;
    RetrieveCameraCountsTaskInterface* counts;
    RetrieveThresholdsFunctionInterface* thresholds;
};

/// The initialisation as one coroutine (state 0 start, 1 initialising) over the HostInitTask that
/// hostInitTask gives; the handler must outlive it.
class BhIPHost::Impl::AbstractInitCoroutine {
public:
    static constexpr int kStart = 0;
    static constexpr int kInitialising = 1;

    explicit AbstractInitCoroutine(BtExceptionHandler& handler) : handler(&handler) {}
    virtual ~AbstractInitCoroutine() = default;
    AbstractInitCoroutine(const AbstractInitCoroutine&) = delete;
    AbstractInitCoroutine& operator=(const AbstractInitCoroutine&) = delete;

    /// State 0 starts the task with doThresholds set, state 1 resumes it; once it is done the
    /// result is its finish.
    void step();

    int state = kStart;
    bool result = false;
    bool running = true;

protected:
    virtual HostInitTaskInterface& hostInitTask() = 0;

private:
    BtExceptionHandler* handler;
};

/// One initialisation of a BhIPHost with everything it uses: the host set's socket calls, the
/// system's clock, the one wait record of all its waits, the camera-count task, the thresholds
/// function and the HostInitTask over them.
class BhIPHost::InitCoroutine final : public Impl::AbstractInitCoroutine {
public:
    InitCoroutine(BhIPHost& host, BtExceptionHandler& handler);

    BtSystemClock clock;
    Impl::SocketWait wait;

protected:
    Impl::HostInitTaskInterface& hostInitTask() override;

private:
    Impl::IPHostRetrieveCameraCountsTask counts;
    Impl::IPHostRetrieveThresholdsFunction thresholds;
    Impl::HostInitTask task;
};
