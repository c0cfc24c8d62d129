// Tests of the simulated host's realtime and live-feature streams, read as a client reads them.
#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

#include "hostclient/BhDovraFramePrefix.h"
#include "hostclient/BhDovraLiveFeatMessageParser.h"
#include "hostclient/BhDovraRealtimeMessageParser.h"
#include "hostclient/BhBorrowedSocket.h"
#include "tests/support/SimHostProcess.h"

using namespace simhosttest;
using namespace BhDovraProtocol;

namespace {

// Reads the host's two streams at the level of bytes, with the client's own parsers for the
// messages in them. RealtimeClient goes through the start dialogue in its constructor and then
// reads a frame per call; LiveFeatReader reads headers, images and messages until a segment list
// ends the frame. Both keep the newest frame and collect the messages, which the tests compare
// with what they sent. A change takes effect some frames after it was sent, so tests read on until
// they see it, up to a fixed number of frames.
const char* const kProgram = SIMHOST_PROGRAM;
/// How many frames a test reads at most while waiting for the host to act on what it was sent: the
/// frames already on their way when it did are read first, however many a loaded machine let pile up.
constexpr int kMoreFrames = 600;

float floatAt(const std::string& bytes, size_t at) {
    // The bytes come most significant first and are put together by shifting, so the result does
    // not depend on the machine's byte order: 3F 80 00 00 becomes 1.0.
    uint32_t bits = 0;
    for (size_t i = 0; i < 4; ++i)
        bits = bits << 8 | static_cast<unsigned char>(bytes[at + i]);
    float value;
    // Copying keeps the bit pattern, where an assignment would convert the integer's value.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

/// A timecode's frames since midnight.
long framesOf(const std::string& tc, int rate) {
    // Byte 0 is the letter t, so the numbers start at 1. With the bytes 1, 2, 3, 4 and 60 frames a
    // second the result is 3723 * 60 + 4 = 223384.
    const auto part = [&](int i) { return static_cast<long>(static_cast<unsigned char>(tc[size_t(i)])); };
    return ((part(1) * 60 + part(2)) * 60 + part(3)) * rate + part(4);
}

/// Keeps the messages of the realtime stream and what the client's parser makes of them.
class RealtimeEvents : public RealtimeMessageHandlerInterface, public RealtimeClientEventHandler {
public:
    // The raw text is kept for exact comparison; the parser then calls the other overrides of this
    // same object with what it found.
    void handleMessage(const BtStr& text) override {
        texts.push_back(text.cStr());
        parseRealtimeMessageFromServer(text, *this);
    }
    void frameRate(float) override {}
    void timecodeRate(float) override {}
    void rectangularMasks(const RectangularMaskLists& masks) override { maskLists = masks.size; }
    void onlineStates(const OnlineStates& states) override { stateCount = states.size; }
    void settingChanged(int camera, const BtStr& name, double value) override {
        // std::to_string writes six decimals, so a gain of 4 is kept as "4.000000".
        settings.push_back(std::to_string(camera) + " " + name.cStr() + " " + std::to_string(value));
    }
    void thresholdChanged(int camera, int value) override {
        thresholds.push_back(std::to_string(camera) + " " + std::to_string(value));
    }
    void unrecognisedMessage(const BtStr& text) override { unrecognised.push_back(text.cStr()); }

    std::vector<std::string> texts;
    std::vector<std::string> settings;
    std::vector<std::string> thresholds;
    std::vector<std::string> unrecognised;
    // -1 until the first message of its kind, so that tests can wait for it.
    int maskLists = -1;
    int stateCount = -1;
};

/// One realtime frame of a host with prefix and timecode: its timecode and glob lists.
struct RealtimeFrame {
    // Five bytes: the letter t, then hour, minute, second and frame.
    std::string timecode;
    // The outer index is the camera, counted from 0; each inner entry is the x and y of one glob.
    std::vector<std::vector<std::pair<float, float> > > globs;
};

/// A client of the realtime stream of one host, started with messages and a timecode.
class RealtimeClient {
public:
    // Each answer is awaited before the next part goes out. Nothing is read after the last byte,
    // because the f that follows it opens the first frame and is left for the prefix reader.
    RealtimeClient(int port, int cameras) : client(port), cameras(cameras) {
        EXPECT_EQ("\"ok\"", client.command("\"enable_realtime_messages\""));
        client.send("Rt1");
        EXPECT_EQ("t", client.receive(1));
        client.send("1");
        EXPECT_EQ("r", client.receive(1));
        client.send("\x67");
    }

    bool read(RealtimeFrame& frame) {
        // The wrapper lasts for one call while the connection is used again right after it, so
        // ownership stays with client.
        BhBorrowedSocket socket(client.fd());
        // Messages stand ahead of a frame and are passed to events here, so they are known before
        // the frame's globs.
        const bool prefix = readFramePrefixes(socket, events);
        if (!prefix)
            return false;
        frame.timecode = client.receive(5);
        frame.globs.assign(size_t(cameras), {});
        for (int camera = 0; camera < cameras; ++camera) {
            const int count = client.u16();
            // A negative count means a broken stream; one above 2000 is refused before anything of
            // that size is read.
            if (count < 0 || count > 2000)
                return false;
            // A record has ten bytes, with x at offset 0 and y at offset 4; the last two are
            // passed over.
            const std::string records = client.receive(size_t(count) * 10);
            for (int i = 0; i < count; ++i)
                frame.globs[size_t(camera)].push_back({floatAt(records, size_t(i) * 10), floatAt(records, size_t(i) * 10 + 4)});
        }
        // A timecode that is short or does not start with t shows that the reader has lost its
        // place in the stream.
        return frame.timecode.size() == 5 && frame.timecode[0] == 't';
    }

    HostClient client;
    RealtimeEvents events;
    int cameras;
};

/// Reads the live-feature stream of one host as its client does.
class LiveFeatReader : public LiveFeatClientEventHandler {
public:
    // Only the address is kept, so the client must outlive the reader.
    explicit LiveFeatReader(HostClient& client) : client(&client) {}

    /// Reads frames until a segment list has come: false when the stream breaks.
    bool readUntilSegments() {
        for (int frames = 0; frames < 1000; ++frames) {
            // The number decides what follows: negative is a broken stream, 0xFFFF a header, and
            // anything else, 0 included, the length of the segment list that ends the frame.
            const int n = client->u16();
            if (n < 0)
                return false;
            if (n != 0xFFFF) {
                segments = client->receive(size_t(n) * 6);
                segmentCount = n;
                return segments.size() == size_t(n) * 6;
            }
            const std::string length = client->receive(1);
            if (length.size() != 1)
                return false;
            // The header's parts have a fixed order and each may be missing: timecode, image size,
            // message mark. With the first two present, the image size is at offset 5 and the
            // message mark at 10.
            const std::string header = client->receive(static_cast<unsigned char>(length[0]));
            size_t at = 0;
            if (!header.empty() && header[0] == 't') {
                timecode = header.substr(0, 5);
                at = 5;
            }
            if (at < header.size() && header[at] == 'i') {
                // Sizes are sent high byte first, so the bytes 2 and 0 give 512.
                width = static_cast<unsigned char>(header[at + 1]) << 8 | static_cast<unsigned char>(header[at + 2]);
                height = static_cast<unsigned char>(header[at + 3]) << 8 | static_cast<unsigned char>(header[at + 4]);
                // The pixels, one byte each, follow the header and are not counted in its length.
                // They must be taken off the stream before a message is read.
                image = client->receive(size_t(width) * size_t(height));
                ++images;
                at += 5;
            }
            if (at < header.size() && header[at] == 'm') {
                const std::string text = client->message();
                messages.push_back(text);
                parseLiveFeatMessageFromServer(text.c_str(), *this);
            }
        }
        return false;
    }

    // Without the cast, a pixel brighter than 127 could come out negative and fail comparisons
    // with the threshold.
    int pixel(int x, int y) const { return static_cast<unsigned char>(image[size_t(y) * size_t(width) + size_t(x)]); }
    int segmentValue(int i, int part) const {
        // Parts 0, 1 and 2 are row, column and length, two bytes each: the column of segment 2 is
        // at byte 2 * 6 + 2 = 14.
        const size_t at = size_t(i) * 6 + size_t(part) * 2;
        return static_cast<unsigned char>(segments[at]) << 8 | static_cast<unsigned char>(segments[at + 1]);
    }

    void rectangularMasks(const RectangularMaskLists& masks) override {
        // Tells three states apart: -2 from the start for no message yet, -1 for a first camera
        // without a list, and otherwise its number of masks, which may be 0.
        maskCount = masks.size > 0 && !masks[0].isNull ? masks[0].value.size : -1;
    }
    void onlineStates(const OnlineStates& states) override { online = states.size > 0 && states[0].value; }
    void globCounts(const GlobCounts& counts) override { globCount = counts.size > 0 ? counts[0] : -1; }
    void settingChanged(int, const BtStr& name, double) override { changes.push_back(name.cStr()); }
    void thresholdChanged(int camera, int value) override {
        changes.push_back("threshold " + std::to_string(camera) + " " + std::to_string(value));
    }
    // Kept among the changes, so that a test comparing the whole list also fails on a message the
    // parser did not know.
    void unrecognisedMessage(const BtStr& text) override { changes.push_back(std::string("? ") + text.cStr()); }

    HostClient* client;
    std::string timecode;
    int width = 0;
    int height = 0;
    std::string image;
    int images = 0;
    std::string segments;
    int segmentCount = 0;
    std::vector<std::string> messages;
    std::vector<std::string> changes;
    int maskCount = -2;
    bool online = false;
    int globCount = -1;
};

}  // namespace

TEST(SimHostStreamsTest, TheRealtimeStreamCarriesPrefixTimecodeAndGlobsOfEveryCamera) {
    SimHostProcess host(kProgram, {"--port", "0", "--cameras", "3", "--markers", "6", "--setting", "gain=1,0,4",
                                   "--offline", "2"});
    RealtimeClient realtime(host.port(), 3);
    // Both requests go out in one send; the length in front of each text keeps them apart.
    realtime.client.send("m" + framed("\"enable_rectangular_masks_monitor\"") + "m" +
                         framed("\"enable_camera_online_states_monitor\""));
    RealtimeFrame frame;
    long last = -1;
    int globs = 0;
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(realtime.read(frame));
        const long frames = framesOf(frame.timecode, 60);
        EXPECT_GT(frames, last);
        last = frames;
        // Camera 2, index 1, is offline and must still send its empty list, or the lists behind it
        // would shift.
        EXPECT_EQ(0u, frame.globs[1].size());
        for (const auto& camera : frame.globs) {
            globs += static_cast<int>(camera.size());
            for (const auto& glob : camera) {
                // Whole coordinates are pixel centres, so an image 512 pixels wide reaches from
                // -0.5 to 511.5, and one 440 high to 439.5.
                EXPECT_GE(glob.first, -0.5f);
                EXPECT_LE(glob.first, 511.5f);
                EXPECT_GE(glob.second, -0.5f);
                EXPECT_LE(glob.second, 439.5f);
            }
        }
    }
    EXPECT_GT(globs, 10);
    // The monitors answer in the frame after the host has read the requests; on a loaded machine the
    // frames read so far may all have been made before that.
    for (int i = 0; i < kMoreFrames && (realtime.events.maskLists < 0 || realtime.events.stateCount < 0); ++i)
        ASSERT_TRUE(realtime.read(frame));
    EXPECT_EQ(3, realtime.events.maskLists);
    EXPECT_EQ(3, realtime.events.stateCount);
    EXPECT_NE(realtime.events.texts.end(), std::find(realtime.events.texts.begin(), realtime.events.texts.end(),
                                                     "[\"online_states\",[1,0,1]]"));

