// SimServer: the simulated hosts of one program: their listening sockets, their clients and the frame clock.
#include "tools/simhost/SimServer.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <iostream>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// One poll loop does all the work: it makes the frame that is due, lets each connection tick and
// flush, drops finished ones, sleeps until the next frame or release, then accepts clients, reads
// input and passes changes on. listen comes before run, because it fills listeners in the order of
// hosts and accept relies on equal indexes. Frames are counted from start on a steady clock; wall
// time is read once, to offset the timecode.
constexpr int kListenBacklog = 16;
/// The loop wakes at least this often, in milliseconds.
constexpr int kLongestWaitMs = 100;

// A steady clock, so setting the system time neither skips nor repeats frames.
double monotonicSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int totalCameras(const SimOptions& options) {
    int total = 0;
    for (const SimHostOptions& host : options.hosts)
        total += host.cameras;
    return total;
}

/// A non-blocking socket listening on 127.0.0.1:port; -1 with errno set on failure.
int listenOnLoopback(int port, int& bound) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    // Lets a restarted program bind its port while old connections linger in TIME_WAIT.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    socklen_t size = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, kListenBacklog) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        // close may overwrite errno, from which the caller builds its message.
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return -1;
    }
    // With port 0 the kernel picks a free port, so the bound one is read back from the socket.
    bound = ntohs(address.sin_port);
    return fd;
}

}  // namespace

SimServer::SimServer(const SimOptions& options)
    : options(options), scene(options.markers, options.seed, totalCameras(options)) {
    // Camera numbers run on across the hosts: with hosts of 4 and 6 cameras the first numbers are
    // 0 and 4, and the scene gets 10.
    int first = 0;
    for (const SimHostOptions& host : options.hosts) {
        hosts.emplace_back(new SimHost(host, first, options.rate, options.seed));
        first += host.cameras;
    }
}

SimServer::~SimServer() {
    // Connections hold on to their hosts, so they go while the hosts still exist.
    connections.clear();
    for (int fd : listeners)
        ::close(fd);
}

bool SimServer::listen(std::string& error) {
    if (!options.logFile.empty()) {
        if (!log.open(options.logFile, error))
            return false;
        for (const std::unique_ptr<SimHost>& host : hosts)
            host->log = &log;
    }
    for (size_t i = 0; i < hosts.size(); ++i) {
        int port = 0;
        const int fd = listenOnLoopback(hosts[i]->options().port, port);
        if (fd < 0) {
            error = "cannot listen on 127.0.0.1:" + std::to_string(hosts[i]->options().port) + ": " +
                    std::strerror(errno);
            return false;
        }
        // Stored at once, so that the destructor closes it even when a later host fails to listen.
        listeners.push_back(fd);
        hosts[i]->port = port;
        std::cout << "simhost: host " << i + 1 << " listening on 127.0.0.1:" << port << std::endl;
    }
    return true;
}

