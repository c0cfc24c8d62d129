// SimServer: the simulated hosts of one program: their listening sockets, their clients and the frame clock.
#pragma once

#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "tools/simhost/SimConnection.h"
#include "tools/simhost/SimHost.h"
#include "tools/simhost/SimLog.h"
#include "tools/simhost/SimOptions.h"
#include "tools/simhost/SimScene.h"

/// Connections one simulated host serves at once; further clients are turned away.
constexpr size_t kMaxSimConnectionsPerHost = 32;

/// Runs every simulated host in one poll loop. All hosts make their frames at the same ticks of
/// one clock, with the same timecode, from the same scene.
class SimServer {
public:
    explicit SimServer(const SimOptions& options);
    ~SimServer();

    SimServer(const SimServer&) = delete;
    SimServer& operator=(const SimServer&) = delete;

    /// Listens on 127.0.0.1 for every host and prints "simhost: host <n> listening on
    /// 127.0.0.1:<port>" on standard output per host; false with the reason when a port cannot be
    /// had.
    bool listen(std::string& error);
    /// Serves until stop becomes non-zero.
    void run(const volatile std::sig_atomic_t& stop);

private:
    /// Accepts one pending client of host; false when none is pending.
    bool accept(size_t host);
    void frameTick(double now);
    void reportChanges(double now);

    SimOptions options;
    SimLog log;
    SimScene scene;
    std::vector<std::unique_ptr<SimHost> > hosts;
    std::vector<int> listeners;
    std::vector<std::unique_ptr<SimConnection> > connections;
    double start = 0;
    long startFrames = 0;
    long lastFrame = -1;
};
