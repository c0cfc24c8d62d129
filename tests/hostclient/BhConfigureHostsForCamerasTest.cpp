// Tests of the wanted-camera assignment over the hosts of a BhIPHost, against a scripted host on 127.0.0.1.
#include "hostclient/BhConfigureHostsForCameras.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hostclient/BhDovraCommands.h"
#include "tests/support/HostPeer.h"
#include "tests/support/HostScripts.h"

namespace {

using namespace hosttest;

// A nullptr entry becomes a null BtStr, an open entry of the wanted list. It is tested first
// because the text constructor is meant for real texts only.
BtDArray<BtStr> namesOf(std::initializer_list<const char*> texts) {
    BtDArray<BtStr> names;
    for (const char* text : texts)
        names.append(text == nullptr ? BtStr() : BtStr(text));
    return names;
}

TEST(BhConfigureHostsForCamerasTest, OpenEntriesTakeTheHostsOtherCameras) {
    // An empty kept list means that the record's wantedCameraNames must stay null, which says that
    // the host already serves the cameras as wanted.
    struct Case {
        const char* label;
        BtDArray<BtStr> wanted;
        std::vector<std::string> kept;
    } cases[] = {
        {"reordered", namesOf({"b", nullptr, "a", nullptr}), {"b", "c", "a", "d"}},
        {"already served", namesOf({"a", nullptr, nullptr, "b"}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        HostPeer peer;
        std::vector<Step> steps = supportQueries();
        steps.push_back(expect("cgs"));
        // The order of this reply decides the result. With b and a wanted at entries 0 and 2, the
        // host's other cameras fill entries 1 and 3 in the order the host lists them, c before d,
        // which gives b, c, a, d.
        steps.push_back(send(legacySettings("[{\"name\":\"a\"},{\"name\":\"c\"},{\"name\":\"d\"},{\"name\":\"b\"}]")));
        peer.onConnection(steps);
        peer.start();
        BhIPHost set;
        useHosts(set, {&peer},
                 BhIPHost::Host::kAnswersSettings | BhIPHost::Host::kSpeaksConfigProtocol, 4);
        BtExceptionHandler handler;

        BhConfigureHostsForCameras(set, c.wanted, handler);
        EXPECT_FALSE(handler.hasMessages()) << newestText(handler);
        const BhIPHost::Host& record = set.hosts[0];
        if (c.kept.empty()) {
            EXPECT_TRUE(record.wantedCameraNames.isNull);
        } else {
            ASSERT_FALSE(record.wantedCameraNames.isNull);
            std::vector<std::string> kept;
            for (int i = 0; i < record.wantedCameraNames.value.size; ++i)
                kept.push_back(record.wantedCameraNames.value[i].cStr());
            EXPECT_EQ(c.kept, kept);
        }
        EXPECT_EQ(4, record.cameraCount());
        // The call leaves no open connection in the record, even though it had to ask the host for
        // its settings.
        EXPECT_EQ(-1, record.fd);
        peer.finish();
        EXPECT_EQ("", peer.failures());
    }
}

TEST(BhConfigureHostsForCamerasTest, HostsThatDoNotDescribeTheirCamerasAreLeftAlone) {
    // Their cameras have no names, which match any wanted name; a count that does not add up fails.
    HostPeer first("first");
    HostPeer second("second");
    BhIPHost set;
    // Neither flag is set, so the hosts count as unable to describe their cameras. Two hosts with
    // 2 cameras each make 4, which is why three names fail below and four succeed.
    useHosts(set, {&first, &second}, 0, 2);
    BtExceptionHandler handler;
    BhConfigureHostsForCameras(BhDovraProtocol::kConfigMode, set, namesOf({"a", "b", "c"}), handler);
    EXPECT_EQ("The camera hosts are not configured for the requested cameras.", newestText(handler));

    // Without this the message of the first call would still be there and fail the check after the
    // second.
    handler.clear();
    BhConfigureHostsForCameras(BhDovraProtocol::kAcquireMode, set, namesOf({"a", "b", "c", "d"}), handler);
    EXPECT_FALSE(handler.hasMessages());
    EXPECT_TRUE(set.hosts[0].wantedCameraNames.isNull);
    EXPECT_TRUE(set.hosts[1].wantedCameraNames.isNull);
    // Checked after both calls, so neither the failing nor the successful one may have contacted a
    // host.
    EXPECT_EQ(0, first.connections());
    EXPECT_EQ(0, second.connections());
}

} // namespace
