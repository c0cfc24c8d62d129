// Tests of the live-feature client end to end over loopback, against fake hosts that speak the live-feature stream.
#include "hostclient/BhDovraLiveFeatClient.h"

#include "hostclient/BhStreamReceive.h"
#include "tests/hostclient/LiveFeatStreamBytes.h"
#include "tests/support/StreamHostPeer.h"
#include "toolkit/BtSocketWait.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <sstream>
#include <string>
#include <vector>

using namespace livefeattest;
using namespace streamtest;

namespace {

// The C introduces a client-config command. A host that speaks that protocol gets it before the
// start byte and has to answer it.
const std::string kEnableCommand = "C" + framed("\"enable_livefeat_messages\"");
// The three monitor requests in the order the client sends them. The fake host compares them as
// one run of bytes, so a change of order in the client shows up as a failure here.
const std::string kMonitors = "m" + framed("\"enable_rectangular_masks_monitor\"") + "m" +
                              framed("\"enable_camera_online_states_monitor\"") + "m" +
                              framed("\"enable_camera_glob_counts_monitor\"");

// The start as a host without the client-config protocol sees it: only the start byte.
void answerPlainStart(int fd) { EXPECT_EQ("f", receive(fd, 1)); }

// The start as a host that speaks the client-config protocol sees it.
void answerConfigStart(int fd) {
    // The order matters: the client holds the start byte back until the reply to its command has
    // come, and sends the monitor requests after the start byte.
    EXPECT_EQ(kEnableCommand, receive(fd, kEnableCommand.size()));
    sockettest::sendBytes(fd, framed("\"ok\""));
    EXPECT_EQ("f", receive(fd, 1));
    EXPECT_EQ(kMonitors, receive(fd, kMonitors.size()));
}

// Keeps the host's end open until the client closes its own, and discards what still arrives, such
// as image acknowledgements. A handler that returned at once would end the connection under the
// client's polls.
void awaitClose(int fd) {
    while (!receive(fd, 1).empty()) {
    }
}

// Turns the events into short texts that begin with their kind and, where there is one, the host
// index, so a test can compare the whole sequence, order included, with a list of strings.
class RecordingEvents final : public BhAbstractDovraLiveFeatClient::LiveFeatEventHandlerInterface {
public:
    void rectangularMasks(int host, const BhDovraProtocol::RectangularMaskLists& masks) override {
        seen.push_back("masks " + std::to_string(host) + " " + std::to_string(masks.size));
    }
    void onlineStates(int host, const BhDovraProtocol::OnlineStates& states) override {
        seen.push_back("online " + std::to_string(host) + " " + std::to_string(states.size));
    }
    void globCounts(int host, const BhDovraProtocol::GlobCounts& counts) override {
        std::string text = "counts " + std::to_string(host);
        for (int i = 0; i < counts.size; ++i)
            text += " " + std::to_string(counts[i]);
        seen.push_back(text);
    }
    void thresholdChanged(int host, int camera, int value) override {
        seen.push_back("threshold " + std::to_string(host) + " " + std::to_string(camera) + " " + std::to_string(value));
    }
    void settingChanged(int host, int camera, const BtStr& name, double value) override {
        std::ostringstream text;
        text << "setting " << host << " " << camera << " " << name.cStr() << " " << value;
        seen.push_back(text.str());
    }
    // Kept apart from the texts, because tests count completed frames per poll and look at the
    // timecode of the last one; a null timecode overwrites an earlier one.
    void frameComplete(const BtNullable<BtTimecode>& timecode) override {
        ++frames;
        lastTimecode = timecode;
    }
    void unrecognisedMessage(const BtStr& text) override { seen.push_back(std::string("unknown ") + text.cStr()); }

