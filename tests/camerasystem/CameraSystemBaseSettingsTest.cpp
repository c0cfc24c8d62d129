// Tests of thresholds and number settings sent by the camera system and reported back by the hosts.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/camerasystem/CameraSystemTestSupport.h"
#include "tests/support/HostPeer.h"
#include "tests/support/HostScripts.h"

using namespace camerasystemtest;
using simhosttest::SimHostProcess;

namespace {

// Gives the first value found under the name, or -1 when the record has no such setting. The tests
// use only positive values, so -1 cannot be mistaken for one of them.
double settingValue(const RecordingCameraSystem& system, int index, const std::string& name) {
    for (const BhDovraProtocol::NumberSetting& setting : system.cameraRecord(index).numberSettings) {
        if (setting.name == name)
            return setting.value;
    }
    return -1;
}

// Takes a copy and sorts it, for reports of several cameras whose order of arrival is not part of
// the test.
std::vector<std::string> sorted(std::vector<std::string> texts) {
    std::sort(texts.begin(), texts.end());
    return texts;
}

/// The values of a setting of every camera, as a fresh connection to the hosts reads them.
std::vector<double> hostSettingValues(const std::string& text, const std::string& name) {
    // Uses hosts of its own instead of the camera system, whose records change only with reports.
    // If the hosts cannot be reached the list is empty, and the caller's comparison fails.
    BhIPHost hosts;
    hosts.setHosts(text.c_str(), 4000);
    BtExceptionHandler status;
    std::vector<double> values;
    if (!hosts.initialise(status))
        return values;
    const BtNullable<BtDArray<BtVec<BhCameraSettings> > > perHost = hosts.getCameraSettings(status);
    // A null result skips the loop. The values come host by host and camera by camera, so entry 2
    // belongs to camera 3 when the first host has two cameras.
    for (int h = 0; !perHost.isNull && h < perHost.value.size; ++h) {
        for (const BhCameraSettings& camera : perHost.value[h]) {
            for (const BhDovraProtocol::NumberSetting& setting : camera.numberSettings) {
                if (setting.name == name)
                    values.push_back(setting.value);
            }
        }
    }
    return values;
}

}  // namespace

