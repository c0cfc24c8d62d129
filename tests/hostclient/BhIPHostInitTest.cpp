// Tests of host initialisation against scripted hosts on 127.0.0.1, deadlines in virtual time.
#include "hostclient/BhIPHostInit.h"

#include <chrono>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/HostPeer.h"
#include "tests/support/SocketTestSupport.h"
#include "tests/support/HostWaitFakes.h"
#include "tests/support/ProtocolPeer.h"
#include "tests/support/ScriptedHosts.h"
#include "tests/support/StatusText.h"
#include "toolkit/BtSystemSelector.h"

namespace {

using hosttest::expect;
using hosttest::messages;
using hosttest::PeerScript;
using hosttest::ScriptedHosts;
using hosttest::send;
using hosttest::u16;

// The cgt reply for the given thresholds.
std::string thresholdsReply(const std::vector<int>& values) {
    // The count goes first and each value follows in the same encoding, so {11, 12} becomes the
    // numbers 2, 11, 12. The count comes from the list itself, so a reply that announces more than
    // it carries has to be built by hand from u16() calls.
    std::string out = u16(static_cast<int>(values.size()));
    for (int v : values)
        out += u16(v);
    return out;
}

// Copies the record's array into a vector, so that EXPECT_EQ can compare whole lists and print
// both when they differ.
std::vector<int> thresholds(const BhIPHost::Host& record) {
    return std::vector<int>(record.thresholds.items, record.thresholds.items + record.thresholds.size);
}

// Used after successes and failures alike: an initialisation leaves no descriptor behind in either
// case, and a failing host is not marked as disabled.
void expectAllClosed(const BhIPHost& set) {
    for (int i = 0; i < set.hosts.size; ++i) {
        EXPECT_EQ(-1, set.hosts[i].fd) << "host " << i;
        EXPECT_FALSE(set.hosts[i].disabled) << "host " << i;
    }
}

// Each question has a connection of its own: the script's first list answers the count question on
// one connection, and the list added by then() answers the thresholds question on the next.
TEST(BhIPHostInitTest, OneHostGivesItsCountAndThresholds) {
    ScriptedHosts hosts({PeerScript("peer", {expect("cgc"), send(hosttest::bytes({0x00, 0x08}))})
                             .then({expect("cgt"), send(thresholdsReply({1, 2, 3, 4, 5, 6, 7, 300}))})},
                        0, 0);
    BhIPHost& set = hosts.set;
    set.setHosts(hosts.hostText(0).c_str(), 4000);
    BtExceptionHandler& handler = hosts.handler;
    ASSERT_TRUE(set.initialise(handler)) << (handler.top() ? handler.top()->text().cStr() : "");
    EXPECT_FALSE(handler.hasMessages());
    EXPECT_EQ(8, set.hosts[0].numCameras.value);
    // The reply was only the two bytes of the count, with no flags after it. That is a valid
    // answer and leaves the flags at 0.
    EXPECT_EQ(0, set.hosts[0].capabilityFlags);
    // The value 300 does not fit into one byte, so it shows that thresholds are read as wider
    // numbers.
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 6, 7, 300}), thresholds(set.hosts[0]));
    expectAllClosed(set);
    // The done state outlasts the blocking call, which has already returned its result.
    EXPECT_TRUE(set.initialiseDone());
    hosts.finish();
    EXPECT_EQ(2, hosts.peer(0).connections());
}