    std::vector<std::string> seen;
    int frames = 0;
    BtNullable<BtTimecode> lastTimecode;
};

// Lists the texts from the top of the chain down, which puts the outermost context first: the host
// that failed, then the operation, then the cause.
std::vector<std::string> messagesOf(const BtExceptionHandler& status) {
    std::vector<std::string> texts;
    for (const BtExceptionHandler::Message* m = status.top(); m != nullptr; m = m->next())
        texts.push_back(m->text().cStr());
    return texts;
}

// Points the client at the fake hosts. The cameras list runs parallel to the texts and must not be
// longer, since its index is used on the host array that setHosts fills; the same flags go to each
// host it covers.
void useHosts(BhIPHost& ipHost, const std::vector<std::string>& texts, const std::vector<int>& cameras,
              int flags = 0) {
    std::string joined;
    for (const std::string& text : texts)
        joined += (joined.empty() ? "" : ",") + text;
    ipHost.setHosts(BtStr(joined.c_str()), 4000);
    for (size_t i = 0; i < cameras.size(); ++i) {
        ipHost.hosts[static_cast<int>(i)].numCameras = cameras[i];
        ipHost.hosts[static_cast<int>(i)].capabilityFlags = flags;
    }
}

// Waits until the host's bytes have begun to arrive, so that a poll finds them.
void awaitInput(BhDovraLiveFeatClient& client, int host) {
    // A failed ASSERT in a helper leaves only the helper: the test goes on to its poll, with the
    // failure already recorded. The same holds for the other helpers that use ASSERT.
    ASSERT_EQ(1, BtSocketWaitReadableFor(client.hosts.hosts[host].fd, 5, 0));
}

// Waits until n bytes from the host wait to be read, so that a poll finds all of them.
void awaitBytes(BhDovraLiveFeatClient& client, int host, int n) {
    const double end = sockettest::nowSeconds() + kPeerWaitSeconds;
    int waiting = 0;
    // A readable socket may hold no more than the first byte, so readability alone does not do;
    // FIONREAD gives the number of bytes waiting. The deadline ends the loop if the host sends too
    // little, and the check below then fails.
    while (ioctl(client.hosts.hosts[host].fd, FIONREAD, &waiting) == 0 && waiting < n &&
           sockettest::nowSeconds() < end)
        BtSocketWaitReadableFor(client.hosts.hosts[host].fd, 0, 1000);
    ASSERT_GE(waiting, n);
}

// The count is passed on its own because a client may keep fewer segments than were sent: of 12000
// spans it keeps 10000, and only those are compared.
void expectSegments(const BhDovraLiveFeatClient& client, const std::vector<Span>& spans, int n) {
    // Must come first and be fatal to the helper: with a wrong n the loop would compare entries
    // that do not belong to the current list.
    ASSERT_EQ(n, client.segmentCount);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(spans[i].row, client.segments[i].row);
        EXPECT_EQ(spans[i].column, client.segments[i].column);
        EXPECT_EQ(spans[i].length, client.segments[i].length);
    }
    // The entry behind the last segment has column 0xFFFF as an end mark, so the array needs one
    // element more than the longest list it keeps.
    EXPECT_EQ(0xFFFF, client.segments[n].column);
}

// The buffer does not carry its size. The caller gives the width and height it expects, and their
// product must not exceed the real image, or bytes behind it would be read.
std::string imageOf(const BhAbstractDovraLiveFeatClient::ImageBuffer& image, int width, int height) {
    if (!image)
        return "<none>";
    return std::string(reinterpret_cast<const char*>(image.get()), static_cast<size_t>(width) * height);
}