    // Both commands count cameras from 0: 1 is the second camera and 2 the third. The setting is
    // sent last, so its message is the one to wait for.
    realtime.client.send("t" + u16(1) + u16(200));
    realtime.client.send("m" + framed("[\"camera\",2,[\"change_setting\",\"gain\",9]]"));
    for (int i = 0; i < kMoreFrames && realtime.events.settings.empty(); ++i)
        ASSERT_TRUE(realtime.read(frame));
    EXPECT_EQ(std::vector<std::string>{"1 200"}, realtime.events.thresholds);
    // The requested 9 is above the limit of 4, and the message reports the value that was set.
    EXPECT_EQ(std::vector<std::string>{"2 gain 4.000000"}, realtime.events.settings);
    EXPECT_TRUE(realtime.events.unrecognised.empty());
    // The host's own text counts from 1, so index 1 of the stream is camera 2 here.
    EXPECT_TRUE(host.awaitError("changing camera 2 threshold to 200"));
}

TEST(SimHostStreamsTest, AllHostsOfOneProgramMakeTheirFramesInStep) {
    SimHostProcess hosts(kProgram, {"--rate", "30", "--port", "0", "--cameras", "2", "--port", "0", "--cameras", "1"},
                         2);
    RealtimeClient first(hosts.port(0), 2);
    RealtimeClient second(hosts.port(1), 1);
    RealtimeFrame a;
    RealtimeFrame b;
    // The two connections were started one after the other, so their first frames may differ.
    ASSERT_TRUE(first.read(a));
    ASSERT_TRUE(second.read(b));
    long fa = framesOf(a.timecode, 30);
    long fb = framesOf(b.timecode, 30);
    // Whichever stream is behind is read on until both show the same timecode. If the hosts ran
    // out of step, the two numbers could keep passing each other and the loop would end with them
    // unequal.
    for (int i = 0; i < kMoreFrames && fa != fb; ++i) {
        if (fa < fb) {
            ASSERT_TRUE(first.read(a));
            fa = framesOf(a.timecode, 30);
        } else {
            ASSERT_TRUE(second.read(b));
            fb = framesOf(b.timecode, 30);
        }
    }
    EXPECT_EQ(fa, fb);
    EXPECT_LT(static_cast<unsigned char>(a.timecode[4]), 30);
}

