// ScriptedHosts: scripted hosts on 127.0.0.1 and a host set over them, started, connected and torn down for one test.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hostclient/BhIPHost.h"
#include "tests/support/HostPeer.h"
#include "toolkit/BtExceptionHandler.h"

namespace hosttest {

/// The name of one peer and the scripts of its connections, one per connection in order.
struct PeerScript {
    PeerScript(std::string name, std::vector<Step> first) : name(std::move(name)) {
        connections.push_back(std::move(first));
    }
    /// A peer that expects no connection at all.
    static PeerScript unconnected(std::string name) { return PeerScript(std::move(name)); }
    /// Adds the script of the peer's next connection.
    PeerScript& then(std::vector<Step> steps) {
        connections.push_back(std::move(steps));
        return *this;
    }

    std::string name;
    std::vector<std::vector<Step> > connections;

private:
    explicit PeerScript(std::string name) : name(std::move(name)) {}
};

/// One peer per script, started at construction, and set with one record per peer in order, each
/// with the given capability flags and camera count (a test that needs other host texts gives set
/// its own, from peer(i).hostText()). finish (run by the destructor when the test did not) closes
/// the set's sockets, waits for every peer and fails the test for every peer whose scripts did not
/// go as written; peer(i).connections() then tells how many connections each served.
class ScriptedHosts {
public:
    /// The peers note what they see in log when one is given.
    ScriptedHosts(const std::vector<PeerScript>& scripts, int flags, int cameras, EventLog* log = nullptr);
    ~ScriptedHosts();
    ScriptedHosts(const ScriptedHosts&) = delete;
    ScriptedHosts& operator=(const ScriptedHosts&) = delete;

    /// connectSockets with handler; on failure the reasons on handler are the failure message.
    testing::AssertionResult connect();
    /// Closes the set's sockets, finishes every peer and expects none to have failures.
    void finish();
    /// The peer of scripts[i].
    HostPeer& peer(size_t i) { return *peers.at(i); }
    /// "127.0.0.1:<port>" of the peer of scripts[i].
    std::string hostText(size_t i) const { return peers.at(i)->hostText(); }

    BhIPHost set;
    BtExceptionHandler handler;

private:
    std::vector<std::unique_ptr<HostPeer> > peers;
    bool finished = false;
};

} // namespace hosttest