TEST(BhDovraLiveFeatClientTest, StartAsksForTheStreamAndTheMonitorsAndPollDeliversTheSegments) {
    // The second span has values above 0x7FFF. They are stored as unsigned 16-bit numbers, while
    // the debug text below shows them signed: 0xFFFE as -2 and 0x8000 as -32768.
    const std::vector<Span> spans = {{1, 2, 3}, {0xFFFE, 0x8000, 7}, {100, 200, 300}};
    // Declared before the host, and so destroyed after it: the host's handler refers to the signal
    // and must not outlive it. The other tests keep this order too.
    Signal sent;
    HostPeer host([&](int fd, int) {
        answerConfigStart(fd);
        sockettest::sendBytes(fd, segmentList(spans));
        sent.raise();
        awaitClose(fd);
    });
    BhDovraLiveFeatClient client;
    // Before the first poll the list is empty but already has its end mark, so code that walks the
    // array up to the mark is right from the start.
    EXPECT_EQ(0, client.segmentCount);
    EXPECT_EQ(0xFFFF, client.segments[0].column);
    // Room for 10000 segments and the end mark.
    EXPECT_EQ(10001, client.segments.size);
    useHosts(client.hosts, {host.hostText()}, {2}, BhIPHost::Host::kSpeaksConfigProtocol);
    BtExceptionHandler status;
    ASSERT_TRUE(client.start(status)) << status.top()->text().cStr();
    EXPECT_TRUE(client.hosts.hosts[0].liveFeatMessages);
    ASSERT_TRUE(sent.wait());
    awaitInput(client, 0);
    RecordingEvents events;
    std::ostringstream debug;
    EXPECT_TRUE(client.poll(events, status, &debug));
    EXPECT_FALSE(status.hasMessages());
    expectSegments(client, spans, 3);
    EXPECT_EQ(1, events.frames);
    EXPECT_TRUE(events.lastTimecode.isNull);
    EXPECT_TRUE(events.seen.empty());
    EXPECT_EQ("row 1, col 2, length 3\nrow -2, col -32768, length 7\nrow 100, col 200, length 300\n\n", debug.str());

    // With nothing waiting, a poll succeeds without completing a frame, and it leaves the segments
    // of the last one in place.
    EXPECT_TRUE(client.poll(events, status, nullptr));
    EXPECT_EQ(1, events.frames);
    client.stop();
    // Stopping gives up the descriptor, but not the last segments, which can still be read
    // afterwards.
    EXPECT_EQ(-1, client.hosts.hosts[0].fd);
    expectSegments(client, spans, 3);
}

TEST(BhDovraLiveFeatClientTest, LongSegmentListKeepsTheFirst10000AndTheStreamStaysInStep) {
    // 2000 spans more than the client keeps. They must still be read and thrown away, or the next
    // poll would take the rest of this list for a frame header.
    const std::vector<Span> spans = someSpans(12000);
    Signal sent, next, sentNext;
    HostPeer host([&](int fd, int) {
        answerPlainStart(fd);
        sockettest::sendBytes(fd, segmentList(spans));
        sent.raise();
        // Holds the second list back until the first has been checked. One poll reads several
        // waiting frames and keeps the last list, so the long one might otherwise never be seen.
        next.wait();
        sockettest::sendBytes(fd, segmentList({{5, 6, 7}, {8, 9, 10}}));
        sentNext.raise();
        awaitClose(fd);
    });
    BhDovraLiveFeatClient client;
    useHosts(client.hosts, {host.hostText()}, {1});
    BtExceptionHandler status;
    ASSERT_TRUE(client.start(status));
    RecordingEvents events;
    ASSERT_TRUE(sent.wait());
    awaitInput(client, 0);
    EXPECT_TRUE(client.poll(events, status, nullptr));
    expectSegments(client, spans, 10000);
    next.raise();
    ASSERT_TRUE(sentNext.wait());
    awaitInput(client, 0);
    EXPECT_TRUE(client.poll(events, status, nullptr));
    expectSegments(client, {{5, 6, 7}, {8, 9, 10}}, 2);
    EXPECT_FALSE(status.hasMessages());
    EXPECT_EQ(2, events.frames);
}