void SimServer::run(const volatile std::sig_atomic_t& stop) {
    start = monotonicSeconds();
    const std::time_t wall = std::time(nullptr);
    std::tm local{};
    localtime_r(&wall, &local);
    // Frames since local midnight: a start at 01:00:00 with rate 50 gives 180000.
    startFrames = (local.tm_hour * 3600L + local.tm_min * 60L + local.tm_sec) * options.rate;

    std::vector<pollfd> entries;
    while (!stop) {
        double now = monotonicSeconds();
        frameTick(now);
        for (auto& connection : connections) {
            connection->tick(now);
            connection->flush(now);
        }
        // Erasing comes before the poll entries are built; from there to the end of the pass
        // connections may only grow at the end, which keeps the indexes of both in step.
        connections.erase(std::remove_if(connections.begin(), connections.end(),
                                         [](const std::unique_ptr<SimConnection>& c) { return c->finished(); }),
                          connections.end());

        entries.clear();
        for (int fd : listeners)
            entries.push_back(pollfd{fd, POLLIN, 0});
        double wake = start + (lastFrame + 1) / double(options.rate);
        for (auto& connection : connections) {
            short events = 0;
            if (connection->wantsRead())
                events |= POLLIN;
            if (connection->wantsWriteAt(now))
                events |= POLLOUT;
            entries.push_back(pollfd{connection->descriptor(), events, 0});
            wake = std::min(wake, connection->nextRelease());
        }
        // Rounded up so that poll does not return just before the tick and spin: 14.7 ms left
        // becomes 15. A wake time already past gives 0, not a negative value, which would block
        // forever.
        const int waitMs = std::max(0, std::min(kLongestWaitMs, static_cast<int>(std::ceil((wake - now) * 1000))));
        // A signal ends poll with EINTR; the pass then finishes and the loop condition sees stop.
        if (::poll(entries.data(), entries.size(), waitMs) < 0 && errno != EINTR) {
            std::cerr << "simhost: poll: " << std::strerror(errno) << "\n";
            return;
        }
        now = monotonicSeconds();
        for (size_t i = 0; i < listeners.size(); ++i) {
            // The sockets are non-blocking, so the loop ends once accept finds no client; the
            // bound keeps a flood of clients from holding up the frames.
            for (int pending = 0; (entries[i].revents & POLLIN) && pending < kListenBacklog && accept(i); ++pending) {
            }
        }
        // Clients accepted just now sit behind the polled ones and have no entry yet; they are
        // served from the next pass on.
        const size_t polled = entries.size() - listeners.size();
        for (size_t i = 0; i < polled && i < connections.size(); ++i) {
            const short revents = entries[listeners.size() + i].revents;
            if (revents & (POLLIN | POLLHUP | POLLERR))
                connections[i]->readInput(now);
            if (revents & POLLOUT)
                connections[i]->flush(now);
        }
        reportChanges(now);
    }
}

bool SimServer::accept(size_t index) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    const int fd = ::accept4(listeners[index], reinterpret_cast<sockaddr*>(&address), &size,
                             SOCK_NONBLOCK | SOCK_CLOEXEC);
    // Any failure, not just an empty queue, ends the caller's accept loop for this pass.
    if (fd < 0)
        return false;
    SimHost& host = *hosts[index];
    char text[INET_ADDRSTRLEN] = "";
    ::inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
    const std::string peer = std::string(text) + ":" + std::to_string(ntohs(address.sin_port));
    const size_t served = static_cast<size_t>(std::count_if(
        connections.begin(), connections.end(), [&](const std::unique_ptr<SimConnection>& c) { return &c->owner() == &host; }));
    if (served >= kMaxSimConnectionsPerHost) {
        host.report("client " + peer + " turned away: " + std::to_string(served) + " clients already");
        ::close(fd);
        // Still true, since a client was taken from the queue and more may wait behind it.
        return true;
    }
    host.report("client " + peer + " connected");
    connections.emplace_back(new SimConnection(fd, host, peer));
    return true;
}

void SimServer::frameTick(double now) {
    const long frame = static_cast<long>(std::floor((now - start) * options.rate));
    // Runs once per frame number. After a delay the missed frames are skipped, not made up: at
    // rate 50, 0.13 s after the start gives frame 6, whatever came before.
    if (frame <= lastFrame)
        return;
    lastFrame = frame;
    const std::vector<SimPoint> markers = scene.markerPositions(double(frame) / options.rate);
    // Every host prepares its frame before any connection is told of it.
    for (auto& host : hosts)
        host->prepareFrame(scene, markers);

    // At rate 50 a total of 180125 splits into 01:00:02 and frame 25; the hour wraps at 24.
    const long total = startFrames + frame;
    BtTimecode timecode{};
    timecode.frame = static_cast<int>(total % options.rate);
    timecode.second = static_cast<int>(total / options.rate % 60);
    timecode.minute = static_cast<int>(total / (60L * options.rate) % 60);
    timecode.hour = static_cast<int>(total / (3600L * options.rate) % 24);
    timecode.rate = options.rate;
    for (auto& connection : connections)
        connection->frameTick(static_cast<int>(frame), timecode, now);
}

// Changes gathered while reading input go to all clients of the same host, including the one that
// caused them.
void SimServer::reportChanges(double now) {
    for (auto& host : hosts) {
        for (const SimChange& change : host->takeChanges()) {
            for (auto& connection : connections) {
                if (&connection->owner() == host.get())
                    connection->reportChange(change, now);
            }
        }
    }
}
