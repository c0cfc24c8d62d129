// Tests of the per-host reports of one update and their merge into the per-camera arrays.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "camerasystem/CameraHostReports.h"

namespace {

/// Hosts with the given camera counts (-1: count not known yet).
void makeHosts(BhIPHost& hosts, const std::vector<int>& counts) {
    BtDArray<BhIPHost::Host> records;
    for (size_t i = 0; i < counts.size(); ++i) {
        BhIPHost::Host record(("host" + std::to_string(i)).c_str(), 4000);
        // For -1 numCameras is left unset, which is how a host looks before its camera count is
        // known.
        if (counts[i] >= 0)
            record.numCameras = counts[i];
        records.append(record);
    }
    hosts.assignHosts(records);
}

BhDovraProtocol::OnlineStates states(const std::vector<int>& values) {
    BhDovraProtocol::OnlineStates list;
    list.resize(static_cast<int>(values.size()));
    for (size_t i = 0; i < values.size(); ++i) {
        // A value of -1 skips the assignment, so the entry stays null as resize made it.
        if (values[i] >= 0)
            list[int(i)] = values[i] != 0;
    }
    return list;
}

/// 1 online, 0 offline, -1 null.
std::vector<int> valuesOf(const BhDovraProtocol::OnlineStates& list) {
    std::vector<int> values;
    for (int i = 0; i < list.size; ++i)
        values.push_back(list[i].isNull ? -1 : list[i].value ? 1 : 0);
    return values;
}

}  // namespace

// A host's values start at the sum of the camera counts of the hosts before it. Only the part that
// fits both the report and the host's own count is taken.
TEST(CameraHostReportsTest, OnlyTheCamerasOfReportingHostsTakeTheReportedValues) {
    struct Case {
        const char* label;
        std::vector<int> counts;
        std::vector<std::pair<int, std::vector<int> > > reports;
        std::vector<int> expected;
    };
    // Every camera starts offline (0); reports use 1 online, -1 null.
    const Case cases[] = {
        {"the second of two hosts reports", {2, 3}, {{1, {1, 1, -1}}}, {0, 0, 1, 1, -1}},
        {"a list shorter than the host's cameras", {3}, {{0, {1}}}, {1, 0, 0}},
        {"a list longer than the host's cameras", {1, 1}, {{0, {1, 1, 1}}}, {1, 0}},
        {"a host whose count is unknown holds no cameras", {-1, 2}, {{0, {1, 1}}, {1, {-1, 1}}}, {-1, 1}},
        {"a report for a host the set does not have", {2}, {{5, {1, 1}}}, {0, 0}},
        {"no reports", {2, 2}, {}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BhIPHost hosts;
        makeHosts(hosts, c.counts);
        // The array is sized before the merge, one entry for each expected camera, because the
        // merge fills entries and does not add them.
        BhDovraProtocol::OnlineStates perCamera = states(std::vector<int>(c.expected.size(), 0));
        CameraHostReports<BhDovraProtocol::OnlineStates> reports;
        for (const auto& report : c.reports)
            reports[report.first] = states(report.second);
        mergeOnlineStates(perCamera, reports, hosts);
        EXPECT_EQ(c.expected, valuesOf(perCamera));
    }
}

// Host 0 has one camera and never reports, so host 1 starts at index 1 and index 0 must keep its
// value in every merge.
TEST(CameraHostReportsTest, MasksAndGlobCountsMergeHostByHostAndNeverGrowTheArray) {
    BhIPHost hosts;
    makeHosts(hosts, {1, 2});
    BhDovraProtocol::RectangularMaskLists masks;
    masks.resize(3);
    BhDovraProtocol::RectangularMaskLists report;
    report.resize(2);
    BtDArray<BhRectangularMask> list;
    list.append(BhRectangularMask{1, 2, 3, 4});
    // Only the first entry of the report is filled; the second stays null and belongs to index 2.
    report[0] = list;
    CameraHostReports<BhDovraProtocol::RectangularMaskLists> maskReports;
    maskReports[1] = report;
    mergeRectangularMasks(masks, maskReports, hosts);
    EXPECT_TRUE(masks[0].isNull);
    ASSERT_FALSE(masks[1].isNull);
    ASSERT_EQ(1, masks[1].value.size);
    EXPECT_EQ(3.0f, masks[1].value[0].x2);
    // A null entry forgets what was known of the camera.
    EXPECT_TRUE(masks[2].isNull);
    // The same report is merged again with its list taken out. The null has to replace the list
    // now held at index 1, not be skipped as if nothing had been said.
    maskReports[1][0] = BtNullable<BtDArray<BhRectangularMask> >();
    mergeRectangularMasks(masks, maskReports, hosts);
    EXPECT_TRUE(masks[1].isNull);

    // An array shorter than the hosts' cameras (a report arriving before a restart sized it) is
    // filled only as far as it goes.
    BhDovraProtocol::GlobCounts counts;
    // The hosts have three cameras but the array has room for two. Host 1 reports 7 and 9 for
    // indexes 1 and 2, so 7 is stored and 9 is dropped.
    counts.resize(2);
    CameraHostReports<BhDovraProtocol::GlobCounts> countReports;
    BhDovraProtocol::GlobCounts second;
    second.append(7);
    second.append(9);
    countReports[1] = second;
    mergeGlobCounts(counts, countReports, hosts);
    ASSERT_EQ(2, counts.size);
    EXPECT_EQ(0, counts[0]);
    EXPECT_EQ(7, counts[1]);
}

// A refused camera gives -1 and a line on stderr; an accepted one gives its index over all hosts
// and writes nothing.
TEST(CameraHostReportsTest, ACameraOutsideItsHostIsRefusedWithALine) {
    BhIPHost hosts;
    makeHosts(hosts, {2, -1, 3});
    struct Case {
        const char* label;
        int host;
        int camera;
        int expected;
    };
    // The host without a count adds nothing, so camera 2 of the third host is 2 + 0 + 2 = 4.
    // Camera 2 of the first host would come to 2, an index of the third host, and is therefore
    // refused.
    const Case cases[] = {
        {"first camera of the first host", 0, 0, 0},
        {"last camera of the third host, after a host without a count", 2, 2, 4},
        {"a camera past its host's count", 0, 2, -1},
        {"a negative camera", 2, -1, -1},
        {"a host whose count is unknown", 1, 0, -1},
        {"a host index past the hosts", 3, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testing::internal::CaptureStderr();
        // The last argument names the kind of report and appears in the refusal, which is what the
        // search for "Ignoring a threshold change" relies on.
        EXPECT_EQ(c.expected, cameraIndexOfHostCamera(hosts, c.host, c.camera, "threshold change"));
        const std::string written = testing::internal::GetCapturedStderr();
        if (c.expected >= 0)
            EXPECT_EQ("", written);
        else
            EXPECT_NE(std::string::npos, written.find("Ignoring a threshold change")) << written;
    }
}