TEST(BhDovraLiveFeatClientTest, ImagesTravelWithTheirOwnSizesAndAreAcknowledgedOncePerPoll) {
    // The list after an image lies within it.
    const std::vector<Span> inTwoByTwo = {{0, 0, 2}, {1, 1, 1}};
    // The step signals let the test release the host, the sent signals tell the test that the
    // bytes are out. Between them they decide which bytes a given poll can find.
    Signal step[4], sent[4];
    HostPeer host([&](int fd, int) {
        answerPlainStart(fd);
        // On the client's side i and 1 switch images on, i and 2 acknowledge, i and 0 switch them
        // off. The explicit length of 2 is needed for the last, whose zero byte would otherwise
        // end the string.
        EXPECT_EQ(std::string("i\x01", 2), receive(fd, 2));
        sockettest::sendBytes(fd, segmentList(someSpans(4)));
        sent[0].raise();
        step[0].wait();
        // One header carries the timecode and a 4 by 3 image of 12 pixels, the next a 2 by 2 image
        // of 4 pixels, and the list comes last. Different sizes and pixel values show which image
        // is kept.
        sockettest::sendBytes(fd, header("t\x01\x02\x03\x04i" + u16(4) + u16(3)) + pixels(12, 1) + header("i" + u16(2) + u16(2)) +
                                      pixels(4, 2) + segmentList(inTwoByTwo));
        sent[1].raise();
        EXPECT_EQ(std::string("i\x02", 2), receive(fd, 2));
        sockettest::sendBytes(fd, header("i" + u16(5) + u16(1)) + pixels(5, 3));
        sent[2].raise();
        EXPECT_EQ(std::string("i\x02", 2), receive(fd, 2));
        step[2].wait();
        sockettest::sendBytes(fd, header("t\x05\x06\x07\x08") + segmentList(someSpans(1)));
        sent[3].raise();
        // The next two bytes after the second acknowledgement have to be the switch-off. A second
        // acknowledgement for the two images of one poll, or one for the poll that brought only a
        // list, would shift the bytes and fail here.
        EXPECT_EQ(std::string("i\x00", 2), receive(fd, 2));
        sockettest::sendBytes(fd, segmentList(someSpans(2)));
        awaitClose(fd);
    });
    BhDovraLiveFeatClient client;
    useHosts(client.hosts, {host.hostText()}, {1});
    BtExceptionHandler status;
    ASSERT_TRUE(client.start(status));
    client.setSendImages(1);
    EXPECT_EQ(1, client.sendImages);
    RecordingEvents events;

    // Images on and none arrived yet: lists are read but none is kept.
    ASSERT_TRUE(sent[0].wait());
    awaitInput(client, 0);
    EXPECT_TRUE(client.poll(events, status, nullptr));
    // The list still completes a frame, though its segments are dropped: with images on, segments
    // without an image to lie on are not shown.
    expectSegments(client, {}, 0);
    EXPECT_EQ(1, events.frames);
    step[0].raise();

    // Two images and a list in one poll: the later image goes with the list, one acknowledgement.
    ASSERT_TRUE(sent[1].wait());
    awaitInput(client, 0);
    EXPECT_TRUE(client.poll(events, status, nullptr));
    expectSegments(client, inTwoByTwo, 2);
    EXPECT_EQ(2, client.imageWidth);
    EXPECT_EQ(2, client.imageHeight);
    EXPECT_EQ(pixels(4, 2), imageOf(client.currentImage, 2, 2));
    // The image has moved to currentImage, not been copied, so nothing is left pending for the
    // next list.
    EXPECT_FALSE(client.pendingImage);
    ASSERT_FALSE(events.lastTimecode.isNull);
    // The frame number is the fourth byte of the timecode, the hour the first. This timecode came
    // with the earlier of the two image headers and still holds for the list.
    EXPECT_EQ(4, events.lastTimecode.value.frame);

    // An image without a list waits, and the current image keeps its own size.
    ASSERT_TRUE(sent[2].wait());
    awaitInput(client, 0);
    EXPECT_TRUE(client.poll(events, status, nullptr));
    // Still two: an image alone completes no frame, as a frame ends with its list.
    EXPECT_EQ(2, events.frames);
    EXPECT_EQ(pixels(5, 3), imageOf(client.pendingImage, 5, 1));
    EXPECT_EQ(5, client.pendingImageWidth);
    EXPECT_EQ(1, client.pendingImageHeight);
    EXPECT_EQ(2, client.imageWidth);
    EXPECT_EQ(2, client.imageHeight);
    EXPECT_EQ(pixels(4, 2), imageOf(client.currentImage, 2, 2));
    step[2].raise();

    // The next list makes it current, with the timecode of the header before it; nothing to acknowledge.
    ASSERT_TRUE(sent[3].wait());
    awaitInput(client, 0);
    EXPECT_TRUE(client.poll(events, status, nullptr));
    EXPECT_EQ(3, events.frames);
    ASSERT_FALSE(events.lastTimecode.isNull);
    EXPECT_EQ(5, events.lastTimecode.value.hour);
    EXPECT_EQ(5, client.imageWidth);
    EXPECT_EQ(1, client.imageHeight);
    EXPECT_EQ(pixels(5, 3), imageOf(client.currentImage, 5, 1));
    EXPECT_FALSE(client.pendingImage);

    // Images off: the list is kept and the current image dropped.
    client.setSendImages(0);
    // The host sends this list only after it has read the switch-off, so the poll cannot run
    // before the client has changed its mode.
    awaitInput(client, 0);
    EXPECT_TRUE(client.poll(events, status, nullptr));
    expectSegments(client, someSpans(2), 2);
    EXPECT_FALSE(client.currentImage);
    EXPECT_EQ(0, client.imageWidth);
    EXPECT_EQ(0, client.imageHeight);
    EXPECT_FALSE(status.hasMessages());
}

