// Tests of the host's answers to client-config commands, and of the blocking command server.
#include "hostclient/server/BhDovraConfigServer.h"

#include <sstream>

#include <sys/socket.h>

#include <gtest/gtest.h>

#include "hostclient/BhDovraCameraBuilders.h"
#include "hostclient/BhDovraCameraSettingsRequest.h"
#include "hostclient/BhDovraReplies.h"
#include "tests/support/HostServerFixture.h"

using namespace BhDovraProtocol;
using hostservertest::framed;
using hostservertest::ServerLink;
using hostservertest::TestApplication;

namespace {

// The client state lives as long as the test, so commands build on each other: the cameras chosen
// by one "want_cameras" decide the answers to those that follow.
class BhDovraConfigServerTest : public ::testing::Test {
protected:
    // Everything is supported unless a test says otherwise. The address and port are fixed because
    // they come back in the application's log when default cameras are changed.
    ConfigReply ask(const std::string& command, bool liveFeat = true, bool acquire = true, bool config = true) {
        return handleConfigCommand(command.c_str(), application, client, liveFeat, acquire, config, "127.0.0.1", 4000);
    }
    std::string reply(const std::string& command) { return ask(command).text.cStr(); }

    TestApplication application{{"left", "right", "top"}};
    ConfigClientState client;
};

}  // namespace

TEST_F(BhDovraConfigServerTest, StringCommandsSwitchMessagesOnAndAnswerTheSupportQueries) {
    EXPECT_EQ("\"ok\"", reply("\"enable_realtime_messages\""));
    EXPECT_TRUE(client.realtimeMessages);
    // Each kind of message has its own switch, and turning on realtime messages leaves
    // live-feature messages off.
    EXPECT_FALSE(client.liveFeatMessages);
    EXPECT_EQ("\"ok\"", reply("\"enable_livefeat_messages\""));
    EXPECT_TRUE(client.liveFeatMessages);
    EXPECT_EQ("\"ok\"", reply("\"check_realtime_want_cameras\""));
    // Blanks and line ends around a command are accepted.
    EXPECT_EQ("\"ok\"", reply(" \"check_acquire_want_cameras\"\n"));
    // A well-formed string that isn't known gets "unknown_command", unlike the malformed commands
    // and unknown lists of the next test, which get "bad_command".
    EXPECT_EQ("[\"error\",\"unknown_command\"]", reply("\"check_want_cameras\""));

    // A fresh state is needed here, because the fixture's client already has live-feature messages
    // switched on.
    ConfigClientState other;
    EXPECT_EQ(BtStr("[\"error\",\"unsupported\"]"),
              handleConfigCommand("\"enable_livefeat_messages\"", application, other, false, false, false, "", 0).text);
    // A refused switch must leave the state as it was.
    EXPECT_FALSE(other.liveFeatMessages);
    // Only acquisition is turned off here, and only config in the next call, so each query is
    // shown to depend on its own flag.
    EXPECT_EQ(BtStr("[\"error\",\"unsupported\"]"),
              handleConfigCommand("\"check_acquire_want_cameras\"", application, other, true, false, true, "", 0).text);
    EXPECT_EQ(BtStr("[\"error\",\"unsupported\"]"),
              handleConfigCommand("\"check_config_want_cameras\"", application, other, true, true, false, "", 0).text);
}

