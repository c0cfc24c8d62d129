// Tests of the available-camera finder over the hosts of a BhIPHost, against scripted hosts on 127.0.0.1.
#include "hostclient/BhAvailableCameraFinder.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hostclient/BhIPHost.h"
#include "tests/support/HostPeer.h"
#include "tests/support/HostScripts.h"
#include "tests/support/ScriptedHosts.h"
#include "tests/support/SocketTestSupport.h"

namespace {

using namespace hosttest;

typedef BhAvailableCameraFinder::Finder Finder;
typedef BhAvailableCameraFinder::Finder::Host FinderHost;

// These flags decide the way a host is asked: over the config protocol, through its settings, or,
// with neither, not at all. The tests set them on the host records instead of finding them out.
constexpr int kConfig = BhIPHost::Host::kSpeaksConfigProtocol;
constexpr int kSettings = BhIPHost::Host::kAnswersSettings;
// This is the request that a host with the config protocol receives. kSearching is an interim
// answer to it, after which a result is still to come.
const std::string kFind = command("[\"find_available_cameras\"]");
const std::string kSearching = framed("[\"status\",\"searching\"]");

std::vector<std::string> texts(const BtDArray<BtStr>& names) {
    std::vector<std::string> out;
    for (int i = 0; i < names.size; ++i)
        out.push_back(names[i].cStr());
    return out;
}

// A missing error text is shown as "(none)", which keeps it apart from an empty one and readable
// in a failure.
std::string errorOf(const Finder& search) {
    const BtStr error = search.errorText();
    return error.isNull() ? "(none)" : error.cStr();
}

// Steps the search without moving the clock until done() holds, for at most a few seconds of real
// time (the peers answer on their own threads); false when it never did.
bool stepUntil(Finder& search, SteppedClock& clock, const std::function<bool()>& done) {
    // 5000 rounds with a millisecond of sleep make at least 5 seconds. done() is tested before
    // each step, so the search is not stepped past the awaited state, and once more at the end for
    // the last step.
    for (int i = 0; i < 5000; ++i) {
        if (done())
            return true;
        search.step(clock);
        sockettest::sleepSeconds(0.001);
    }
    return done();
}

TEST(BhAvailableCameraFinderTest, ASetWithoutHostsFinishesInTwoSteps) {
    BhIPHost set;
    SteppedClock clock;
    Finder search(set.hostSet);
    // With no host to ask, the first step goes straight on to collecting settings without waiting
    // for replies, and the second finds nothing to collect.
    search.step(clock);
    EXPECT_EQ(Finder::kCollectingSettings, search.state);
    search.step(clock);
    EXPECT_EQ(Finder::kFinished, search.state);
    EXPECT_EQ(0, search.cameraNames().size);
    EXPECT_TRUE(search.errorText().isNull());
}

TEST(BhAvailableCameraFinderTest, HostsWithoutTheConfigProtocolGiveTheirSettingsNames) {
    // Both scripts have an empty first part and expect the settings request in the part after it,
    // matching a search that closes the open connection and asks on a new one.
    ScriptedHosts hosts(
        {PeerScript("first", {}).then({expect("cgs"), send(legacySettings("[{\"name\":\"a1\"},{\"name\":\"a2\"}]"))}),
         PeerScript("second", {}).then({expect("cgs"), send(legacySettings("[{\"name\":\"b1\"}]"))})},
        kSettings, 1);
    BhIPHost& set = hosts.set;
    SteppedClock clock;
    Finder search(set.hostSet);

    // The first step closes the connections, as these hosts cannot be asked over the config
    // protocol. The second fetches the settings of both hosts and lists the names in host order:
    // a1, a2, b1.
    search.step(clock);
    EXPECT_EQ(Finder::kCollectingSettings, search.state);
    EXPECT_EQ(FinderHost::kClosedForSettings, search.hostStates[0].state);
    EXPECT_EQ(FinderHost::kClosedForSettings, search.hostStates[1].state);
    EXPECT_EQ(-1, set.hosts[0].fd);
    search.step(clock);
    EXPECT_EQ(Finder::kFinished, search.state);
    EXPECT_EQ("(none)", errorOf(search));
    EXPECT_EQ((std::vector<std::string>{"a1", "a2", "b1"}), texts(search.cameraNames()));
}

TEST(BhAvailableCameraFinderTest, SearchingHostsAnswerLaterAndRefusingHostsFallBackToSettings) {
    // After its refusal this host is asked for its settings, and the support queries come first.
    // They therefore stand before "cgs" in the script that follows the refusal.
    std::vector<Step> settings = supportQueries();
    settings.push_back(expect("cgs"));
    settings.push_back(send(legacySettings("[{\"name\":\"b1\"}]")));
    // The result of the first host holds a 7 between its two names. An entry that is not a string
    // is left out and does not spoil the others, so a1 and a2 remain.
    ScriptedHosts hosts(
        {{"searching", {expect(kFind), send(kSearching), send(framed("[\"result\",[\"a1\",7,\"a2\"]]"))}},
         PeerScript("refusing", {expect(kFind), send(framed("[\"error\",\"unsupported\"]"))}).then(settings)},
        kConfig | kSettings, 1);
    BhIPHost& set = hosts.set;
    SteppedClock clock;
    Finder search(set.hostSet);

    search.step(clock);
    EXPECT_EQ(Finder::kWaitingForReplies, search.state);
    EXPECT_TRUE(search.hostIsWaiting(0));
    EXPECT_TRUE(search.hostIsWaiting(1));
    // The clock stands still while the peers answer, so however slow the machine is, no time limit
    // can end the search.
    ASSERT_TRUE(stepUntil(search, clock, [&] { return search.state == Finder::kFinished; }));
    EXPECT_EQ("(none)", errorOf(search));
    EXPECT_EQ(FinderHost::kNamesKnown, search.hostStates[0].state);
    EXPECT_EQ(FinderHost::kNamesKnown, search.hostStates[1].state);
    EXPECT_EQ((std::vector<std::string>{"a1", "a2", "b1"}), texts(search.cameraNames()));
    EXPECT_EQ(-1, set.hosts[0].fd);
    EXPECT_EQ(-1, set.hosts[1].fd);
}

TEST(BhAvailableCameraFinderTest, TheFirstAnswerMustComeWithinOneSecondOfTheLastRequest) {
    ScriptedHosts hosts({{"early", {expect(kFind), staySilent()}}, {"late", {expect(kFind), staySilent()}}}, kConfig, 1);
    BhIPHost& set = hosts.set;
    SteppedClock clock;
    Finder search(set.hostSet);

    // The second request leaves 0.6 s after the first.
    clock.microsecondsPerCall = 600000;
    // The clock moves by 0.6 s at each reading within this one step, which puts the two requests
    // at different times. A limit counted from the first request would run out too early.
    search.step(clock);
    // From here on time passes through advance() alone, so the boundary can be hit to the
    // microsecond.
    clock.microsecondsPerCall = 0;
    ASSERT_EQ(Finder::kWaitingForReplies, search.state);
    // With 0.6 s of the second already gone, 400000 microseconds more reach exactly 1 s and the
    // search still waits. A single further microsecond ends it.
    clock.advance(1000000 - 600000);
    search.step(clock);
    EXPECT_EQ(Finder::kWaitingForReplies, search.state);
    clock.advance(1);
    search.step(clock);
    EXPECT_EQ(Finder::kFinished, search.state);
    EXPECT_EQ("No response.", errorOf(search));
    EXPECT_EQ(FinderHost::kClosedFailed, search.hostStates[0].state);
    EXPECT_EQ(FinderHost::kClosedFailed, search.hostStates[1].state);
    EXPECT_EQ(-1, set.hosts[0].fd);
    EXPECT_EQ(-1, set.hosts[1].fd);
}

TEST(BhAvailableCameraFinderTest, ASearchingHostHasTimeButNotForever) {
    // The two scripts differ in how often the host says that it is searching. Both must end at the
    // same moment, so a repeated status does not extend the time.
    struct Case {
        const char* label;
        std::vector<Step> script;
    } cases[] = {
        {"searching once, then silent", {expect(kFind), send(kSearching), staySilent()}},
        {"searching again and again",
         {expect(kFind), send(kSearching), send(kSearching), send(kSearching), send(kSearching), staySilent()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScriptedHosts hosts({{"peer", c.script}}, kConfig, 1);
        BhIPHost& set = hosts.set;
        SteppedClock clock;
        Finder search(set.hostSet);
        search.step(clock);
        ASSERT_TRUE(stepUntil(search, clock, [&] { return search.hostStates[0].state == FinderHost::kSearching; }));
        // Thirty seconds are far beyond the one second allowed for a first answer. That limit no
        // longer applies once the host has reported that it is searching.
        clock.advance(30 * 1000000LL);
        search.step(clock);
        EXPECT_EQ(Finder::kWaitingForReplies, search.state);
        // Let the later statuses arrive, so that the host has input when the limit passes.
        sockettest::sleepSeconds(0.05);
        // Together with the 30 s above this makes exactly kSearchLimitMicroseconds since the first
        // status, which is still within the limit. The next microsecond exceeds it, even with
        // unread statuses waiting.
        clock.advance(Finder::kSearchLimitMicroseconds - 30 * 1000000LL);
        search.step(clock);
        EXPECT_EQ(Finder::kWaitingForReplies, search.state);
        clock.advance(1);
        search.step(clock);
        EXPECT_EQ(Finder::kFinished, search.state);
        EXPECT_EQ("No response.", errorOf(search));
        EXPECT_EQ(FinderHost::kClosedFailed, search.hostStates[0].state);
        EXPECT_EQ(-1, set.hosts[0].fd);
    }
}

TEST(BhAvailableCameraFinderTest, AHostThatHangsUpEndsTheSearch) {
    ScriptedHosts hosts({{"peer", {expect(kFind), hangUp()}}}, kConfig, 1);
    BhIPHost& set = hosts.set;
    SteppedClock clock;
    Finder search(set.hostSet);
    search.step(clock);
    // The hang-up is noticed by a later step, not at a time limit, since the clock does not move.
    // It gives an error of its own instead of "No response."
    ASSERT_TRUE(stepUntil(search, clock, [&] { return search.state == Finder::kFinished; }));
    EXPECT_EQ("Host disconnected.", errorOf(search));
    EXPECT_EQ(-1, set.hosts[0].fd);
}

TEST(BhAvailableCameraFinderTest, AHostThatCannotBeReachedClosesTheOthers) {
    ScriptedHosts hosts({{"first", {expect(kFind), staySilent()}}}, 0, 0);
    BhIPHost& set = hosts.set;
    // Nothing listens on this port, so the connection is refused at once and the test does not
    // have to wait for a timeout.
    const std::string unreachable = "127.0.0.1:" + std::to_string(sockettest::closedLoopbackPort());
    set.setHosts((hosts.hostText(0) + "," + unreachable).c_str(), 4000);
    // The flag is set after setHosts, on a record of the new list. The first host thus gets its
    // request before the second fails, and there is an open connection to close.
    set.hosts[0].capabilityFlags = kConfig;
    SteppedClock clock;
    Finder search(set.hostSet);
    search.step(clock);
    // A single step is enough, as the failed connection ends the whole search, including the host
    // that was already asked.
    EXPECT_EQ(Finder::kFinished, search.state);
    EXPECT_EQ("Failed to connect to host " + unreachable + ".", errorOf(search));
    EXPECT_EQ(FinderHost::kClosedFailed, search.hostStates[0].state);
    EXPECT_EQ(-1, set.hosts[0].fd);
    // The failed connection also reports to the process-wide handler, whose messages would
    // otherwise still be there for the tests that follow.
    BtGlobalExceptionHandler.clear();
}

TEST(BhAvailableCameraFinderTest, HostsWithoutNamesAreReportedAndDisabledHostsSkipped) {
    ScriptedHosts hosts(
        {{"nameless", {}}, PeerScript("described", {}).then({expect("cgs"), send(legacySettings("[{\"name\":\"d1\"}]"))})},
        0, 0);
    BhIPHost& set = hosts.set;
    // The new list has three entries: "2#cam" at index 0, the nameless host at 1 and the described
    // one at 2. Index 1 gets no flags, so there is no way to ask it.
    set.setHosts(("2#cam," + hosts.hostText(0) + "," + hosts.hostText(1)).c_str(), 4000);
    set.hosts[0].disabled = true;
    set.hosts[2].capabilityFlags = kSettings;
    SteppedClock clock;
    Finder search(set.hostSet);
    search.step(clock);
    search.step(clock);
    EXPECT_EQ(Finder::kFinished, search.state);
    // The error names the host without names, but it does not stop the search: "d1" from the host
    // after it is still collected.
    EXPECT_EQ("Can't get available cameras from host " + hosts.hostText(0) + ".", errorOf(search));
    EXPECT_EQ(FinderHost::kNotContacted, search.hostStates[0].state);
    EXPECT_EQ((std::vector<std::string>{"d1"}), texts(search.cameraNames()));
}

TEST(BhAvailableCameraFinderTest, APlaceholderHostOfAFreshSetIsSkipped) {
    // The records of a set that is not connected, as a search over a copy of the hosts finds them.
    ScriptedHosts hosts({PeerScript("described", {}).then({expect("cgs"), send(legacySettings("[{\"name\":\"d1\"}]"))})},
                        0, 0);
    BhIPHost& set = hosts.set;
    set.setHosts(("3#cam," + hosts.hostText(0)).c_str(), 4000);
    set.hosts[1].capabilityFlags = kSettings;
    // This is the difference from the disabled host of the test above. Here the entry "3#cam"
    // itself has to be the reason for skipping, so the flag must be clear.
    ASSERT_FALSE(set.hosts[0].disabled);
    SteppedClock clock;
    Finder search(set.hostSet);
    search.step(clock);
    search.step(clock);
    EXPECT_EQ(Finder::kFinished, search.state);
    EXPECT_EQ("(none)", errorOf(search));
    EXPECT_EQ(FinderHost::kNotContacted, search.hostStates[0].state);
    EXPECT_EQ((std::vector<std::string>{"d1"}), texts(search.cameraNames()));
}

TEST(BhAvailableCameraFinderTest, TheFinderOfAHostSetRunsOneSearchAtATime) {
    // The two requests are in separate parts of the script, one for each search, because a
    // finished search has closed its connection.
    ScriptedHosts hosts({PeerScript("peer", {expect(kFind), send(framed("[\"result\",[\"x\"]]"))})
                             .then({expect(kFind), send(framed("[\"result\",[\"y\"]]"))})},
                        kConfig, 1);
    BhIPHost& set = hosts.set;
    BhAvailableCameraFinder& finder = set.availableCameraFinder();
    SteppedClock clock;
    EXPECT_FALSE(finder.isRunning());
    EXPECT_TRUE(finder.errorMessage().isNull());
    EXPECT_EQ(0, finder.cameraNames().size);
    // Stepping without a search must be harmless, so a caller may step the finder without first
    // checking whether one is running.
    finder.step(clock);

    // The second round expects "y" alone: start() begins with an empty result and does not add to
    // the names of the search before.
    for (const char* expected : {"x", "y"}) {
        finder.start();
        EXPECT_TRUE(finder.isRunning());
        // The finder offers isRunning() rather than the search's state, so the bounded wait of
        // stepUntil is repeated here in its terms.
        for (int i = 0; i < 5000 && finder.isRunning(); ++i) {
            finder.step(clock);
            sockettest::sleepSeconds(0.001);
        }
        EXPECT_FALSE(finder.isRunning());
        EXPECT_TRUE(finder.errorMessage().isNull());
        EXPECT_EQ((std::vector<std::string>{expected}), texts(finder.cameraNames()));
    }
    // The names stay readable after a search has finished. It is reset() that drops the search
    // itself.
    finder.reset();
    EXPECT_FALSE(finder.hasSearch());
}

TEST(BhAvailableCameraFinderTest, ACopiedHostSetSearchesItsOwnHosts) {
    BhIPHost set;
    set.setHosts("a,b", 4000);
    // A finder takes its hosts from the hostSet, so the copy's hostSet must refer to the copy's
    // own records. If it still referred to the original's, the counts would not be 2 and 1 after
    // the copy alone gets a new list.
    BhIPHost copy(set);
    copy.setHosts("c", 4000);
    EXPECT_EQ(2, set.hostSet.hostCount());
    EXPECT_EQ(1, copy.hostSet.hostCount());
    EXPECT_EQ(std::string("c"), copy.hostSet.hostName(0).cStr());
}

} // namespace