// Cameras 1 and 2 belong to the first host and camera 3 to the second. The test follows values
// through scan mode, live-feature mode and back, and compares three views: what the system holds,
// what was reported, and what the hosts themselves answer.
TEST(CameraSystemBaseSettingsTest, ThresholdsAndSettingsGoThroughTheActiveClientAndComeBackReported) {
    // The second host speaks no client-config protocol: it takes no live-feature messages and
    // reports nothing in its streams.
    SimHostProcess process(simhostProgram(),
                           {"--setting", "gain=1,0,4,2", "--port", "0", "--cameras", "2", "--port", "0", "--cameras",
                            "1", "--flags", "3"},
                           2);
    const std::string text = hostText(process, 2);
    RecordingCameraSystem system;
    BtExceptionHandler status;
    ASSERT_TRUE(system.setScanMode(true, status));
    ASSERT_TRUE(connectAndStart(system, text, status)) << errorsOf(status) << process.errors();
    EXPECT_TRUE(system.allCamerasSupportSettings());
    EXPECT_EQ(1.0, settingValue(system, 0, "gain"));

    system.setCameraThreshold(2, 42);
    system.setCameraThreshold(3, 77);
    EXPECT_EQ(2, system.count("setRealtimeCameraThreshold"));
    // The system returns its own thresholds at once, before any host has reported them. Camera 3
    // depends on this, as its host never reports.
    EXPECT_EQ(42, system.cameraThreshold(2));
    EXPECT_EQ(77, system.cameraThreshold(3));
    // A null camera stands for all cameras. The values 2.5 and 3.5 are exact in both float and
    // double, so the checks can compare them for equality.
    system.changeSetting(BtNullable<int>(), "gain", 2.5f);
    RecordingChanges changes;
    // Two settings and one threshold are all the reports that can come, since only the first host
    // sends them. Waiting for a third setting would never end well.
    ASSERT_TRUE(updateUntil(system, changes, status, [&] {
        return changes.settings.size() >= 2 && !changes.thresholds.empty();
    })) << errorsOf(status) << process.errors();
    // Requests count cameras from 1 but reports count from 0, so the threshold 42 set on camera 2
    // comes back as "1 42".
    EXPECT_EQ((std::vector<std::string>{"1 42"}), changes.thresholds);
    EXPECT_EQ((std::vector<std::string>{"0 gain 2.5", "1 gain 2.5"}), sorted(changes.settings));
    EXPECT_EQ(2.5, settingValue(system, 0, "gain"));
    EXPECT_EQ(2.5, settingValue(system, 1, "gain"));
    // Sent to every camera in scan mode, whatever the host's protocol; the host does not report it.
    EXPECT_EQ(1.0, settingValue(system, 2, "gain"));
    EXPECT_EQ((std::vector<double>{2.5, 2.5, 2.5}), hostSettingValues(text, "gain"));

    // Live-feature mode: the thresholds set in scan mode hold, new ones and settings go through
    // the live-feature client, and nothing reaches a host that takes no live-feature messages.
    ASSERT_TRUE(system.setScanMode(false, status)) << errorsOf(status) << process.errors();
    system.selectCamera(1);
    EXPECT_EQ(42, system.cameraThreshold(2));
    EXPECT_EQ(77, system.cameraThreshold(3));
    // Drops the reports of scan mode, which would otherwise satisfy the wait below before anything
    // new has arrived.
    changes = RecordingChanges();
    system.setCameraThreshold(1, 55);
    EXPECT_EQ(1, system.count("setLiveFeatCameraThreshold"));
    system.changeSetting(1, "gain", 3.5f);
    system.changeSetting(3, "gain", 3.5f);
    ASSERT_TRUE(updateUntil(system, changes, status, [&] {
        return !changes.settings.empty() && !changes.thresholds.empty();
    })) << errorsOf(status) << process.errors();
    EXPECT_EQ((std::vector<std::string>{"0 55"}), changes.thresholds);
    EXPECT_EQ((std::vector<std::string>{"0 gain 3.5"}), changes.settings);
    EXPECT_EQ(55, system.cameraThreshold(1));
    // Only camera 1 took 3.5. The request for camera 3 did not reach its host, which still has the
    // 2.5 it was given in scan mode.
    EXPECT_EQ((std::vector<double>{3.5, 2.5, 2.5}), hostSettingValues(text, "gain"));

    // Back in scan mode the thresholds of both modes hold.
    ASSERT_TRUE(system.setScanMode(true, status)) << errorsOf(status);
    EXPECT_EQ(55, system.cameraThreshold(1));
    EXPECT_EQ(42, system.cameraThreshold(2));
    EXPECT_EQ(77, system.cameraThreshold(3));
    // The threshold 55 was set through the live-feature client only. Finding it in the realtime
    // client shows that the switch hands the thresholds over.
    EXPECT_EQ(55, system.realtimeCameraThreshold(1));
}