TEST_F(BhDovraConfigServerTest, MalformedCommandsAreBadCommands) {
    // The list covers text that doesn't parse or goes on after its end, known commands with
    // missing or wrongly typed arguments, and unknown list commands. 1e999 is beyond the range of
    // a double and is refused rather than taken as infinity.
    const char* commands[] = {
        "",
        "nonsense",
        "[\"want_cameras\"",
        "\"ok\"x",
        "[]",
        "[3]",
        "[\"change_setting\",\"gain\"]",
        "[\"change_setting\",\"gain\",\"2\"]",
        "[\"change_setting\",\"gain\",1e999]",
        "[\"change_setting\",{\"device_type\":\"lens\"},1]",
        "[\"change_setting\",5,1]",
        "[\"want_cameras\",\"left\"]",
        "[\"want_cameras\",[\"left\",3]]",
        "[\"change_default_cameras\"]",
        "[\"unheard_of\"]",
        "{\"want_cameras\":[]}",
    };
    for (const char* command : commands) {
        SCOPED_TRACE(command);
        EXPECT_EQ("[\"error\",\"bad_command\"]", reply(command));
    }
    // The explicit length 5 keeps a zero byte after the four characters of "ok" in quotes. The
    // helper ask can't be used, because it passes a C string, which would end at that byte and
    // hide the case.
    EXPECT_EQ(BtStr("[\"error\",\"bad_command\"]"),
              handleConfigCommand(BtStr("\"ok\"\0", 5), application, client, true, true, true, "", 0).text);
    EXPECT_TRUE(application.log.empty());
}

TEST_F(BhDovraConfigServerTest, WantedCamerasDecideThresholdsSettingsAndSettingChanges) {
    // Until cameras have been chosen, even well-formed commands about cameras are refused.
    EXPECT_EQ("[\"error\",\"no_wanted_cameras\"]", reply("[\"get_thresholds\"]"));
    EXPECT_EQ("[\"error\",\"no_wanted_cameras\"]", reply("[\"get_camera_settings\"]"));
    EXPECT_EQ("[\"error\",\"no_wanted_cameras\"]", reply("[\"change_setting\",\"gain\",2]"));

    EXPECT_EQ("\"ok\"", reply("[\"want_cameras\",[\"top\",\"left\"]]"));
    ASSERT_EQ(2, client.wantedCameras.size);
    // The thresholds follow the wanted order: 120 for "top", camera 2, then 100 for "left", camera
    // 0.
    EXPECT_EQ("[\"result\",[120,100]]", reply("[\"get_thresholds\"]"));

    // Only "top" gets an image region. The reply below must leave the member out for "left"
    // instead of writing an empty one.
    application.cameras[2].settings.imageRegion = BtGlobImageRegion(0, 512, 0, 440);
    BhDovraProtocol::NumberSetting gain;
    gain.name = "gain";
    gain.value = 1.5;
    gain.minimum = 0;
    gain.maximum = 4;
    gain.precision = 2;
    application.cameras[2].settings.numberSettings.push_back(gain);
    EXPECT_EQ("[\"result\",[{\"name\":\"top\",\"image_region\":{\"left_edge_x\":0,\"right_edge_x\":512,"
              "\"top_edge_y\":0,\"bottom_edge_y\":440},\"number_settings\":[{\"name\":\"gain\",\"value\":1.5,"
              "\"minimum\":0,\"maximum\":4,\"precision\":2}]},{\"name\":\"left\",\"number_settings\":[]}]]",
              reply("[\"get_camera_settings\"]"));

    // A setting given by name alone goes to each wanted camera, here 2 and then 0. One with a
    // device type is applied once, without a camera, which makes three log entries from two
    // commands.
    EXPECT_EQ("\"ok\"", reply("[\"change_setting\",\"gain\",2.25]"));
    EXPECT_EQ("\"ok\"", reply("[\"change_setting\",{\"device_type\":\"lens\",\"setting_name\":\"focus\"},3]"));
    EXPECT_EQ((std::vector<std::string>{"setting 2 gain 2.25", "setting 0 gain 2.25", "device lens focus 3"}),
              application.log);
}

TEST_F(BhDovraConfigServerTest, TheSettingsReplyReadsBackThroughTheClientsSettingsParser) {
    reply("[\"want_cameras\",[\"right\",\"top\"]]");
    // The change is made after the cameras were chosen and still appears in the reply, so the
    // settings are read when they are asked for.
    application.cameras[1].settings.disabled = true;
    BtVec<BhCameraSettings> cameras;
    // The builder fills the vector declared above while the client's own parser reads the reply,
    // so the test fails if the two sides disagree about the format.
    BasicCameraArrayBuilder<BtVec<BhCameraSettings> > builder(cameras);
    ASSERT_TRUE(parseCameraSettingsResult(ask("[\"get_camera_settings\"]").text, builder));
    ASSERT_EQ(2u, cameras.size());
    EXPECT_EQ(BtStr("right"), cameras[0].name);
    EXPECT_TRUE(cameras[0].disabled);
    EXPECT_EQ(BtStr("top"), cameras[1].name);
}

