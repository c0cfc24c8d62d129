// Tests of BhIPHost's camera settings and client-config commands against scripted hosts on 127.0.0.1.
#include "hostclient/BhIPHost.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hostclient/BhDovraCameraSettingsReader.h"
#include "tests/support/HostPeer.h"
#include "tests/support/SocketTestSupport.h"
#include "tests/support/HostScripts.h"
#include "tests/support/ScriptedHosts.h"
#include "tests/support/StatusText.h"

namespace {

using namespace hosttest;

constexpr int kSettings = BhIPHost::Host::kAnswersSettings;
constexpr int kConfig = BhIPHost::Host::kSpeaksConfigProtocol;

// The second camera has no number_settings, so parsing must accept an entry that gives nothing but
// a name.
const char kTwoCameras[] = "[{\"name\":\"a1\",\"number_settings\":[{\"name\":\"gain\",\"value\":2}]},{\"name\":\"a2\"}]";

// A null name is turned into a visible text, since building a std::string from a null pointer is
// undefined.
std::vector<std::string> namesOf(const BtVec<BhCameraSettings>& cameras) {
    std::vector<std::string> names;
    for (const BhCameraSettings& camera : cameras)
        names.push_back(camera.name.isNull() ? "(null)" : camera.name.cStr());
    return names;
}

// The first list is taken by value, so a shared run of steps can be extended without changing the
// caller's copy.
std::vector<Step> concat(std::vector<Step> a, const std::vector<Step>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The four records cover the ways a list is filled: asked with cgs, built from the camera count,
// built for a disabled record, and left empty. The outer list keeps one entry per host in host
// order, so an index into it is also a host index.
TEST(BhIPHostCameraSettingsTest, HostsThatDoNotDescribeTheirCamerasGetDefaultOnes) {
    ScriptedHosts hosts({{"described", {expect("cgs"), send(legacySettings(kTwoCameras))}},
                         PeerScript::unconnected("plain")},
                        0, 0);
    BhIPHost& set = hosts.set;
    // setHosts replaces the records that ScriptedHosts prepared, so flags and camera counts have
    // to be set after it.
    set.setHosts((hosts.hostText(0) + "," + hosts.hostText(1) + ",3#cam,unknown").c_str(), 4000);
    set.hosts[0].capabilityFlags = kSettings;
    set.hosts[0].numCameras = 2;
    set.hosts[1].numCameras = 2;
    set.hosts[2].numCameras = 3;
    set.hosts[2].disabled = true;
    BtExceptionHandler& handler = hosts.handler;

    const BtNullable<BtDArray<BtVec<BhCameraSettings> > > cameras = set.getCameraSettings(handler);
    ASSERT_FALSE(cameras.isNull);
    ASSERT_EQ(4, cameras.value.size);
    EXPECT_EQ((std::vector<std::string>{"a1", "a2"}), namesOf(cameras.value[0]));
    ASSERT_EQ(1u, cameras.value[0][0].numberSettings.size());
    EXPECT_EQ("gain", cameras.value[0][0].numberSettings[0].name);
    EXPECT_DOUBLE_EQ(2.0, cameras.value[0][0].numberSettings[0].value);
    // Default names count from 1 within the host, not across the set: the plain host's cameras
    // start at camera_1 although two cameras precede them.
    EXPECT_EQ((std::vector<std::string>{"camera_1", "camera_2"}), namesOf(cameras.value[1]));
    EXPECT_EQ((std::vector<std::string>{"disabled", "disabled", "disabled"}), namesOf(cameras.value[2]));
    // The last record's camera count is never set here, so there is nothing to build defaults
    // from.
    EXPECT_TRUE(cameras.value[3].empty());
    const BhCameraSettings& fallback = cameras.value[1][0];
    EXPECT_TRUE(fallback.numberSettings.empty());
    EXPECT_TRUE(fallback.imageRegion.xMin == 0 && fallback.imageRegion.xMax == 0 && fallback.imageRegion.yMin == 0 &&
                fallback.imageRegion.yMax == 0);
    EXPECT_FALSE(fallback.disabled);
    EXPECT_FALSE(handler.hasMessages());
    EXPECT_EQ(-1, set.hosts[0].fd);
    // Finishing the peers first makes the connection count final. Zero shows that the defaults
    // were made without contacting the plain host.
    hosts.finish();
    EXPECT_EQ(0, hosts.peer(1).connections());
}

// Three support questions go out in a fixed order on the same connection before cgs. An "ok" is
// stored as true and an error reply as false. The error reply to the second question is an answer
// and not a failure, so the remaining steps still run and the settings are still read.
TEST(BhIPHostCameraSettingsTest, ConfigHostsAreAskedForWantedCameraSupportFirst) {
    std::vector<Step> steps = {expect(command("\"check_realtime_want_cameras\"")), send(framed("\"ok\"")),
                               expect(command("\"check_acquire_want_cameras\"")),
                               send(framed("[\"error\",\"unsupported\"]")),
                               expect(command("\"check_config_want_cameras\"")), send(framed("\"ok\"")),
                               expect("cgs"), send(legacySettings(kTwoCameras))};
    ScriptedHosts hosts({{"peer", steps}}, kSettings | kConfig, 2);
    BhIPHost& set = hosts.set;
    const BtNullable<BtDArray<BtVec<BhCameraSettings> > > cameras = set.getCameraSettings(hosts.handler);
    ASSERT_FALSE(cameras.isNull);
    EXPECT_EQ((std::vector<std::string>{"a1", "a2"}), namesOf(cameras.value[0]));
    const BhIPHost::Host& record = set.hosts[0];
    // The fields are nullable so that a host not yet asked can be told from one that said no. The
    // value may be read only after isNull has been ruled out.
    ASSERT_FALSE(record.realtimeWantCamerasSupported.isNull);
    EXPECT_TRUE(record.realtimeWantCamerasSupported.value);
    ASSERT_FALSE(record.acquireWantCamerasSupported.isNull);
    EXPECT_FALSE(record.acquireWantCamerasSupported.value);
    ASSERT_FALSE(record.configWantCamerasSupported.isNull);
    EXPECT_TRUE(record.configWantCamerasSupported.value);
}

// Once camera names are wanted, the host is first told those names and then asked through
// get_camera_settings in place of cgs. The order matters, because the reply describes the cameras
// chosen by want_cameras.
TEST(BhIPHostCameraSettingsTest, HostsWithWantedCamerasDescribeThemThroughTheConfigCommand) {
    ScriptedHosts hosts({{"peer", concat(supportQueries(),
                                         {expect(command("[\"want_cameras\",[\"b\",\"c\"]]")), send(framed("\"ok\"")),
                                          expect(command("[\"get_camera_settings\"]")),
                                          send(framed("[\"result\",[{\"name\":\"b\"},{\"name\":\"c\",\"disabled\":1}]]"))})}},
                        kSettings | kConfig, 0);
    BhIPHost& set = hosts.set;
    BtDArray<BtStr> names;
    names.append("b");
    names.append("c");
    set.hosts[0].setWantedCameraNames(names);

    BtVec<BhCameraSettings> flat;
    // The flat variant takes no handler and reports on the process-wide one, so messages left by
    // other tests must be cleared for the last check to mean anything.
    BtGlobalExceptionHandler.clear();
    EXPECT_TRUE(set.getCameraSettingsFlat(flat));
    EXPECT_EQ((std::vector<std::string>{"b", "c"}), namesOf(flat));
    // The host sends the number 1 for disabled, which is read as true.
    EXPECT_TRUE(flat[1].disabled);
    EXPECT_FALSE(BtGlobalExceptionHandler.hasMessages());
}

// The broken host hangs up after two bytes of its reply. The first host's two cameras were read
// correctly but are not returned, so a caller never sees a partial result that looks complete.
TEST(BhIPHostCameraSettingsTest, OneFailingHostMakesTheWholeResultNull) {
    ScriptedHosts hosts({{"good", {expect("cgs"), send(legacySettings(kTwoCameras))}},
                         {"broken", {expect("cgs"), send(bytes({0, 0})), hangUp()}}},
                        kSettings, 2);
    BhIPHost& set = hosts.set;
    BtExceptionHandler& handler = hosts.handler;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(set.getCameraSettings(handler).isNull);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ("Could not get settings from host " + hosts.hostText(1), newestText(handler));
    EXPECT_EQ(-1, set.hosts[1].fd);

    // The list starts with one entry so that the size check after the failed call shows it was
    // left as it was, neither cleared nor extended.
    BtVec<BhCameraSettings> flat(1);
    BhIPHost unreachable;
    // A port with no listener refuses the connect at once, so the failure comes without any wait.
    unreachable.setHosts(("127.0.0.1:" + std::to_string(sockettest::closedLoopbackPort())).c_str(), 4000);
    unreachable.hosts[0].capabilityFlags = kSettings;
    BtGlobalExceptionHandler.clear();
    EXPECT_FALSE(unreachable.getCameraSettingsFlat(flat));
    EXPECT_EQ(1u, flat.size());
    EXPECT_TRUE(BtGlobalExceptionHandler.hasMessages());
    // The process-wide handler outlives the test, so the error raised on purpose is removed again.
    BtGlobalExceptionHandler.clear();
}

// Precision comes from the host and is clamped on both sides: 2000000000 becomes
// kMaxSettingPrecision and -7 becomes 0. Neither value makes the reply fail.
TEST(BhIPHostCameraSettingsTest, AHostsPrecisionIsHeldWithinItsLimit) {
    const std::string precisions =
        "[{\"name\":\"c1\",\"number_settings\":[{\"name\":\"gain\",\"precision\":2000000000},"
        "{\"name\":\"level\",\"precision\":-7}]}]";
    ScriptedHosts precise({{"precise", {expect("cgs"), send(legacySettings(precisions))}}}, kSettings, 1);
    const BtNullable<BtDArray<BtVec<BhCameraSettings> > > cameras = precise.set.getCameraSettings(precise.handler);
    ASSERT_FALSE(cameras.isNull);
    ASSERT_EQ(1u, cameras.value[0].size());
    const BtVec<BhDovraProtocol::NumberSetting>& settings = cameras.value[0][0].numberSettings;
    ASSERT_EQ(2u, settings.size());
    EXPECT_EQ(BhDovraProtocol::kMaxSettingPrecision, settings[0].precision);
    EXPECT_EQ(0, settings[1].precision);
}

TEST(BhIPHostCameraSettingsTest, ACameraTrimmedCostsOnlyItselfWithOneWarningNamingTheHost) {
    std::string many;
    // Builds s0 to s299 with a comma before each entry but the first. That is 300 settings, 44
    // more than the 256 that are kept.
    for (int i = 0; i < 300; ++i)
        many += std::string(i == 0 ? "" : ",") + "{\"name\":\"s" + std::to_string(i) + "\"}";
    // With 254 bytes before it, the two-byte character takes bytes 255 and 256 and so straddles
    // the 255-byte limit. The shown name must drop the whole character and end after the 254th
    // byte, or the warning would hold half a character.
    const std::string kept(254, 'n');
    const std::string text = "[{\"name\":\"a1\"},{\"name\":\"" + kept + "\xc3\xa9x\",\"number_settings\":[" + many +
                             "]},{\"name\":\"a3\"}]";
    ScriptedHosts hosts({{"long", {expect("cgs"), send(legacySettings(text))}}}, kSettings, 3);
    BtGlobalExceptionHandler.clear();
    const BtNullable<BtDArray<BtVec<BhCameraSettings> > > cameras = hosts.set.getCameraSettings(hosts.handler);
    ASSERT_FALSE(cameras.isNull) << newestText(hosts.handler) << newestText(BtGlobalExceptionHandler);
    EXPECT_EQ((std::vector<std::string>{"a1", kept + "\xc3\xa9x", "a3"}), namesOf(cameras.value[0]))
        << "names are kept whole";
    EXPECT_EQ(256u, cameras.value[0][1].numberSettings.size());
    // Both trims of the camera share one warning, which counts cameras from 1. The cut applies to
    // the text shown in the warning, while the stored name keeps all its 257 bytes.
    EXPECT_EQ("W:Host " + hosts.hostText(0) + ", camera 2 (" + kept +
                  "): its name is shown cut to 255 bytes, 44 settings beyond the first 256 left out.\n",
              StatusText(hosts.handler));
    EXPECT_FALSE(BtGlobalExceptionHandler.hasMessages());
}

TEST(BhIPHostCameraSettingsTest, TheWarningQuotesAShownCutNameWithItsControlsAndStrayBytesEscaped) {
    // The four bytes of the leading sequence plus 249 make 253, and the Latin-1 byte and the tab
    // bring the name to exactly 255. The four z bytes are the part that is cut.
    const std::string kept(249, 'n');
    // An escape character, a Latin-1 letter and a tab, then more than is shown.
    const std::string name = "\x1b[1m" + kept + "\xe9\tzzzz";
    ScriptedHosts hosts({{"odd", {expect("cgs"), send(legacySettings("[{\"name\":\"" + name + "\"}]"))}}}, kSettings, 1);
    const BtNullable<BtDArray<BtVec<BhCameraSettings> > > cameras = hosts.set.getCameraSettings(hosts.handler);
    ASSERT_FALSE(cameras.isNull) << newestText(hosts.handler);
    EXPECT_EQ(name, std::string(cameras.value[0][0].name.cStr()));
    // The limit counts the name's own bytes before escaping, so the quoted text may be longer than
    // 255: the escape character alone grows to four characters. The byte 0xE9 is escaped because
    // it does not start a valid UTF-8 sequence here.
    EXPECT_EQ("W:Host " + hosts.hostText(0) + ", camera 1 (\\x1b[1m" + kept +
                  "\\xe9\\x09): its name is shown cut to 255 bytes.\n",
              StatusText(hosts.handler));
}

// The capability is checked before any connection is made. The false result comes without a
// message, so a caller cannot rely on the handler to learn that the host was not asked.
TEST(BhIPHostCameraSettingsTest, HostSettingsNeedsTheSettingsCapability) {
    ScriptedHosts hosts({PeerScript::unconnected("peer")}, kConfig, 2);
    BtDArray<BhCameraSettings> cameras;
    BhDovraProtocol::BasicCameraArrayBuilder<BtDArray<BhCameraSettings> > builder(cameras);
    EXPECT_FALSE(hosts.set.hostSettings(hosts.set.hosts[0], builder, hosts.handler));
    EXPECT_FALSE(hosts.handler.hasMessages());
    hosts.finish();
    EXPECT_EQ(0, hosts.peer(0).connections());
}

// The host takes the second command but hangs up without replying. The result then holds one reply
// for three commands, the third is not sent, and the connection is closed. Replies line up with
// the commands from the start, so the size tells how many were answered.
TEST(BhIPHostCameraSettingsTest, ConfigCommandsAreSentUntilAReplyIsMissing) {
    ScriptedHosts hosts({{"peer", {expect(command("[\"one\"]")), send(framed("\"ok\"")), expect(command("[\"two\"]")),
                                   hangUp()}}},
                        kConfig, 1);
    BhIPHost& set = hosts.set;
    BtDArray<BtStr> commands;
    commands.append("[\"one\"]");
    commands.append("[\"two\"]");
    commands.append("[\"three\"]");
    BtExceptionHandler& handler = hosts.handler;
    const BtDArray<BtStr> replies = set.sendConfigCommands(set.hosts[0], commands, handler);
    ASSERT_EQ(1, replies.size);
    // Replies are returned as the raw JSON text, so the quotes are part of the string.
    EXPECT_STREQ("\"ok\"", replies[0].cStr());
    EXPECT_EQ(-1, set.hosts[0].fd);
    hosts.finish();

    // Without the config capability nothing is sent. This case leaves an error on the handler,
    // unlike hostSettings, which returns false silently.
    set.hosts[0].capabilityFlags = kSettings;
    EXPECT_EQ(0, set.sendConfigCommands(set.hosts[0], commands, handler).size);
    EXPECT_EQ("Not supported.", newestText(handler));
}

} // namespace
