// Tests of the receivers through which the stream clients hand the hosts' reports to the camera system.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "camerasystem/IPHostRealtimeMessageHandler.h"
#include "camerasystem/LiveFeatEventHandler.h"
#include "hostclient/BhDovraEcho.h"
#include "tests/camerasystem/CameraSystemTestSupport.h"

using namespace camerasystemtest;

namespace {

/// Two hosts of 2 and 3 cameras.
void makeHosts(BhIPHost& hosts) {
    BtDArray<BhIPHost::Host> records;
    for (int count : {2, 3}) {
        // The name carries the camera count, so the texts expected on stderr below can be matched
        // to the host they speak of.
        BhIPHost::Host record(("host" + std::to_string(count)).c_str(), 4000);
        record.numCameras = count;
        records.append(record);
    }
    hosts.assignHosts(records);
}

BhDovraProtocol::OnlineStates states(int n, bool value) {
    BhDovraProtocol::OnlineStates list;
    list.resize(n);
    for (int i = 0; i < n; ++i)
        list[i] = value;
    return list;
}

}  // namespace

// Both receivers write to the same changes and masks but keep their online states apart. Cameras
// are numbered through the hosts in order: host 0 holds 0 and 1, host 1 holds 2 to 4.
TEST(CameraEventReceiversTest, ChangesGetTheCameraIndexOverAllHostsAndTheLatestReportOfAHostWins) {
    BhIPHost hosts;
    makeHosts(hosts);
    CameraHostReports<BhDovraProtocol::RectangularMaskLists> masks;
    CameraHostReports<BhDovraProtocol::OnlineStates> realtimeStates;
    CameraHostReports<BhDovraProtocol::OnlineStates> liveStates;
    CameraHostReports<BhDovraProtocol::GlobCounts> counts;
    RecordingChanges changes;
    bool completed = false;
    BtNullable<BtTimecode> timecode;
    IPHostRealtimeMessageHandler realtime(hosts, masks, realtimeStates, changes);
    LiveFeatEventHandler live(hosts, masks, liveStates, counts, changes, completed, timecode);

    // The index is the number of cameras on the earlier hosts plus the camera's own: camera 2 of
    // host 1 is 2 + 2 = 4, and camera 1 of host 0 is 0 + 1 = 1.
    realtime.thresholdChanged(1, 2, 40);
    live.thresholdChanged(0, 1, 41);
    realtime.settingChanged(1, 0, "gain", 2.5);
    live.settingChanged(1, 1, "gain", 3.5);
    testing::internal::CaptureStderr();
    // Camera 2 does not exist on host 0. Added up without a check it would be index 2, which is
    // the first camera of host 1, so the change would land on the wrong camera.
    realtime.thresholdChanged(0, 2, 42);
    live.settingChanged(1, 3, "gain", 1);
    const std::string written = testing::internal::GetCapturedStderr();
    // The lists are compared whole, so they also prove that the two refused calls recorded
    // nothing.
    EXPECT_EQ((std::vector<std::string>{"4 40", "1 41"}), changes.thresholds);
    EXPECT_EQ((std::vector<std::string>{"2 gain 2.5", "3 gain 3.5"}), changes.settings);
    EXPECT_NE(std::string::npos, written.find("camera 2 from host host2, which has 2 cameras")) << written;
    EXPECT_NE(std::string::npos, written.find("camera 3 from host host3, which has 3 cameras")) << written;

    // Reports are kept per host index, so the second report replaces the first: one entry remains
    // and its value is true.
    realtime.onlineStates(1, states(3, false));
    realtime.onlineStates(1, states(3, true));
    // Even an empty list of counts is stored as a report of that host.
    live.globCounts(0, BhDovraProtocol::GlobCounts());
    ASSERT_EQ(1u, realtimeStates.size());
    EXPECT_TRUE(realtimeStates[1][0].value);
    EXPECT_EQ(1u, counts.size());
    EXPECT_TRUE(liveStates.empty());

    EXPECT_FALSE(completed);
    BtNullable<BtTimecode> none;
    live.frameComplete(BtTimecode{1, 2, 3, 4, 60});
    // The null overwrites the timecode of the frame before, so an old timecode is never taken for
    // that of the latest frame.
    live.frameComplete(none);
    EXPECT_TRUE(completed);
    EXPECT_TRUE(timecode.isNull) << "a frame without timecode leaves none";
}

TEST(CameraEventReceiversTest, AnUnknownMessageIsEchoedShortened) {
    BhIPHost hosts;
    CameraHostReports<BhDovraProtocol::RectangularMaskLists> masks;
    CameraHostReports<BhDovraProtocol::OnlineStates> states;
    CameraHostReports<BhDovraProtocol::GlobCounts> counts;
    RecordingChanges changes;
    bool completed = false;
    BtNullable<BtTimecode> timecode;
    LiveFeatEventHandler live(hosts, masks, states, counts, changes, completed, timecode);
    struct Case {
        const char* label;
        std::string text;
        std::string expected;
    };
    // One text is exactly as long as the limit and must come out whole; the next is two bytes
    // longer. The 202 in its message is the full length, not the number of bytes cut off.
    const std::string limit(BhDovraProtocol::kMaxEchoedBytes, 'x');
    const Case cases[] = {
        {"short", "[\"odd\"]", "LiveFeat client: unknown message: [\"odd\"]\n"},
        {"at the limit", limit, "LiveFeat client: unknown message: " + limit + "\n"},
        {"longer", limit + "yz", "LiveFeat client: unknown message: " + limit + "... (202 bytes)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testing::internal::CaptureStderr();
        // The expected text includes the line break, and the comparison is exact, so nothing else
        // may be written.
        live.unrecognisedMessage(c.text.c_str());
        EXPECT_EQ(c.expected, testing::internal::GetCapturedStderr());
    }
}