TEST(SimHostStreamsTest, TheLiveFeatureStreamSendsTheSelectedCamerasImageAndWhatItsThresholdCutsOut) {
    SimHostProcess host(kProgram, {"--port", "0", "--cameras", "2", "--markers", "8", "--reflections", "3"});
    HostClient client(host.port());
    EXPECT_EQ("\"ok\"", client.command("\"enable_livefeat_messages\""));
    // With cam2 as the only wanted camera, index 0 in the commands below means cam2.
    EXPECT_EQ("\"ok\"", client.command("[\"want_cameras\",[\"cam2\"]]"));
    client.send("f");
    client.send("m" + framed("\"enable_rectangular_masks_monitor\"") + "m" +
                framed("\"enable_camera_online_states_monitor\"") + "m" +
                framed("\"enable_camera_glob_counts_monitor\""));
    client.send("c" + u16(0) + "i\x01");
    LiveFeatReader reader(client);
    ASSERT_TRUE(reader.readUntilSegments());
    // The loop stops right after the first frame with an image. Reading on would replace the
    // segments, which must belong to the same frame as the pixels they are compared with.
    while (reader.images == 0)
        ASSERT_TRUE(reader.readUntilSegments());
    EXPECT_EQ(512, reader.width);
    EXPECT_EQ(440, reader.height);
    EXPECT_EQ('t', reader.timecode[0]);
    // 0 means that a list came and was empty, which differs from no message at all.
    EXPECT_EQ(0, reader.maskCount);
    EXPECT_TRUE(reader.online);
    ASSERT_GT(reader.segmentCount, 0);
    for (int i = 0; i < reader.segmentCount; ++i) {
        const int row = reader.segmentValue(i, 0);
        const int column = reader.segmentValue(i, 1);
        const int length = reader.segmentValue(i, 2);
        ASSERT_LT(row, 440);
        ASSERT_LE(column + length, 512);
        // Every pixel of a run is brighter than the default threshold of 100.
        for (int x = column; x < column + length; ++x)
            ASSERT_GT(reader.pixel(x, row), 100) << "row " << row << " column " << x;
        // The pixel on either side must not be brighter, so a run is never cut short. At the
        // border of the image there is no neighbour to look at.
        if (column > 0) {
            EXPECT_LE(reader.pixel(column - 1, row), 100);
        }
        if (column + length < 512) {
            EXPECT_LE(reader.pixel(column + length, row), 100);
        }
    }

    // The length of 2 keeps the zero byte, which turns the images off. The threshold of 250 lies
    // above everything in the scene, so the segments must disappear.
    client.send(std::string("i\0", 2) + "t" + u16(0) + u16(250));
    // The message, the empty list and the glob count of 0 may come in different frames, so all
    // three are waited for.
    for (int i = 0; i < kMoreFrames && (reader.changes.empty() || reader.segmentCount > 0 || reader.globCount != 0);
         ++i)
        ASSERT_TRUE(reader.readUntilSegments());
    EXPECT_EQ(std::vector<std::string>{"threshold 0 250"}, reader.changes);
    EXPECT_EQ(0, reader.segmentCount);
    EXPECT_EQ(0, reader.globCount);

    client.send("m" + framed("[\"camera\",0,[\"add_rectangular_mask\",{\"x1\":0,\"y1\":0,\"x2\":100,\"y2\":100}]]"));
    for (int i = 0; i < kMoreFrames && reader.maskCount != 1; ++i)
        ASSERT_TRUE(reader.readUntilSegments());
    EXPECT_EQ(1, reader.maskCount);
}