TEST(BhDovraLiveFeatClientTest, HostEventsArriveWithTheirHostIndexAndEveryWaitingFrameIsRead) {
    Signal sent;
    // Stays connected but sends nothing, so the poll must pass over it without waiting, and the
    // events must carry index 1, that of the second host.
    HostPeer first([&](int fd, int) {
        answerPlainStart(fd);
        awaitClose(fd);
    });
    HostPeer second([&](int fd, int) {
        answerPlainStart(fd);
        // The setting named _threshold comes out as a threshold event with its value cut to a
        // whole number, 99.5 to 99; another setting such as gain keeps its fraction. An unknown
        // message is handed on whole, and the list after it is still read.
        sockettest::sendBytes(fd, header("m") + framed("[\"camera\",1,[\"setting_changed\",\"_threshold\",99.5]]") +
                                      header("m") + framed("[\"camera\",0,[\"setting_changed\",\"gain\",2.5]]") +
                                      segmentList(someSpans(2, 1)) + header("m") + framed("[\"glob_counts\",[3,4]]") +
                                      header("m") + framed("[\"hello\",1]") + segmentList(someSpans(1, 2)));
        sent.raise();
        awaitClose(fd);
    });
    BhDovraLiveFeatClient client;
    useHosts(client.hosts, {first.hostText(), second.hostText()}, {1, 2});
    BtExceptionHandler status;
    ASSERT_TRUE(client.start(status));
    RecordingEvents events;
    ASSERT_TRUE(sent.wait());
    awaitInput(client, 1);
    std::ostringstream debug;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(client.poll(events, status, &debug));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(status.hasMessages());
    EXPECT_EQ((std::vector<std::string>{"threshold 1 1 99", "setting 1 0 gain 2.5", "counts 1 3 4", "unknown [\"hello\",1]"}),
              events.seen);
    EXPECT_EQ("Received unknown data tag: hello\n", errors);
    // Both lists are read in this one poll, as the debug text shows, yet frameComplete comes once
    // and only the second list is kept.
    EXPECT_EQ(1, events.frames);
    expectSegments(client, someSpans(1, 2), 1);
    EXPECT_EQ("row 1, col 1, length 2\nrow 2, col 8, length 3\n\nrow 2, col 2, length 3\n\n", debug.str());
}

TEST(BhDovraLiveFeatClientTest, AFailedPollFailsEveryPollUntilTheStreamIsStartedAgain) {
    Signal sent, restarted;
    HostPeer host(
        [&](int fd, int connection) {
            answerPlainStart(fd);
            // The first connection gets a good list and then a header that cannot be valid; the
            // connection made by the restart gets a clean stream. The 9 by 9 image in between
            // accounts for the 81 pixels, and its zero bytes require the explicit string length of
            // 5.
            if (connection == 0) {
                sockettest::sendBytes(fd, segmentList(someSpans(2)) + header(std::string("i\x00\x09\x00\x09", 5)) +
                                              pixels(81, 0) + u16(0xFFFF) + std::string(1, '\0') +
                                              segmentList(someSpans(3)));
                sent.raise();
                awaitClose(fd);
                return;
            }
            sockettest::sendBytes(fd, segmentList(someSpans(4)));
            restarted.raise();
            awaitClose(fd);
        },
        2);
    BhDovraLiveFeatClient client;
    useHosts(client.hosts, {host.hostText()}, {1});
    BtExceptionHandler status;
    ASSERT_TRUE(client.start(status));
    client.sendImages = 1;
    RecordingEvents events;
    ASSERT_TRUE(sent.wait());
    awaitInput(client, 0);
    EXPECT_FALSE(client.poll(events, status, nullptr));
    // The good list before the bad header still counts as one completed frame, although the poll
    // as a whole fails.
    EXPECT_EQ((std::vector<std::string>{"Error reading from host " + host.hostText() + ".", "Unable to read segments.", "Invalid frame header."}),
              messagesOf(status));
    EXPECT_EQ(1, events.frames);
    EXPECT_TRUE(client.pendingImage);

    status.clear();
    EXPECT_FALSE(client.poll(events, status, nullptr));
    // The second failure has neither host nor cause, because this poll does not try to read: after
    // a bad header the client no longer knows where the next one begins.
    EXPECT_EQ((std::vector<std::string>{"Unable to read segments."}), messagesOf(status));
    EXPECT_EQ(1, events.frames);
    EXPECT_EQ(0, client.segmentCount);
    // Asks without waiting. Input is still there, so the failed polls have left the rest of the
    // broken stream alone.
    EXPECT_EQ(1, BtSocketWaitReadableFor(client.hosts.hosts[0].fd, 0, 0));

    // Stopping and starting makes a new connection, which begins at a known place in the stream;
    // that is what lets polls succeed again.
    client.stop();
    status.clear();
    ASSERT_TRUE(client.start(status));
    ASSERT_TRUE(restarted.wait());
    awaitInput(client, 0);
    EXPECT_TRUE(client.poll(events, status, nullptr));
    expectSegments(client, someSpans(4), 4);
    EXPECT_FALSE(status.hasMessages());
}

