// BhIPHost connecting: the socket calls it makes, and the coroutines of a non-blocking connect.
#pragma once

#include <memory>

#include "hostclient/BhIPHost.h"
#include "hostclient/BhIPHostWait.h"

/// The socket calls of connecting, so that another implementation can stand in.
class BhIPHost::Impl::SocketsInterface {
public:
    /// A new socket descriptor, or -1.
    virtual int create() = 0;
    /// The system's close; its result.
    virtual int close(int fd) = 0;
    /// TCP_NODELAY set to on; 0 on success.
    virtual int setNoDelay(int fd, int on) = 0;
    virtual int setNonBlocking(int fd) = 0;
    virtual int setBlocking(int fd) = 0;
    /// Starts connecting fd to hostName on port: true when connected or in progress. False with
    /// error set to the system error of the failed connect, or 0 when the name does not resolve.
    virtual bool connect(int fd, const char* hostName, int port, int& error) = 0;
    /// The pending error of fd (SO_ERROR); 0 for none.
    virtual int socketError(int fd) = 0;

protected:
    ~SocketsInterface() = default;
};

/// The socket calls over the TCP socket layer.
class BhIPHost::Impl::SystemSockets final : public SocketsInterface {
public:
    int create() override;
    int close(int fd) override;
    int setNoDelay(int fd, int on) override;
    int setNonBlocking(int fd) override;
    int setBlocking(int fd) override;
    bool connect(int fd, const char* hostName, int port, int& error) override;
    int socketError(int fd) override;
};

/// Closes every record of a host set.
class BhIPHost::Impl::CloseSocketsFunctionInterface {
public:
    virtual void call() = 0;

protected:
    ~CloseSocketsFunctionInterface() = default;
};

/// closeSockets of one BhIPHost (not owned).
class BhIPHost::Impl::IPHostCloseSocketsFunction final : public CloseSocketsFunctionInterface {
public:
    explicit IPHostCloseSocketsFunction(BhIPHost& host) : host(&host) {}
    void call() override;

private:
    BhIPHost* host;
};

/// The non-blocking connect of one socket, started by its constructor and stepped after every
/// select cycle until running is false; result is valid then. The wait record, sockets and handler
/// must outlive it; the clock is read only when it starts.
class BhIPHost::Impl::ConnectSocketCoroutine {
public:
    /// Switches fd to non-blocking and starts connecting it to hostName on port. When that fails
    /// at once, fd goes back to blocking, the error text is pushed and the coroutine has finished.
    /// Otherwise wait gets fd (writability) and a deadline kDeadlineSeconds from now.
    ConnectSocketCoroutine(const char* hostName, int port, int fd, BtExceptionHandler& handler, SocketWait& wait,
                           SocketsInterface& sockets, BtClockInterface& clock);
    ConnectSocketCoroutine(const ConnectSocketCoroutine&) = delete;
    ConnectSocketCoroutine& operator=(const ConnectSocketCoroutine&) = delete;

    /// Nothing until the wait is ready or timed out. Then wait goes idle and fd back to blocking:
    /// writable with no pending error gives true; a pending error pushes its text; the deadline
    /// passing pushes "Timed out.". Finished.
    void step();

    bool result = false;
    bool running = true;

private:
    int fd;
    BtExceptionHandler* handler;
    SocketWait* wait;
    SocketsInterface* sockets;
    bool* watchedReady = nullptr;
    bool* watchedTimedOut = nullptr;
};

/// The connect of one host record. State 0 start, 1 waiting for the socket connection, 2
/// finished. The record, handler, function, wait record, sockets and clock must outlive it.
class BhIPHost::Impl::ConnectHostCoroutine {
public:
    static constexpr int kStart = 0;
    static constexpr int kConnecting = 1;
    static constexpr int kFinished = 2;

    ConnectHostCoroutine(Host& record, BtExceptionHandler& handler, CloseSocketsFunctionInterface& closeSockets,
                         SocketWait& wait, SocketsInterface& sockets, BtClockInterface& clock);
    ConnectHostCoroutine(const ConnectHostCoroutine&) = delete;
    ConnectHostCoroutine& operator=(const ConnectHostCoroutine&) = delete;
    /// A connect abandoned while it waits closes its new descriptor and leaves the wait idle.
    ~ConnectHostCoroutine();

    /// Advances as far as it can without waiting. State 0 parses the host text (an invalid one
    /// fails); a placeholder takes its camera count and is disabled (true); otherwise a socket is
    /// created ("Unable to create socket." when it can't) and its connect started to the parsed
    /// name on the parsed port, or the record's port. Success gives the record the connected,
    /// blocking, TCP_NODELAY descriptor (a descriptor the record still held is closed first).
    /// Failure pushes "Could not connect to host <name> on port <port>." after the reason, closes
    /// the new descriptor and calls the close-sockets function.
    void step();

    int state = kStart;
    bool result = false;
    bool running = true;

private:
    void finish();
    void fail();

    Host* record;
    BtExceptionHandler* handler;
    CloseSocketsFunctionInterface* closeSockets;
    std::unique_ptr<ConnectSocketCoroutine> socketConnect;
    SocketWait* wait;
    SocketsInterface* sockets;
    BtClockInterface* clock;
    HostSpec spec;
    int port = 0;
    int newFd = -1;
};
