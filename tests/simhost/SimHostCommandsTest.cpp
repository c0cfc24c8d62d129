// Tests of the simulated host's command line, byte commands and client-config commands, run as a child process.
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "hostclient/BhCameraMasksFile.h"
#include "hostclient/BhDovraCameraBuilders.h"
#include "hostclient/BhDovraCameraSettingsReader.h"
#include "hostclient/BhDovraCircularMasks.h"
#include "hostclient/BhDovraErrorHandlers.h"
#include "hostclient/BhDovraReplies.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/SimHostProcess.h"

using namespace simhosttest;

namespace {

// Starts the simulator with chosen options and checks its replies over plain connections, its exit
// status and its error output. Byte commands such as cgc answer with packed numbers or
// length-prefixed blocks, while client-config commands carry JSON text; one connection can carry
// both. The commands csm and t bring no reply, so their effect is read back with a later query or
// awaited in the error output. A wanted-camera list belongs to its connection, while thresholds
// and default cameras are shared through the host.
const char* const kProgram = SIMHOST_PROGRAM;

// Parses the text with the client's own reader, which adds cameras through the builder. A parse
// failure is recorded, but the cameras read so far are still returned, so callers check the size
// before indexing.
std::vector<BhCameraSettings> readSettings(const std::string& text) {
    BtVec<BhCameraSettings> cameras;
    BhDovraProtocol::BasicCameraArrayBuilder<BtVec<BhCameraSettings> > builder(cameras);
    bool failed = false;
    BhDovraProtocol::FlagErrorHandler errors(&failed);
    const char* cursor = text.c_str();
    EXPECT_TRUE(readCameraArray(cursor, builder, errors)) << text;
    return std::vector<BhCameraSettings>(cameras.begin(), cameras.end());
}

}  // namespace