// Checks the order of the two passes as well as the results: all counts are fetched before the
// first thresholds question goes out. Both peers write into one log, which makes their order
// comparable.
TEST(BhIPHostInitTest, SeveralHostsAreVisitedOneAfterTheOther) {
    hosttest::EventLog log;
    ScriptedHosts hosts({PeerScript("first", {expect("cgc"), send(hosttest::bytes({0x00, 0x02, 0x00, 0x07}))})
                             .then({expect("cgt"), send(thresholdsReply({11, 12}))}),
                         PeerScript("second", {expect("cgc"), send(hosttest::bytes({0x00, 0x03}))})
                             .then({expect("cgt"), send(thresholdsReply({21, 22, 23}))})},
                        0, 0, &log);
    BhIPHost& set = hosts.set;
    // The middle entry has no peer. Its count of 3 comes from the number before the '#', so it
    // takes part in the camera numbering without a connection.
    set.setHosts((hosts.hostText(0) + ",3#placeholder," + hosts.hostText(1)).c_str(), 4000);
    BtExceptionHandler& handler = hosts.handler;
    ASSERT_TRUE(set.initialise(handler)) << (handler.top() ? handler.top()->text().cStr() : "");

    EXPECT_EQ(2, set.hosts[0].numCameras.value);
    // The first host's reply 00 02 00 07 holds the count 2 and then the flags 7. The second host
    // stops after its count and gets flags 0 below.
    EXPECT_EQ(7, set.hosts[0].capabilityFlags);
    EXPECT_EQ(3, set.hosts[1].numCameras.value);
    // Nobody is asked for these thresholds; the entry gets the value 170 for each of its three
    // cameras.
    EXPECT_EQ((std::vector<int>{170, 170, 170}), thresholds(set.hosts[1]));
    EXPECT_EQ(3, set.hosts[2].numCameras.value);
    EXPECT_EQ(0, set.hosts[2].capabilityFlags);
    EXPECT_EQ((std::vector<int>{21, 22, 23}), thresholds(set.hosts[2]));
    // 2 + 3 + 3 cameras, the entry without a peer included.
    EXPECT_EQ(8, set.totalCameraCount());
    int local = 0;
    // The first host has only two cameras, so camera 3 falls on the middle entry, where its local
    // number is 1.
    EXPECT_EQ(1, set.hostIndexForCamera(3, &local));
    EXPECT_EQ(1, local);
    expectAllClosed(set);

    hosts.finish();
    EXPECT_EQ(2, hosts.peer(0).connections());
    EXPECT_EQ(2, hosts.peer(1).connections());
    std::vector<std::string> questions;
    // The log can hold other events too; only the received questions matter for the order.
    for (const std::string& event : log.events()) {
        if (event.find(" got ") != std::string::npos)
            questions.push_back(event);
    }
    // Had each host been finished before the next one, "first got cgt" would come second here.
    const std::vector<std::string> expected = {"first got cgc", "second got cgc", "first got cgt", "second got cgt"};
    EXPECT_EQ(expected, questions);
}

// A failed count ends the whole pass, so the second host is not even connected to.
TEST(BhIPHostInitTest, AnInvalidCountReplyStopsTheInitialisation) {
    // Half a count, then the end of the stream: the reply can never become whole.
    ScriptedHosts hosts({{"bad", {expect("cgc"), send(hosttest::bytes({0x00})), hosttest::hangUp()}},
                         PeerScript::unconnected("never")},
                        0, 0);
    BhIPHost& set = hosts.set;
    set.setHosts((hosts.hostText(0) + "," + hosts.hostText(1)).c_str(), 4000);
    BtExceptionHandler& handler = hosts.handler;
    EXPECT_FALSE(set.initialise(handler));
    // The list runs from the newest message to the oldest: the outer message naming the host was
    // added after the cause it explains.
    const std::vector<std::string> expected = {"Failed to get camera count from " + hosts.hostText(0) + ".",
                                               "Invalid response"};
    EXPECT_EQ(expected, messages(handler));
    // Null means that no count is known, which differs from a known count of 0.
    EXPECT_TRUE(set.hosts[0].numCameras.isNull);
    expectAllClosed(set);
    hosts.finish();
    EXPECT_EQ(1, hosts.peer(0).connections());
    EXPECT_EQ(0, hosts.peer(1).connections());
}