TEST(SimHostStreamsTest, ImagesWaitForTheirAcknowledgementAndAnUnselectedCameraSendsNothing) {
    SimHostProcess host(kProgram, {"--port", "0", "--cameras", "1"});
    HostClient client(host.port());
    client.send("f");
    // The stream is started but no camera is selected, and 0.2 seconds would hold about 12 frames.
    EXPECT_EQ("", client.receiveFor(0.2));
    client.send("c" + u16(0) + "i\x01");
    LiveFeatReader reader(client);
    // The host sends two images before it needs an acknowledgement.
    while (reader.images < 2)
        ASSERT_TRUE(reader.readUntilSegments());
    // With both unacknowledged the whole stream pauses, segments included.
    EXPECT_EQ("", client.receiveFor(0.2));
    // One acknowledgement releases exactly one further frame with an image.
    client.send(std::string("i\x02", 2));
    ASSERT_TRUE(reader.readUntilSegments());
    EXPECT_EQ(3, reader.images);
    // Index 0xFFFF selects no camera.
    client.send("c" + u16(0xFFFF) + std::string("i\0", 2));
    // Frames that were already on their way are thrown away here, so that the silence after them
    // can be checked.
    client.receiveFor(0.1);
    EXPECT_EQ("", client.receiveFor(0.2));
}