TEST_F(BhDovraConfigServerTest, AFailedWantCamerasLeavesTheClientWithoutCameras) {
    // A valid choice is made first, to show that the failures below remove it instead of leaving
    // it in place.
    reply("[\"want_cameras\",[\"left\"]]");
    EXPECT_EQ("[\"error\",\"Duplicate camera 'top'\"]", reply("[\"want_cameras\",[\"top\",\"top\"]]"));
    EXPECT_EQ(0, client.wantedCameras.size);
    EXPECT_EQ("[\"error\",\"Invalid camera 'nope'\"]", reply("[\"want_cameras\",[\"nope\"]]"));
    EXPECT_EQ("[\"error\",\"no_wanted_cameras\"]", reply("[\"get_thresholds\"]"));
    // An empty list is accepted and chooses no cameras, which differs from a failure only in its
    // reply.
    EXPECT_EQ("\"ok\"", reply("[\"want_cameras\",[]]"));
    EXPECT_EQ(0, client.wantedCameras.size);
}

TEST_F(BhDovraConfigServerTest, TheCameraSearchAnswersProgressUntilItHasFinished) {
    // The names are already there, but the search hasn't finished, so they must not be reported
    // yet.
    application.searchNames = {"left", "right"};
    const ConfigReply searching = ask("[\"find_available_cameras\"]");
    // The kind is what tells a progress reply, which another reply is to follow, from a final one.
    EXPECT_EQ(kProgressReply, searching.kind);
    EXPECT_EQ(BtStr("[\"status\",\"searching\"]"), searching.text);

    application.searchFinished = true;
    const ConfigReply found = ask("[\"find_available_cameras\"]");
    EXPECT_EQ(kFinalReply, found.kind);
    EXPECT_EQ(BtStr("[\"result\",[\"left\",\"right\"]]"), found.text);
    // The client's own parser reads the reply back, so both sides must agree on what a final
    // result looks like.
    const BtNullable<FinderReply> parsed = parseFinderReply(found.text);
    ASSERT_FALSE(parsed.isNull);
    EXPECT_TRUE(parsed.value.final);
    EXPECT_EQ(2, parsed.value.names.size);

    // The search is still marked finished with two names, yet missing support decides the answer.
    application.searchSupported = false;
    EXPECT_EQ("[\"error\",\"unsupported\"]", reply("[\"find_available_cameras\"]"));
}