TEST(SimHostCommandsTest, HelpDocumentsTheOptionsAndBadOptionsAreRefused) {
    const ProgramRun help = runProgram(kProgram, {"--help"});
    EXPECT_EQ(0, help.status);
    for (const char* option : {"--port", "--cameras", "--names", "--flags", "--thresholds", "--setting", "--region",
                               "--circle", "--rect", "--offline", "--rate", "--close-mid-frame", "--stall",
                               "--pause", "--flood", "nonstop", "--goes-offline", "--oversized", "--garbage", "--slow-replies",
                               "--refuse", "--name-tail"})
        EXPECT_NE(std::string::npos, help.output.find(option)) << option;

    // Some values are wrong in themselves, others clash with the camera count, such as --offline 3
    // on a host of 2. In a name tail each byte is two hex digits: 1b22 holds 22, a double quote,
    // and 1be leaves half a byte.
    struct Case {
        const char* label;
        std::vector<std::string> options;
        const char* error;
    } cases[] = {
        {"unknown option", {"--colour", "red"}, "unknown option --colour"},
        {"missing value", {"--cameras"}, "missing value after --cameras"},
        {"threshold out of range", {"--threshold", "256"}, "invalid value '256' for --threshold"},
        {"name with a quote", {"--names", "a\"b"}, "invalid value 'a\"b' for --names"},
        {"a name tail with a quote", {"--name-tail", "1b22"}, "invalid value '1b22' for --name-tail"},
        {"a name tail of half a byte", {"--name-tail", "1be"}, "invalid value '1be' for --name-tail"},
        {"camera beyond the host", {"--cameras", "2", "--offline", "3"}, "does not match the host's 2 cameras"},
        {"rate", {"--rate", "50"}, "invalid value '50' for --rate"},
        {"a pause without its length", {"--pause", "60"}, "invalid value '60' for --pause"},
        {"a flood of no frame count", {"--flood", "often"}, "invalid value 'often' for --flood"},
        {"going offline without a frame", {"--goes-offline", "1"}, "invalid value '1' for --goes-offline"},
        {"going offline beyond the host", {"--cameras", "2", "--goes-offline", "3:10"},
         "does not match the host's 2 cameras"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const ProgramRun run = runProgram(kProgram, c.options);
        EXPECT_EQ(2, run.status);
        EXPECT_NE(std::string::npos, run.errors.find(c.error)) << run.errors;
    }
}

TEST(SimHostCommandsTest, ByteCommandsDescribeTheConfiguredCameras) {
    SimHostProcess host(kProgram, {"--port", "0", "--cameras", "2", "--names", "left,right", "--flags", "3",
                                   "--thresholds", "90,140", "--setting", "gain=1.5,0,4,2", "--region",
                                   "2:0,512,0,440"});
    HostClient client(host.port());
    client.send("cgc");
    // The count comes first, then the flags, two bytes each. The thresholds reply has the count
    // and one number per camera, so two cameras make six bytes.
    EXPECT_EQ(u16(2) + u16(3), client.receive(4));
    client.send("cgt");
    EXPECT_EQ(u16(2) + u16(90) + u16(140), client.receive(6));
    client.send("cga");
    EXPECT_EQ(u16(256) + u16(256), client.receive(4));

    client.send("cgs");
    const long length = client.u32();
    // The length is checked before the cast to size_t, where a negative number would become a huge
    // one.
    ASSERT_GT(length, 0);
    const std::vector<BhCameraSettings> cameras = readSettings(client.receive(static_cast<size_t>(length)));
    ASSERT_EQ(2u, cameras.size());
    EXPECT_EQ(BtStr("left"), cameras[0].name);
    EXPECT_EQ(BtStr("right"), cameras[1].name);
    EXPECT_EQ(BtGlobImageRegion(0, 512, 0, 440), cameras[1].imageRegion);
    ASSERT_EQ(1u, cameras[0].numberSettings.size());
    EXPECT_EQ("gain", cameras[0].numberSettings[0].name);
    EXPECT_EQ(1.5, cameras[0].numberSettings[0].value);
    EXPECT_EQ(4, cameras[0].numberSettings[0].maximum);
    EXPECT_EQ(2, cameras[0].numberSettings[0].precision);
    EXPECT_NE(std::string::npos, host.errors().find("client 127.0.0.1:")) << host.errors();
}

TEST(SimHostCommandsTest, CircularMasksTravelInTheTaggedBlock) {
    SimHostProcess host(kProgram, {"--port", "0", "--cameras", "2", "--circle", "2:100,50,8"});
    HostClient client(host.port());
    client.send("cgm");
    // The size is given outright because the block begins with a zero byte, which would otherwise
    // end the string. The reply is the four-byte length followed by these 25 bytes, 29 in all.
    const std::string example("\x00\x02\x24\x63\x00\x00\x00\x10\x00\x00\x00\x01\x42\xc8\x00\x00\x42\x48\x00\x00"
                              "\x41\x00\x00\x00\x24",
                              25);
    EXPECT_EQ(u32(25) + example, client.receive(29));

    BtDArray<BtDArray<BhCircularMask> > lists;
    lists.resize(2);
    lists[0].append(BhCircularMask{1.5f, 2.5f, 3});
    lists[0].append(BhCircularMask{10, 20, 30});
    // The new set replaces the old one whole: camera 2 started with a circle, its list here is
    // empty, and the block read back has none for it.
    const BtDArray<unsigned char> block = BhDovraProtocol::encodeCircularMasks(lists);
    client.send("csm" + u32(block.size) + std::string(reinterpret_cast<const char*>(block.items), size_t(block.size)));
    client.send("cgm");
    const long size = client.u32();
    ASSERT_EQ(block.size, size);
    const std::string reply = client.receive(static_cast<size_t>(size));
    BtDArray<BtDArray<BhCircularMask> > decoded;
    const unsigned char* start = reinterpret_cast<const unsigned char*>(reply.data());
    ASSERT_TRUE(BhDovraProtocol::decodeCircularMasks(start, start + reply.size(), decoded));
    ASSERT_EQ(2, decoded.size);
    ASSERT_EQ(2, decoded[0].size);
    EXPECT_EQ(30.0f, decoded[0][1].radius);
    EXPECT_EQ(0, decoded[1].size);

    // This block announces five cameras to a host of two. It is refused but still consumed, so the
    // connection stays in step and the next cgm finds a block of the earlier size.
    client.send("csm" + u32(7) + std::string("\x00\x05$$$$$", 7));
    EXPECT_TRUE(host.awaitError("circular masks for 5 cameras instead of 2"));
    client.send("cgm");
    EXPECT_EQ(block.size, client.u32());
}

TEST(SimHostCommandsTest, ConfigCommandsKeepWhatTheClientChanges) {
    SimHostProcess host(kProgram, {"--port", "0", "--cameras", "3", "--setting", "gain=1,0,2", "--search-seconds",
                                   "0.3"});
    HostClient client(host.port());
    EXPECT_EQ("[\"error\",\"no_wanted_cameras\"]", client.command("[\"get_thresholds\"]"));
    EXPECT_EQ("[\"error\",\"Duplicate camera 'cam1'\"]", client.command("[\"want_cameras\",[\"cam1\",\"cam1\"]]"));
    EXPECT_EQ("\"ok\"", client.command("[\"want_cameras\",[\"cam3\",\"cam1\"]]"));
    EXPECT_EQ("[\"result\",[100,100]]", client.command("[\"get_thresholds\"]"));
    // The index counts from 0 in the wanted list, so 0 means cam3 here, not cam1.
    client.send("t" + u16(0) + u16(42));
    EXPECT_EQ("[\"result\",[42,100]]", client.command("[\"get_thresholds\"]"));
    // 5 lies above the maximum of 2; the command is still answered with ok and the value is held
    // to 2, as the settings show.
    EXPECT_EQ("\"ok\"", client.command("[\"change_setting\",\"gain\",5]"));
    const std::string settings = client.command("[\"get_camera_settings\"]");
    EXPECT_NE(std::string::npos, settings.find("{\"name\":\"gain\",\"value\":2,\"minimum\":0,\"maximum\":2}"))
        << settings;

    // A client without a wanted list sees the cameras in the host's own order, so cam3's 42 comes
    // third. It also shows that a threshold set on one connection is seen on another.
    HostClient other(host.port());
    other.send("cgt");
    EXPECT_EQ(u16(3) + u16(100) + u16(100) + u16(42), other.receive(8));

    // The search answers twice, first with its status and later with the names. Both have to be
    // read before the next command, or the names would be taken for its reply.
    EXPECT_EQ("[\"status\",\"searching\"]", client.command("[\"find_available_cameras\"]"));
    EXPECT_EQ("[\"result\",[\"cam1\",\"cam2\",\"cam3\"]]", client.message());

    EXPECT_EQ("\"ok\"", client.command("[\"change_default_cameras\",[\"cam2\"]]"));
    HostClient later(host.port());
    later.send("cgc");
    EXPECT_EQ(u16(1) + u16(7), later.receive(4));
    EXPECT_EQ("[\"error\",\"bad_command\"]", client.command("[\"change_default_cameras\"]"));
}

TEST(SimHostCommandsTest, ClientsThatBreakTheProtocolAreClosedAndOthersStillServed) {
    SimHostProcess host(kProgram, {"--port", "0"});
    // The oversized cases send a length and no body, so the host has to refuse on the number
    // alone. 0x80000000 would be negative as a signed 32-bit number and so slip under a plain
    // upper limit.
    struct Case {
        const char* label;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"unknown byte", "Z", "unknown command byte 0x5a"},
        {"endless message", "C" + u32(0x7FFFFFFF), "announces more than 1048576 bytes"},
        {"negative length", "C" + u32(0x80000000L), "announces more than"},
        {"huge mask block", "csm" + u32(0x10000000), "announces more than"},
        {"unknown byte command", "cgx", "unknown or unsupported byte command 'cgx'"},
        {"live-feature garbage", "fq", "unexpected live-feature command byte 0x71"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        HostClient client(host.port());
        client.send(c.bytes);
        EXPECT_TRUE(client.closedByHost());
        EXPECT_TRUE(host.awaitError(c.error)) << host.errors();
    }
    HostClient client(host.port());
    client.send("cgc");
    EXPECT_EQ(u16(4) + u16(7), client.receive(4));

    // This message promises 100 bytes and stops after 5. Its connection stays open while the next
    // client is served, so the host must not wait for one client to finish.
    HostClient partial(host.port());
    partial.send("C" + u32(100) + "[\"get");
    HostClient again(host.port());
    again.send("cgc");
    EXPECT_EQ(u16(4) + u16(7), again.receive(4));
}

TEST(SimHostCommandsTest, CapabilityFlagsDecideWhichCommandsAHostKnows) {
    SimHostProcess host(kProgram, {"--port", "0", "--flags", "0"});
    HostClient config(host.port());
    config.send("C" + framed("[\"get_thresholds\"]"));
    EXPECT_TRUE(config.closedByHost());
    // A host without a capability refuses its commands by closing the connection, not by an error
    // reply, so the second command needs a new client.
    HostClient masks(host.port());
    masks.send("cgm");
    EXPECT_TRUE(masks.closedByHost());
    EXPECT_TRUE(host.awaitError("does not speak the client-config protocol"));
}

TEST(SimHostCommandsTest, AMasksFileGivesTheCamerasItNamesTheirRectangularMasks) {
    ScratchDir dir;
    BtDArray<BhCameraMasksData::Camera> cameras;
    cameras.resize(2);
    // File entries are matched by camera name: right is the second camera and gets its mask from
    // the file, while elsewhere names no camera of this host and has no effect.
    cameras[0].name = "right";
    cameras[0].rectangularMasks.append(BhRectangularMask{10, 20, 30, 40});
    cameras[1].name = "elsewhere";
    cameras[1].rectangularMasks.append(BhRectangularMask{1, 1, 2, 2});
    BtExceptionHandler handler;
    ASSERT_TRUE(BhWriteCameraMasksFile(cameras, (dir / "studio.msk").c_str(), handler));

    SimHostProcess host(kProgram, {"--port", "0", "--cameras", "2", "--names", "left,right", "--rect",
                                   "1:0,0,5,5", "--masks", dir / "studio.msk"});
    HostClient client(host.port());
    EXPECT_EQ("\"ok\"", client.command("\"enable_realtime_messages\""));
    client.send("R1m" + framed("\"enable_rectangular_masks_monitor\""));
    std::string masks;
    // Frames tagged f can arrive before the message tagged m. A frame's body is read in full
    // though unused, so that the next byte is again a tag; the limit of 100 pieces ends the wait
    // if no message comes.
    for (int i = 0; i < 100 && masks.empty(); ++i) {
        const std::string tag = client.receive(1);
        ASSERT_EQ(1u, tag.size());
        if (tag == "m") {
            masks = client.message();
        } else {
            ASSERT_EQ("f", tag);
            client.receive(static_cast<size_t>(client.u32()));
        }
    }
    EXPECT_EQ("[\"rectangular_masks\",[[{\"x1\":0,\"y1\":0,\"x2\":5,\"y2\":5}],"
              "[{\"x1\":10,\"y1\":20,\"x2\":30,\"y2\":40}]]]",
              masks);

    const ProgramRun missing = runProgram(kProgram, {"--masks", dir / "none.msk"});
    EXPECT_EQ(2, missing.status);
    EXPECT_NE(std::string::npos, missing.errors.find("masks file")) << missing.errors;
}

TEST(SimHostCommandsTest, CommandsSplitIntoSmallPiecesAreReadWhole) {
    SimHostProcess host(kProgram, {"--port", "0", "--cameras", "2", "--circle", "1:1,2,3"});
    HostClient client(host.port());
    // Index 1 of the wanted list cam2, cam1 is cam1. The three-byte mask block breaks off after
    // the first camera's list, and it has to be ignored without disturbing the cgm that follows.
    const std::string commands = "C" + framed("[\"want_cameras\",[\"cam2\",\"cam1\"]]") + "cgt" + "t" + u16(1) +
                                 u16(7) + "cgt" + "csm" + u32(3) + std::string("\x00\x02\x24", 3) + "cgm";
    for (size_t at = 0; at < commands.size();) {
        // Pieces of 1, 2, 4 and 3 bytes repeat, so cuts fall inside lengths and three-letter
        // commands; the pause makes it likely that the pieces arrive apart.
        const size_t piece = 1 + at % 5;
        client.send(commands.substr(at, piece));
        at += piece;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(framed("\"ok\""), client.receive(8));
    EXPECT_EQ(u16(2) + u16(100) + u16(100), client.receive(6));
    // This client's replies follow its wanted order, so cam1's 7 comes second.
    EXPECT_EQ(u16(2) + u16(100) + u16(7), client.receive(6));
    EXPECT_TRUE(host.awaitError("a broken circular-mask block; ignored"));
    const long size = client.u32();
    // The circle of cam1 is still there, second in the wanted order after cam2's empty list. 16 is
    // a four-byte count plus three four-byte numbers.
    EXPECT_EQ(std::string("\x00\x02\x24", 3) + "c" + u32(16) + u32(1), client.receive(static_cast<size_t>(size)).substr(0, 12));
}