TEST(SimHostStreamsTest, AMaskOnACameraWhoseRegionIsMirroredLeavesOutItsPixels) {
    // Each mask covers rows 0 to 399 of the image and the columns given.
    struct Case {
        // The x at the image's left and right edges, then the y at its top and bottom; a mirrored
        // axis has the larger number first.
        const char* region;
        const char* rect;
        int firstColumn;
        int lastColumn;
    };
    // In the first case 500 units cover 512 columns from right to left: x 300 lies at (500 - 300)
    // * 512 / 500 = 204.8 and x 100 at 409.6, hence columns 205 to 409. In the second, y 440 to 40
    // are rows 0 to 399, counted from the top.
    const Case cases[] = {
        {"1:500,0,0,440", "1:100,0,300,400", 205, 409},  // glob x 500 is the image's left edge
        {"1:0,512,440,0", "1:100,40,300,440", 100, 299}, // glob y 440 is the image's top edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region);
        // Many reflections and a low threshold fill the image with runs, so a mask in the wrong
        // place would let some through.
        SimHostProcess host(kProgram, {"--port", "0", "--cameras", "1", "--markers", "20", "--reflections", "50",
                                       "--threshold", "30", "--region", c.region, "--rect", c.rect});
        HostClient client(host.port());
        client.send("f");
        client.send("c" + u16(0));
        LiveFeatReader reader(client);
        int segments = 0;
        for (int frame = 0; frame < 5; ++frame) {
            ASSERT_TRUE(reader.readUntilSegments());
            segments += reader.segmentCount;
            for (int i = 0; i < reader.segmentCount; ++i) {
                const int row = reader.segmentValue(i, 0);
                const int column = reader.segmentValue(i, 1);
                // One past the run's last column: a run with end 205 covers columns up to 204 and
                // just clears a mask that starts at 205.
                const int end = column + reader.segmentValue(i, 2);
                // Rows from 400 on are below the mask and may have runs in any column.
                if (row <= 399) {
                    EXPECT_TRUE(end <= c.firstColumn || column > c.lastColumn)
                        << "row " << row << " columns " << column << " to " << end;
                }
            }
        }
        // Without any segments the checks above would pass without having tested anything.
        EXPECT_GT(segments, 0);
    }
}