TEST_F(BhDovraConfigServerTest, DefaultCamerasTakeTheApplicationsAnswer) {
    // A reason from the application is sent as the error text. If it holds a double quote it can't
    // be written into a reply, and "unsendable_text" takes its place. A result outside the known
    // three, such as 7, is still answered, as "bad result".
    struct Case {
        const char* label;
        int result;
        const char* reason;
        const char* reply;
    } cases[] = {
        {"changed", kDefaultCamerasChanged, "", "\"ok\""},
        {"unsupported", kDefaultCamerasUnsupported, "", "[\"error\",\"unsupported\"]"},
        {"refused", kDefaultCamerasRefused, "cameras are busy", "[\"error\",\"cameras are busy\"]"},
        {"refused with a quote", kDefaultCamerasRefused, "say \"no\"", "[\"error\",\"unsendable_text\"]"},
        {"another result", 7, "", "[\"error\",\"bad result\"]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        application.defaultsResult = c.result;
        application.defaultsReason = c.reason;
        EXPECT_EQ(c.reply, reply("[\"change_default_cameras\",[\"top\",\"left\"]]"));
        // The names arrive as the indices 2 and 0, with the client's address and port. The
        // application is asked in each case, whatever it answers.
        EXPECT_EQ("defaults 2,0 from 127.0.0.1:4000", application.log.back());
    }
    application.log.clear();
    // An unknown name is answered before the application is asked, so its log stays empty.
    EXPECT_EQ("[\"error\",\"Invalid camera 'x'\"]", reply("[\"change_default_cameras\",[\"x\"]]"));
    EXPECT_TRUE(application.log.empty());
}

TEST_F(BhDovraConfigServerTest, NamesHoldingADoubleQuoteAreNeverWrittenIntoAReply) {
    application.cameras[0].settings.name = "le\"ft";
    application.searchFinished = true;
    // One of the two names could be sent, but a single bad one makes the whole reply an error
    // instead of a shortened list.
    application.searchNames = {"ok", "b\"ad"};
    EXPECT_EQ("[\"error\",\"unsendable_text\"]", reply("[\"find_available_cameras\"]"));

    // The index is put in directly, so the camera is wanted without its unsendable name having to
    // pass through a command.
    client.wantedCameras.append(0);
    EXPECT_EQ("[\"error\",\"unsendable_text\"]", reply("[\"get_camera_settings\"]"));
    // The camera's name is put right first, so that the quote in the setting's name is the one
    // remaining cause of the second error.
    application.cameras[0].settings.name = "left";
    BhDovraProtocol::NumberSetting odd;
    odd.name = "ga\"in";
    application.cameras[0].settings.numberSettings.push_back(odd);
    EXPECT_EQ("[\"error\",\"unsendable_text\"]", reply("[\"get_camera_settings\"]"));
}

TEST_F(BhDovraConfigServerTest, TheBlockingServerAnswersCommandsAndHandsBackTheFirstOtherByte) {
    ServerLink link;
    // Each command is the letter C and a framed text. The wish for "right" must last until the
    // next command, whose answer is that camera's threshold, 110. The R isn't a config command, so
    // the server stops there and returns it for the caller to handle.
    link.send("C" + framed("[\"want_cameras\",[\"right\"]]") + "C" + framed("[\"get_thresholds\"]") + "R");
    std::ostringstream diagnostics;
    EXPECT_EQ('R', serveConfigCommands(link.server(), application, client, true, true, true, diagnostics));
    const std::string expected = framed("\"ok\"") + framed("[\"result\",[110]]");
    EXPECT_EQ(expected, link.receive(expected.size()));
    EXPECT_EQ("", diagnostics.str());

    link.send("C" + framed("[\"find_available_cameras\"]"));
    // With the client gone, no further command byte can arrive. The result 0 marks the end of the
    // connection, in contrast to a byte such as 'R' that is handed back.
    link.closeClient();
    EXPECT_EQ(0, serveConfigCommands(link.server(), application, client, true, true, true, diagnostics));
    EXPECT_EQ("unable to read command\n", diagnostics.str());
}

TEST_F(BhDovraConfigServerTest, TheBlockingServerReportsAMessageItCannotReadOrAReplyItCannotSend) {
    {
        ServerLink link;
        // The length announces 10 bytes but only 4 follow before the client closes. A message cut
        // off in the middle gives the same result and diagnostic as a missing command.
        link.send("C" + hostservertest::u32(10) + "[\"ge");
        link.closeClient();
        std::ostringstream diagnostics;
        EXPECT_EQ(0, serveConfigCommands(link.server(), application, client, true, true, true, diagnostics));
        EXPECT_EQ("unable to read command\n", diagnostics.str());
    }
    ServerLink link;
    // The search isn't finished, so the first thing the server has to send for this command is a
    // progress reply.
    link.send("C" + framed("[\"find_available_cameras\"]"));
    std::ostringstream diagnostics;
    ::shutdown(link.server().fd, SHUT_WR);
    // Only the server's sending side has been shut down, so the command can still be read and the
    // failure comes from the reply. The diagnostic therefore speaks of config progress and not of
    // reading.
    EXPECT_EQ(0, serveConfigCommands(link.server(), application, client, true, true, true, diagnostics));
    EXPECT_EQ("unable to send config progress\n", diagnostics.str());
}