// A setting report is passed on only if the camera's record has a setting of exactly that name,
// and the record is updated with it. A threshold report has no such condition.
TEST(CameraSystemBaseSettingsTest, ASettingNameTheCamerasRecordLacksIsDroppedAThresholdIsAlwaysPassedOn) {
    // The first camera's record has a setting twice, the second's none.
    const char described[] = "[{\"name\":\"cam1\",\"number_settings\":[{\"name\":\"gain\",\"value\":1},"
                             "{\"name\":\"gain\",\"value\":1},{\"name\":\"black\",\"value\":1}]},"
                             "{\"name\":\"cam2\"}]";
    hosttest::HostPeer host("host");
    // The scripted host answers a single settings request and nothing else. The camera count and
    // the capability flag are therefore filled in by hand below instead of being asked of the
    // host.
    host.onConnection({hosttest::expect("cgs"), hosttest::send(hosttest::legacySettings(described))});
    host.start();
    BhIPHost source;
    source.setHosts(host.hostText().c_str(), CameraSystemBase::kDefaultPort);
    source.hosts[0].numCameras = 2;
    source.hosts[0].capabilityFlags = BhIPHost::Host::kAnswersSettings;
    RecordingCameraSystem system;
    system._setUpHosts(source, "");
    BtExceptionHandler status;
    ASSERT_TRUE(system.readCameraSettings(status)) << errorsOf(status);
    EXPECT_EQ(1, host.finish());
    // Both entries named gain are kept along with black, which makes three. Reading does not merge
    // duplicates.
    ASSERT_EQ(3u, system.cameraRecord(0).numberSettings.size());

    struct Case {
        const char* label;
        int camera;
        const char* name;
        bool passed;
    };
    // The name has to match in letter case and length. The camera is an index from 0 here, and
    // with two records both 2 and -1 lie outside and must be dropped without touching a record.
    const Case cases[] = {
        {"a setting of the camera", 0, "gain", true},
        {"the name in another case", 0, "Gain", false},
        {"a name with a byte more", 0, "gain ", false},
        {"a camera without the setting", 1, "gain", false},
        {"a camera past the records", 2, "gain", false},
        {"a negative camera", -1, "gain", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new receiver for each case makes the count of passed reports 0 or 1.
        RecordingChanges next;
        CameraSystemBase::SettingChangedHandler handler(system, next);
        CameraSettingChange change;
        change.camera = c.camera;
        change.name = c.name;
        change.value = 3;
        handler.settingChanged(change);
        EXPECT_EQ(c.passed ? 1u : 0u, next.settings.size());
    }
    // Only the first setting of the name took the value.
    const BhCameraSettings record = system.cameraRecord(0);
    EXPECT_EQ(3.0, record.numberSettings[0].value);
    EXPECT_EQ(1.0, record.numberSettings[1].value);
    EXPECT_EQ(1.0, record.numberSettings[2].value);

    RecordingChanges next;
    CameraSystemBase::SettingChangedHandler handler(system, next);
    // Camera 7 is far past the two records, yet the threshold reaches the next receiver unchanged.
    handler.thresholdChanged(7, 12);
    EXPECT_EQ(std::vector<std::string>{"7 12"}, next.thresholds);
}

// With no cameras the question about all of them is true, as nothing contradicts it, while the
// same question about camera 1 is false. Code that needs a camera cannot rely on the first answer
// alone.
TEST(CameraSystemBaseSettingsTest, WithoutCamerasEveryCameraSupportsSettingsAndNothingIsSent) {
    RecordingCameraSystem system;
    EXPECT_TRUE(system.allCamerasSupportSettings());
    EXPECT_FALSE(system.cameraSupportsSettings(1));
    EXPECT_FALSE(system.isCameraDisabled(1));
    EXPECT_EQ(0, system.cameraThreshold(1));
    system.changeSetting(BtNullable<int>(), "gain", 1.0f);
    system.setCameraThreshold(1, 10);
    EXPECT_FALSE(system.hasCurrentCamera());
    // The selection is accepted although no camera is configured, and from then on there is a
    // current camera. Having a current camera therefore does not prove that the camera exists.
    EXPECT_TRUE(system.selectCamera(2));
    EXPECT_TRUE(system.hasCurrentCamera());
    EXPECT_EQ(BtGlobImageRegion(), system.currentRegion);
    EXPECT_EQ(1, system.count("sendSelectedCamera")) << "the selection went out in live-feature mode";

    // A name the protocol cannot carry is refused with a reason.
    BtGlobalExceptionHandler.clear();
    system.changeSetting(1, "ga\"in", 1.0f);
    EXPECT_TRUE(BtGlobalExceptionHandler.newestIsError());
    BtGlobalExceptionHandler.clear();
}