TEST(BhDovraLiveFeatClientTest, APollReadsAFixedNumberOfFramesFromAHostAndLeavesTheRestForTheNext) {
    constexpr int kLists = 40;
    std::string lists;
    // The row of the single span is the list's number, so the segment left after a poll tells how
    // far that poll has read.
    for (int i = 0; i < kLists; ++i)
        lists += segmentList({{i, 0, 1}});
    HostPeer host([&](int fd, int) {
        answerPlainStart(fd);
        sockettest::sendBytes(fd, lists);
        awaitClose(fd);
    });
    BhDovraLiveFeatClient client;
    useHosts(client.hosts, {host.hostText()}, {2});
    BtExceptionHandler status;
    ASSERT_TRUE(client.start(status));
    // All lists must have arrived before the first poll. Otherwise it could run out of input
    // before it reaches its limit and stop at an earlier list.
    awaitBytes(client, 0, static_cast<int>(lists.size()));
    RecordingEvents events;
    constexpr int kLimit = BhAbstractDovraLiveFeatClient::kMaxFramesPerHostPerPoll;
    // Here last is the number of the list a poll should stop at, and the final round is clipped to
    // list 39. With a limit of 16 the polls would end at lists 15, 31 and 39.
    for (int last = kLimit - 1; last < kLists + kLimit - 1; last += kLimit) {
        const int expected = last < kLists ? last : kLists - 1;
        SCOPED_TRACE("up to list " + std::to_string(expected));
        EXPECT_TRUE(client.poll(events, status, nullptr));
        expectSegments(client, {{expected, 0, 1}}, 1);
    }
    // One event per poll, not per list. Three polls fit any limit from 14 to 19; a limit outside
    // that range needs another number here.
    EXPECT_EQ(3, events.frames);
    EXPECT_FALSE(status.hasMessages());
}

TEST(BhDovraLiveFeatClientTest, AListThatCannotBelongToTheImageBeforeItFailsThePoll) {
    Signal sent;
    HostPeer host([&](int fd, int) {
        answerPlainStart(fd);
        EXPECT_EQ(std::string("i\x01", 2), receive(fd, 2));
        sockettest::sendBytes(fd, header("i" + u16(4) + u16(2)) + pixels(8, 1) + segmentList(someSpans(5)));
        sent.raise();
        awaitClose(fd);
    });
    BhDovraLiveFeatClient client;
    useHosts(client.hosts, {host.hostText()}, {1});
    BtExceptionHandler status;
    ASSERT_TRUE(client.start(status));
    client.setSendImages(1);
    ASSERT_TRUE(sent.wait());
    awaitInput(client, 0);
    RecordingEvents events;
    EXPECT_FALSE(client.poll(events, status, nullptr));
    EXPECT_EQ((std::vector<std::string>{"Error reading from host " + host.hostText() + ".", "Unable to read segments.", "Corrupt segment list."}),
              messagesOf(status));
    // The image came through whole, but a refused list completes no frame and none of its segments
    // may reach the client's array.
    EXPECT_EQ(0, events.frames);
    EXPECT_EQ(0, client.segmentCount);
}