// The limit is checked on the count reply and again on the number of thresholds, since the second
// reply carries a count of its own. Exactly 1024 still passes, which pins the boundary.
TEST(BhIPHostInitTest, CameraCountsBeyondTheLimitAreRefusedBeforeTheyAreKept) {
    const std::string refusal = "The host announced 65535 cameras; at most 1024 are supported.";
    const std::vector<int> most(1024, 7);
    // One row for each reply. An empty list of messages means that the handler must stay empty,
    // because the whole list is compared.
    struct Case {
        const char* label;
        std::string countReply;
        std::string thresholdsReply;  // empty: not asked
        bool ok;
        int total;
        std::vector<std::string> top;  // the newest messages; '@' stands for the host's text
    } cases[] = {
        {"count reply", u16(65535) + u16(7), "", false, 0, {"Failed to get camera count from ", refusal}},
        {"thresholds reply", u16(2), u16(65535) + u16(1) + u16(2), false, 0,
         {"Error getting thresholds from host @.", "Unable to init host.", refusal}},
        {"the limit itself", u16(1024), thresholdsReply(most), true, 1024, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PeerScript script("peer", {expect("cgc"), send(c.countReply)});
        // After a refused count there is no second connection, so the script must not offer one.
        if (!c.thresholdsReply.empty())
            script.then({expect("cgt"), send(c.thresholdsReply)});
        ScriptedHosts hosts({script}, 0, 0);
        BhIPHost& set = hosts.set;
        set.setHosts(hosts.hostText(0).c_str(), 4000);
        BtExceptionHandler& handler = hosts.handler;
        EXPECT_EQ(c.ok, set.initialise(handler));
        // In the thresholds case the count of 2 was acceptable, yet the total is 0: the later
        // failure takes back what the count pass had stored.
        EXPECT_EQ(c.total, set.totalCameraCount());
        std::vector<std::string> seen = messages(handler);
        // This message ends with the host's text, so it is cut to its fixed beginning before the
        // comparison. The rfind() call with position 0 tests only whether the text starts with the
        // prefix.
        if (!seen.empty() && seen[0].rfind("Failed to get camera count from ", 0) == 0)
            seen[0] = "Failed to get camera count from ";
        std::vector<std::string> top = c.top;
        // The host's text is known only once this round's peer exists, so it is filled in here and
        // not in the table.
        for (std::string& line : top)
            line = WithPath(line, hosts.hostText(0));
        EXPECT_EQ(top, seen);
        expectAllClosed(set);
    }
}

// Either all hosts have counts or none has. Otherwise totalCameraCount() and the camera numbering
// would rest on part of the hosts.
TEST(BhIPHostInitTest, AFailedInitialisationKeepsNoCountOfTheHostsBeforeTheFailure) {
    struct Case {
        const char* label;
        std::vector<hosttest::Step> laterCount;
        std::vector<hosttest::Step> laterThresholds;  // empty: not asked
        // Only the beginning of the newest message, since the host's text follows it.
        std::string newest;
    } cases[] = {
        {"the later count is refused", {expect("cgc"), send(u16(65535) + u16(0))}, {}, "Failed to get camera count from "},
        {"the later thresholds are refused",
         {expect("cgc"), send(u16(2) + u16(0))},
         {expect("cgt"), send(u16(65535))},
         "Error getting thresholds from host "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PeerScript earlier("earlier", {expect("cgc"), send(u16(3) + u16(0))});
        PeerScript later("later", c.laterCount);
        // When the later count is refused, the thresholds pass does not begin, so the earlier host
        // must not expect a second question either. In the other case the earlier host has already
        // delivered its thresholds when the later one fails.
        if (!c.laterThresholds.empty()) {
            earlier.then({expect("cgt"), send(thresholdsReply({1, 2, 3}))});
            later.then(c.laterThresholds);
        }
        ScriptedHosts hosts({earlier, later}, 0, 0);
        BhIPHost& set = hosts.set;
        // The first entry gets its count of 2 from its own text, without a connection. Even that
        // count must be gone after the failure.
        set.setHosts(("2#placeholder," + hosts.hostText(0) + "," + hosts.hostText(1)).c_str(), 4000);
        BtExceptionHandler& handler = hosts.handler;
        EXPECT_FALSE(set.initialise(handler));
        ASSERT_FALSE(messages(handler).empty());
        EXPECT_EQ(0, messages(handler)[0].rfind(c.newest, 0)) << messages(handler)[0];
        // Before the failure the counts 2 and 3 were known, and in the second case also the later
        // host's 2.
        EXPECT_EQ(0, set.totalCameraCount());
        for (int i = 0; i < set.hosts.size; ++i)
            EXPECT_TRUE(set.hosts[i].numCameras.isNull) << "host " << i;
        expectAllClosed(set);
    }
}

TEST(BhIPHostInitTest, ARefusedHostFailsFastAndLeavesEverythingClosed) {
    ScriptedHosts hosts({PeerScript::unconnected("never")}, 0, 0);
    // Nobody may listen on this port: the refusal then arrives at once, and no deadline has to run
    // out.
    const int port = sockettest::closedLoopbackPort();
    BhIPHost& set = hosts.set;
    // The refusing host stands in the middle, so the test sees both sides of the failure: the
    // entry before it loses its count, and the host after it is not contacted.
    set.setHosts(("3#placeholder,127.0.0.1:" + std::to_string(port) + "," + hosts.hostText(0)).c_str(), 4000);
    BtExceptionHandler& handler = hosts.handler;
    EXPECT_FALSE(set.initialise(handler));
    const std::vector<std::string> expected = {
        "Could not connect to host 127.0.0.1 on port " + std::to_string(port) + ".", "Connection refused."};
    EXPECT_EQ(expected, messages(handler));
    EXPECT_TRUE(set.hosts[0].numCameras.isNull);
    expectAllClosed(set);
    hosts.finish();
    EXPECT_EQ(0, hosts.peer(0).connections());
}

// With an empty list the start itself fails. The initialisation is then already done, and
// finishInitialise() only reports the result, so a caller's loop ends without one wait.
TEST(BhIPHostInitTest, NoHostsFailAtTheFirstStep) {
    BhIPHost set;
    BtExceptionHandler handler;
    set.startInitialise(handler);
    EXPECT_TRUE(set.initialiseDone());
    EXPECT_FALSE(set.finishInitialise());
    // Compared before the second attempt, which reports to the same handler.
    EXPECT_EQ(std::vector<std::string>{"No hosts specified"}, messages(handler));
    EXPECT_FALSE(set.initialise(handler));
}

// Drives the count task directly, because this way the clock and the selector can be replaced. The
// ten seconds pass on the virtual clock, so the test does not sleep through them.
TEST(BhIPHostInitTest, ASilentHostGivesNoResponseAfterTenSeconds) {
    ScriptedHosts hosts({{"silent", {expect("cgc"), hosttest::staySilent()}}}, 0, 0);
    BhIPHost& set = hosts.set;
    set.setHosts(hosts.hostText(0).c_str(), 4000);
    hosttest::ManualClock clock;
    hosttest::VirtualTimeSelector selector(clock, 0.5);
    BhIPHost::Impl::SystemSockets sockets;
    BhIPHost::Impl::SocketWait wait;
    BhIPHost::Impl::IPHostRetrieveCameraCountsTask task(set, sockets, clock, wait);
    BtExceptionHandler handler;
    task.start(handler);
    // Each round waits once and then lets the task look at the outcome. The task ends itself when
    // the deadline has passed, so the loop needs no limit of its own.
    while (!task.isDone()) {
        BhIPHost::selectOnce(selector, wait, clock);
        task.resume();
    }
    EXPECT_FALSE(task.finish());
    const std::vector<std::string> expected = {"Failed to get camera count from " + hosts.hostText(0) + ".",
                                               "No response"};
    EXPECT_EQ(expected, messages(handler));
    ASSERT_FALSE(selector.proposals.empty());
    // The last wait was asked to last the whole ten seconds, and the clock then stands at second
    // 1000010.
    EXPECT_EQ(10, selector.proposals.back().seconds);
    EXPECT_EQ(clock.time.seconds, 1000010);
    // The task has withdrawn its wait, so a later select would not watch a descriptor that is
    // already closed.
    EXPECT_EQ(-1, wait.fd);
    expectAllClosed(set);
    hosts.finish();
    EXPECT_EQ(1, hosts.peer(0).connections());
}

// Starting again while an initialisation is pending is allowed: the old one is dropped and the new
// one begins at the first question.
TEST(BhIPHostInitTest, ANewInitialisationReplacesAPendingOne) {
    // The first connection belongs to the abandoned initialisation and must be closed unused.
    ScriptedHosts hosts({PeerScript("peer", {})
                             .then({expect("cgc"), send(hosttest::bytes({0x00, 0x01}))})
                             .then({expect("cgt"), send(thresholdsReply({42}))})},
                        0, 0);
    BhIPHost& set = hosts.set;
    set.setHosts(hosts.hostText(0).c_str(), 4000);
    // Each attempt has its own handler, so the second one shows only messages of the attempt that
    // counts.
    BtExceptionHandler first;
    set.startInitialise(first);
    EXPECT_FALSE(set.initialiseDone());
    BtExceptionHandler second;
    EXPECT_TRUE(set.initialise(second)) << (second.top() ? second.top()->text().cStr() : "");
    EXPECT_EQ((std::vector<int>{42}), thresholds(set.hosts[0]));
    hosts.finish();
    // One connection for the abandoned attempt, one for the count and one for the thresholds.
    EXPECT_EQ(3, hosts.peer(0).connections());
}

// Shows the calls a program with its own event loop has to make, in place of the blocking
// initialise().
TEST(BhIPHostInitTest, AnOwnSelectLoopCanDriveTheInitialisation) {
    ScriptedHosts hosts({PeerScript("peer", {expect("cgc"), send(hosttest::bytes({0x00, 0x02, 0x00, 0x01}))})
                             .then({expect("cgt"), send(thresholdsReply({5, 6}))})},
                        0, 0);
    BhIPHost& set = hosts.set;
    set.setHosts(hosts.hostText(0).c_str(), 4000);
    BtExceptionHandler& handler = hosts.handler;
    set.startInitialise(handler);
    BtSystemSelector selector;
    int cycles = 0;
    // The limit keeps a stuck initialisation from hanging the test.
    while (!set.initialiseDone() && cycles < 100) {
        // The order matters in each round: clear the sets of the last round, let the
        // initialisation enter its descriptor and timeout, wait, then hand over the outcome. The
        // last call is made even when wait() returns false, and its second argument says so.
        selector.reset();
        set.initialisePreSelect(selector.preSelect());
        const bool waited = selector.wait();
        set.initialisePostSelect(selector.postSelect(), !waited);
        ++cycles;
    }
    EXPECT_TRUE(set.finishInitialise()) << (handler.top() ? handler.top()->text().cStr() : "");
    EXPECT_EQ(1, set.hosts[0].capabilityFlags);
    EXPECT_EQ((std::vector<int>{5, 6}), thresholds(set.hosts[0]));
    hosts.finish();
    EXPECT_EQ(2, hosts.peer(0).connections());
}

TEST(BhIPHostInitTest, ACountReplyIsReadWholeWithinWhatItsDeadlineLeaves) {
    // The reply's first byte comes half a second before its deadline, which the coroutine's clock
    // tells; the rest comes in time or never.
    constexpr double kLeftSeconds = 0.5;
    struct Case {
        const char* label;
        std::string rest;
        bool result;
    } cases[] = {
        {"the rest comes in time", hosttest::bytes({0x08, 0x00, 0x07}), true},
        {"the rest never comes", std::string(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        protocoltest::Connection connection = protocoltest::loopbackPair();
        BhIPHost set;
        // Only creates a record to work on. Nothing connects to this address; the descriptor is
        // put in by hand below.
        set.setHosts("127.0.0.1", 4000);
        BhIPHost::Host& record = set.hosts[0];
        // A duplicate, so that the record and the connection object each own a descriptor and
        // closing one leaves the other open.
        record.fd = ::dup(connection.client.get());
        hosttest::ManualClock clock;
        BhIPHost::Impl::SocketWait wait;
        BhIPHost::Impl::ReadCameraCountFromHostFunction reader;
        BhIPHost::Impl::WriteCharToHostFunction writer;
        BtExceptionHandler handler;
        BhIPHost::Impl::GetCameraCountCoroutine question(record, handler, reader, writer, clock, wait);
        // The first step sends the question and stops at the wait for the reply, which is where
        // the deadline starts on the manual clock.
        question.step();
        char asked[3];
        ASSERT_EQ(3, ::recv(connection.peer.get(), asked, sizeof asked, MSG_WAITALL));
        // With a deadline of ten seconds this moves the clock by 9 seconds and 500000
        // microseconds, which leaves half a second.
        clock.advance(BhIPHost::Impl::SocketWait::kDeadlineSeconds - 1, 1000000 - static_cast<int>(kLeftSeconds * 1e6));
        // This is the high byte of the count. With the rest 08 00 07 the reply becomes 00 08 00
        // 07: count 8, flags 7.
        ASSERT_EQ(1, ::send(connection.peer.get(), "\0", 1, 0));
        protocoltest::ScriptedPeer peer(connection.peer.get());
        // The pause of 0.1 seconds is well inside the half second that is left. Without a rest the
        // peer sends nothing and the read has to run into its limit.
        if (!c.rest.empty())
            peer.pause(0.1).send(c.rest);
        peer.start();
        BtSystemSelector selector;
        BhIPHost::selectOnce(selector, wait, clock);
        ASSERT_TRUE(wait.ready);
        // Real time is measured from here, because the second step blocks in the read of the
        // remaining bytes and the manual clock does not move meanwhile.
        const auto started = std::chrono::steady_clock::now();
        question.step();
        const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        EXPECT_FALSE(question.running);
        EXPECT_EQ(c.result, question.result);
        if (c.result) {
            EXPECT_EQ(8, record.numCameras.value);
            EXPECT_EQ(7, record.capabilityFlags);
            EXPECT_FALSE(handler.hasMessages());
        } else {
            EXPECT_EQ(std::vector<std::string>{"Invalid response"}, messages(handler));
            // A little less than the half second is accepted, to allow for the rounding of
            // timeouts.
            EXPECT_GE(waited, kLeftSeconds * 0.9);
        }
        // Not the ten seconds of a whole wait.
        EXPECT_LT(waited, kLeftSeconds + 2.0);
        EXPECT_EQ("", peer.finish());
    }
}

// Three ways to ask for the counts. The replies 4, 5 and 6 differ, so each check proves that a new
// question was sent and that its answer replaced the old count.
TEST(BhIPHostInitTest, TheCountPassRunsAlone) {
    ScriptedHosts hosts({PeerScript("peer", {expect("cgc"), send(hosttest::bytes({0x00, 0x04}))})
                             .then({expect("cgc"), send(hosttest::bytes({0x00, 0x05}))})
                             .then({expect("cgc"), send(hosttest::bytes({0x00, 0x06}))})},
                        0, 0);
    BhIPHost& set = hosts.set;
    set.setHosts(hosts.hostText(0).c_str(), 4000);
    BtExceptionHandler& handler = hosts.handler;
    EXPECT_TRUE(set.retrieveCameraCounts(handler));
    EXPECT_EQ(4, set.hosts[0].numCameras.value);
    // The argument false leaves out the thresholds pass; the script has no answer to a cgt
    // question.
    EXPECT_TRUE(set.initialiseHosts(false, handler));
    EXPECT_EQ(5, set.hosts[0].numCameras.value);
    // getCameraCountFromHost() works on a connection that is already open and leaves it open,
    // hence the connectHost() before it and the closeSockets() after it.
    ASSERT_TRUE(set.connectHost(set.hosts[0], handler));
    EXPECT_TRUE(set.getCameraCountFromHost(set.hosts[0], handler));
    EXPECT_EQ(6, set.hosts[0].numCameras.value);
    set.closeSockets();
    EXPECT_FALSE(handler.hasMessages());
    hosts.finish();
    EXPECT_EQ(3, hosts.peer(0).connections());
}

} // namespace
