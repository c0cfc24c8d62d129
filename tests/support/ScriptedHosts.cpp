// ScriptedHosts: scripted hosts on 127.0.0.1 and a host set over them, started, connected and torn down for one test.
#include "tests/support/ScriptedHosts.h"

#include "tests/support/HostScripts.h"

namespace hosttest {

// Turns connection scripts into running peers and a host set that points at them, then tears both
// down and reports what went wrong. Each peer gets the scripts of its connections before it
// starts, and the set is built over the started peers in script order. A test constructs this,
// calls connect, talks through set and ends with finish.
ScriptedHosts::ScriptedHosts(const std::vector<PeerScript>& scripts, int flags, int cameras, EventLog* log) {
    std::vector<const HostPeer*> started;
    for (const PeerScript& script : scripts) {
        peers.emplace_back(new HostPeer(script.name, log));
        for (const std::vector<Step>& steps : script.connections)
            peers.back()->onConnection(steps);
        peers.back()->start();
        started.push_back(peers.back().get());
    }
    useHosts(set, started, flags, cameras);
}

ScriptedHosts::~ScriptedHosts() {
    if (!finished)
        finish();
}

testing::AssertionResult ScriptedHosts::connect() {
    if (set.connectSockets(handler))
        return testing::AssertionSuccess();
    std::string reasons;
    for (const BtExceptionHandler::Message* m = handler.top(); m != nullptr; m = m->next())
        reasons += std::string(m->text().cStr()) + "\n";
    return testing::AssertionFailure() << "connecting failed: " << reasons;
}

void ScriptedHosts::finish() {
    // Set first, so that the destructor does not finish the peers a second time after a test has
    // called this itself.
    finished = true;
    set.closeSockets();
    for (size_t i = 0; i < peers.size(); ++i) {
        peers[i]->finish();
        EXPECT_EQ("", peers[i]->failures()) << "peer " << i;
    }
}

} // namespace hosttest