TEST(BhDovraLiveFeatClientTest, AListThatComesAPollAfterItsHeaderTakesTheHeadersTimecodeAndMustFitItsImage) {
    // Both spans fit a 2 by 2 image exactly: the first covers columns 0 and 1 of row 0, the second
    // column 1 of row 1.
    const std::vector<Span> inTwoByTwo = {{0, 0, 2}, {1, 1, 1}};
    Signal step[3], sent[4];
    HostPeer host([&](int fd, int) {
        answerPlainStart(fd);
        EXPECT_EQ(std::string("i\x01", 2), receive(fd, 2));
        sockettest::sendBytes(fd, header("t\x01\x02\x03\x04i" + u16(2) + u16(2)) + pixels(4, 1));
        sent[0].raise();
        // The acknowledgement belongs to the poll that read the image, so the host gets it before
        // it has sent the list.
        EXPECT_EQ(std::string("i\x02", 2), receive(fd, 2));
        step[0].wait();
        sockettest::sendBytes(fd, segmentList(inTwoByTwo));
        sent[1].raise();
        step[1].wait();
        sockettest::sendBytes(fd, header("i" + u16(2) + u16(2)) + pixels(4, 2));
        sent[2].raise();
        EXPECT_EQ(std::string("i\x02", 2), receive(fd, 2));
        step[2].wait();
        sockettest::sendBytes(fd, segmentList(someSpans(5)));
        sent[3].raise();
        awaitClose(fd);
    });
    BhDovraLiveFeatClient client;
    useHosts(client.hosts, {host.hostText()}, {1});
    BtExceptionHandler status;
    ASSERT_TRUE(client.start(status));
    client.setSendImages(1);
    RecordingEvents events;

    // The header alone: its image waits, no frame is complete.
    ASSERT_TRUE(sent[0].wait());
    // The ten bytes are the timecode item, a t and four values, and the image item, an i and two
    // 16-bit sizes; four pixels follow, and header adds the other three. Waiting for all 17 keeps
    // the poll from blocking inside the image.
    awaitBytes(client, 0, 3 + 10 + 4);
    EXPECT_TRUE(client.poll(events, status, nullptr));
    EXPECT_EQ(0, events.frames);
    EXPECT_EQ(pixels(4, 1), imageOf(client.pendingImage, 2, 2));
    step[0].raise();

    // Its list, a poll later, completes the frame with the header's timecode.
    ASSERT_TRUE(sent[1].wait());
    awaitInput(client, 0);
    EXPECT_TRUE(client.poll(events, status, nullptr));
    EXPECT_EQ(1, events.frames);
    ASSERT_FALSE(events.lastTimecode.isNull);
    EXPECT_EQ(1, events.lastTimecode.value.hour);
    EXPECT_EQ(4, events.lastTimecode.value.frame);
    expectSegments(client, inTwoByTwo, 2);
    EXPECT_EQ(pixels(4, 1), imageOf(client.currentImage, 2, 2));
    step[1].raise();

    // A header image, and a poll later a list that cannot belong to it.
    ASSERT_TRUE(sent[2].wait());
    // Twelve bytes this time, as the header has no timecode: three from header, five for the image
    // item and four pixels.
    awaitBytes(client, 0, 3 + 5 + 4);
    EXPECT_TRUE(client.poll(events, status, nullptr));
    step[2].raise();
    ASSERT_TRUE(sent[3].wait());
    awaitInput(client, 0);
    // The check works across polls only if the size of the pending image is remembered from the
    // poll that read its header.
    EXPECT_FALSE(client.poll(events, status, nullptr));
    EXPECT_EQ((std::vector<std::string>{"Error reading from host " + host.hostText() + ".", "Unable to read segments.",
                                        "Corrupt segment list."}),
              messagesOf(status));
    // A refused list does not disturb what is shown: the segments of the last complete frame stay.
    expectSegments(client, inTwoByTwo, 2);
}

TEST(BhDovraLiveFeatClientTest, HostSilentInTheMiddleOfAFrameFailsThePollAfterTheReceiveTimeOut) {
    Signal sent, done;
    HostPeer host([&](int fd, int) {
        answerPlainStart(fd);
        // Fifty bytes end inside the list of 100 spans, so the poll has begun a frame and must
        // wait for the rest of it.
        sockettest::sendBytes(fd, segmentList(someSpans(100)).substr(0, 50));
        sent.raise();
        done.wait();
    });
    BhDovraLiveFeatClient client;
    useHosts(client.hosts, {host.hostText()}, {1});
    BtExceptionHandler status;
    ASSERT_TRUE(client.start(status));
    RecordingEvents events;
    ASSERT_TRUE(sent.wait());
    awaitInput(client, 0);
    const double before = sockettest::nowSeconds();
    EXPECT_FALSE(client.poll(events, status, nullptr));
    const double waited = sockettest::nowSeconds() - before;
    // Raised only after the poll has returned. Were the host let go earlier, its closing would end
    // the read, and the time-out would not be what is measured.
    done.raise();
    EXPECT_EQ((std::vector<std::string>{"Error reading from host " + host.hostText() + ".", "Unable to read segments.",
                                        "Socket read error."}),
              messagesOf(status));
    EXPECT_GE(waited, kBhStreamReceiveSeconds - 0.1);
    EXPECT_LT(waited, kBhStreamReceiveSeconds + 3.0);
    EXPECT_EQ(0, events.frames);
}

TEST(BhDovraLiveFeatClientTest, AStartWhoseMonitorRequestsCannotBeSentFails) {
    // The reply and the end of the connection arrive together, so the host is gone before the
    // start byte goes out: the start byte still fits the socket's buffer, the requests after it
    // find the connection reset.
    HostPeer host([&](int fd, int) {
        EXPECT_EQ(kEnableCommand, receive(fd, kEnableCommand.size()));
        const int on = 1;
        // TCP_CORK holds the short reply back until the handler returns and the socket is closed,
        // so it leaves together with the end of the connection. Without it the requests might go
        // out before the host is gone, and the start would succeed.
        setsockopt(fd, IPPROTO_TCP, TCP_CORK, &on, sizeof on);
        sockettest::sendBytes(fd, framed("\"ok\""));
    });
    BhDovraLiveFeatClient client;
    useHosts(client.hosts, {host.hostText()}, {1}, BhIPHost::Host::kSpeaksConfigProtocol);
    BtExceptionHandler status;
    // Captured only to keep it out of the test's output; the messages in status are what is
    // compared.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(client.start(status));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ((std::vector<std::string>{"Error starting live feature connection on host " + host.hostText() + ".",
                                        "Unable to start live feature connection.", "Socket write error"}),
              messagesOf(status));
    EXPECT_EQ(-1, client.hosts.hosts[0].fd) << "a socket nothing reads is left open";
}

TEST(BhDovraLiveFeatClientTest, StartFailuresCloseTheHostsAndSay) {
    // Returns after reading the command and so closes the connection without a reply, which fails
    // the start before any start byte is sent.
    HostPeer refusing([&](int fd, int) { EXPECT_EQ(kEnableCommand, receive(fd, kEnableCommand.size())); });
    BhDovraLiveFeatClient client;
    useHosts(client.hosts, {refusing.hostText()}, {1}, BhIPHost::Host::kSpeaksConfigProtocol);
    // The host goes away instead of answering the message-support check.
    testing::internal::CaptureStderr();
    BtExceptionHandler status;
    EXPECT_FALSE(client.start(status));
    EXPECT_EQ("Socket error reading response\n", testing::internal::GetCapturedStderr());
    EXPECT_EQ((std::vector<std::string>{"Unable to start live feature connection."}), messagesOf(status));
    EXPECT_EQ(-1, client.hosts.hosts[0].fd);

    BhDovraLiveFeatClient unreachable;
    // Nobody listens on this port and no flags are set, so it is the connecting itself that fails,
    // not the exchange after it.
    useHosts(unreachable.hosts, {"127.0.0.1:" + std::to_string(sockettest::closedLoopbackPort())}, {1});
    status.clear();
    EXPECT_FALSE(unreachable.start(status));
    // Only the presence of an error is required, since the wording of a failed connect may depend
    // on the system.
    EXPECT_TRUE(status.top() != nullptr && status.top()->isError());
}

} // namespace
