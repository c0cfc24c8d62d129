// Tests of BhIPHost's circular masks (cgm and csm) against scripted hosts on 127.0.0.1.
#include "hostclient/BhIPHost.h"

#include <sys/socket.h>

#include <gtest/gtest.h>

#include "tests/support/HostPeer.h"
#include "tests/support/HostScripts.h"
#include "tests/support/ScriptedHosts.h"
#include "tests/support/SocketTestSupport.h"

namespace {

using namespace hosttest;

// The outer list has one entry per camera, counted through all hosts in order, and each inner list
// holds that camera's circles.
typedef BtDArray<BtDArray<BhCircularMask> > MaskLists;

constexpr int kMasks = BhIPHost::Host::kSupportsCircularMasks;

// Two cameras, the first without circles, the second with the circle (100, 50, radius 8).
const std::string kTwoCameraBlock = bytes({0x00, 0x02, 0x24, 0x63, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00,
                                           0x01, 0x42, 0xC8, 0x00, 0x00, 0x42, 0x48, 0x00, 0x00, 0x41, 0x00,
                                           0x00, 0x00, 0x24});
// One camera with the circles (1, 2, radius 3) and (0.5, 0.25, radius 0.125).
const std::string kOneCameraBlock = bytes({0x00, 0x01, 0x63, 0x00, 0x00, 0x00, 0x1C, 0x00, 0x00, 0x00, 0x02,
                                           0x3F, 0x80, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x40, 0x40, 0x00,
                                           0x00, 0x3F, 0x00, 0x00, 0x00, 0x3E, 0x80, 0x00, 0x00, 0x3E, 0x00,
                                           0x00, 0x00, 0x24});

// The size in front counts the block alone and not its own four bytes, so kTwoCameraBlock is
// announced as 25.
std::string maskReply(const std::string& block) { return i32(static_cast<int32_t>(block.size())) + block; }

// The index is checked first so that a short list is not read past its end. A failed ASSERT leaves
// this helper but not the test that called it.
void expectCircle(const BtDArray<BhCircularMask>& list, int i, float x, float y, float radius) {
    ASSERT_LT(i, list.size);
    EXPECT_FLOAT_EQ(x, list[i].x);
    EXPECT_FLOAT_EQ(y, list[i].y);
    EXPECT_FLOAT_EQ(radius, list[i].radius);
}

// The hosts have 2, 1 and 1 cameras, so their masks start at entries 0, 2 and 3. The middle host
// cannot report masks, yet its camera still takes entry 2; without that, the last host's circles
// would land on the wrong camera.
TEST(BhIPHostCircularMasksTest, EachHostsMasksFollowTheCamerasOfTheHostsBefore) {
    ScriptedHosts hosts({{"first", {expect("cgm"), send(maskReply(kTwoCameraBlock))}},
                         {"plain", {}},
                         {"last", {expect("cgm"), send(maskReply(kOneCameraBlock))}}},
                        kMasks, 1);
    BhIPHost& set = hosts.set;
    set.hosts[0].numCameras = 2;
    set.hosts[1].capabilityFlags = 0;
    MaskLists masks;
    // Seven entries are more than the four cameras, which shows that the call sizes the list to
    // the set's camera total whatever it held before.
    masks.resize(7);

    EXPECT_TRUE(set.getCircularMasks(masks, hosts.handler));
    EXPECT_FALSE(hosts.handler.hasMessages());
    ASSERT_EQ(4, masks.size);
    EXPECT_EQ(0, masks[0].size);
    ASSERT_EQ(1, masks[1].size);
    expectCircle(masks[1], 0, 100.0f, 50.0f, 8.0f);
    EXPECT_EQ(0, masks[2].size);
    ASSERT_EQ(2, masks[3].size);
    expectCircle(masks[3], 0, 1.0f, 2.0f, 3.0f);
    expectCircle(masks[3], 1, 0.5f, 0.25f, 0.125f);
    for (int i = 0; i < set.hosts.size; ++i)
        EXPECT_EQ(-1, set.hosts[i].fd);
}

// A block that was received whole but does not fit costs only the masks: the call succeeds, and
// each camera gets an empty list. A size of zero or below means that the host has no masks and
// gives no warning.
TEST(BhIPHostCircularMasksTest, BlocksThatDoNotFitTheHostAreIgnoredWithAWarning) {
    struct Case {
        const char* label;
        int cameras;
        std::string reply;
        std::string warning;
    } cases[] = {
        {"two cameras for three", 3, maskReply(kTwoCameraBlock), "Received masks for 2 cameras instead of 3 cameras"},
        {"section missing", 2, maskReply(bytes({0x00, 0x02, 0x24})), "Received damaged masks"},
        {"no masks", 2, i32(0), ""},
        {"negative size", 2, i32(-1), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScriptedHosts hosts({{"peer", {expect("cgm"), send(c.reply)}}}, kMasks, c.cameras);
        BtExceptionHandler& handler = hosts.handler;
        MaskLists masks;
        EXPECT_TRUE(hosts.set.getCircularMasks(masks, handler));
        ASSERT_EQ(c.cameras, masks.size);
        for (int i = 0; i < masks.size; ++i)
            EXPECT_EQ(0, masks[i].size);
        if (c.warning.empty()) {
            EXPECT_FALSE(handler.hasMessages());
        } else {
            // The message has to be a warning, since the call reports success.
            ASSERT_TRUE(handler.newestIsWarning());
            EXPECT_EQ(c.warning + " from host " + hosts.hostText(0) + ".  Ignoring masks.", newestText(handler));
        }
    }
}

// The size is compared with what the host's cameras could need before the block is read, so a huge
// size such as 0x7FFFFFFF causes neither a large allocation nor a long wait. The third case passes
// that check with 25 but delivers 10 bytes and then hangs up. Unlike a misfitting block, each of
// these fails the call.
TEST(BhIPHostCircularMasksTest, OversizedOrShortBlocksFailWithoutReadingThem) {
    // Two cameras can need 2 + 2 * (10 + 12 * kMaxCirclesPerCamera) bytes.
    const int32_t bound = 2 + 2 * (10 + 12 * BhIPHost::Host::kMaxCirclesPerCamera);
    struct Case {
        const char* label;
        std::string reply;
        std::string error;
    } cases[] = {
        {"just above the bound", i32(bound + 1), "more than its 2 cameras can need."},
        {"largest size", i32(0x7FFFFFFF), "more than its 2 cameras can need."},
        {"cut short", i32(25) + kTwoCameraBlock.substr(0, 10), "Could not read the circular masks of host "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScriptedHosts hosts({{"peer", {expect("cgm"), send(c.reply), hangUp()}}}, kMasks, 2);
        BtExceptionHandler& handler = hosts.handler;
        MaskLists masks;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(hosts.set.getCircularMasks(masks, handler));
        testing::internal::GetCapturedStderr();
        // The top message is checked for null before its text is used, and a warning would not do
        // here.
        ASSERT_TRUE(handler.top() != nullptr && handler.top()->isError());
        EXPECT_NE(std::string::npos, newestText(handler).find(c.error)) << newestText(handler);
        // With a block unread or half read, the next bytes on the connection would be taken for
        // another reply, so the connection must be closed.
        EXPECT_EQ(-1, hosts.set.hosts[0].fd);
    }
}

// The names must reach the host before cgm, because the masks that come back are for the chosen
// cameras. The camera count is given as 0, and the two lists in the result come from the two
// wanted names.
TEST(BhIPHostCircularMasksTest, WantedCamerasAreRequestedBeforeTheMasks) {
    ScriptedHosts hosts({{"peer", {expect(command("[\"want_cameras\",[\"a\",\"b\"]]")), send(framed("\"ok\"")),
                                   expect("cgm"), send(maskReply(kTwoCameraBlock))}}},
                        kMasks | BhIPHost::Host::kSpeaksConfigProtocol, 0);
    BhIPHost& set = hosts.set;
    BtDArray<BtStr> names;
    names.append("a");
    names.append("b");
    set.hosts[0].setWantedCameraNames(names);
    // Marking the support as known keeps the client from asking for it, and the script has no step
    // for such a question.
    set.hosts[0].configWantCamerasSupported = true;
    MaskLists masks;
    EXPECT_TRUE(set.getCircularMasks(masks, hosts.handler));
    ASSERT_EQ(2, masks.size);
    EXPECT_EQ(1, masks[1].size);
}

// Reading closes the connection, so writing opens a second one, which is what the script after
// then() serves. Comparing raw bytes also checks the layout and the size, which a comparison of
// parsed values would miss.
TEST(BhIPHostCircularMasksTest, MasksReadFromAHostGoBackAsTheSameBytes) {
    ScriptedHosts hosts({PeerScript("peer", {expect("cgm"), send(maskReply(kTwoCameraBlock))})
                             .then({expect("csm" + maskReply(kTwoCameraBlock))})},
                        kMasks, 2);
    MaskLists masks;
    ASSERT_TRUE(hosts.set.getCircularMasks(masks, hosts.handler));
    EXPECT_TRUE(hosts.set.setCircularMasks(masks));
    EXPECT_EQ(-1, hosts.set.hosts[0].fd);
}

// Sending uses the same offsets as reading: entries 0 and 1 go to the first host, entry 2 belongs
// to the plain one and entry 3 goes to the last. The circle (7, 7, radius 7) in entry 2 must not
// be sent anywhere, and it would show up in the last host's bytes if the plain host's camera were
// not counted.
TEST(BhIPHostCircularMasksTest, SettingMasksSendsEachHostItsCamerasSlice) {
    ScriptedHosts hosts({{"first", {expect("csm" + maskReply(kTwoCameraBlock))}},
                         {"plain", {}},
                         {"last", {expect("csm" + maskReply(kOneCameraBlock))}}},
                        kMasks, 1);
    BhIPHost& set = hosts.set;
    set.hosts[0].numCameras = 2;
    set.hosts[1].capabilityFlags = 0;
    MaskLists masks;
    masks.resize(4);
    masks[1].append(BhCircularMask{100.0f, 50.0f, 8.0f});
    masks[2].append(BhCircularMask{7.0f, 7.0f, 7.0f});
    masks[3].append(BhCircularMask{1.0f, 2.0f, 3.0f});
    masks[3].append(BhCircularMask{0.5f, 0.25f, 0.125f});

    EXPECT_TRUE(set.setCircularMasks(masks));
}

TEST(BhIPHostCircularMasksTest, AFailedWriteIsReportedAndKeepsTheProcessWideMessages) {
    ScriptedHosts hosts({{"peer", {staySilent()}}}, kMasks, 2);
    BhIPHost& set = hosts.set;
    BtExceptionHandler& handler = hosts.handler;
    // setCircularMasksOnHosts works on connections that are already open, so the test connects
    // first and then breaks the sending side.
    ASSERT_TRUE(hosts.connect());
    shutdown(set.hosts[0].fd, SHUT_WR);
    BtGlobalExceptionHandler.clear();
    // This message stands for one left by other code. Reporting the failed write must add to the
    // process-wide handler and not clear it.
    BtGlobalExceptionHandler.addWarning("earlier");

    MaskLists masks;
    masks.resize(2);
    EXPECT_FALSE(set.setCircularMasksOnHosts(masks));
    EXPECT_EQ("Could not send the circular masks to host " + hosts.hostText(0) + ".",
              newestText(BtGlobalExceptionHandler));
    EXPECT_TRUE(holdsMessage(BtGlobalExceptionHandler, "earlier"));

    // The read is given its own handler, so its error goes there and the process-wide messages
    // stay as they were.
    EXPECT_FALSE(set.hosts[0].getCircularMasks(masks, 0, handler));
    EXPECT_EQ("Could not ask host " + hosts.hostText(0) + " for its circular masks.", newestText(handler));
    EXPECT_TRUE(holdsMessage(BtGlobalExceptionHandler, "earlier"));
    BtGlobalExceptionHandler.clear();
}

// When a handler is passed, both a failed write and a failed connect are reported on it. The
// process-wide handler is cleared at the start and must still be empty at the end, after both
// failures.
TEST(BhIPHostCircularMasksTest, AWriteGivenAHandlerReportsThereAndLeavesTheProcessWideStatusAlone) {
    ScriptedHosts hosts({{"peer", {staySilent()}}}, kMasks, 2);
    BtGlobalExceptionHandler.clear();
    MaskLists masks;
    masks.resize(2);

    BtExceptionHandler& handler = hosts.handler;
    ASSERT_TRUE(hosts.connect());
    shutdown(hosts.set.hosts[0].fd, SHUT_WR);
    EXPECT_FALSE(hosts.set.setCircularMasksOnHosts(masks, handler));
    EXPECT_EQ("Could not send the circular masks to host " + hosts.hostText(0) + ".", newestText(handler));
    hosts.finish();

    // Connecting fails on the given handler too.
    BhIPHost gone;
    gone.setHosts(("127.0.0.1:" + std::to_string(sockettest::closedLoopbackPort())).c_str(), 4000);
    // Records made by setHosts need the camera count and the capability set by hand.
    gone.hosts[0].numCameras = 2;
    gone.hosts[0].capabilityFlags = kMasks;
    // Clearing removes the write error, so that the newest message below can come from nothing but
    // the connect.
    handler.clear();
    EXPECT_FALSE(gone.setCircularMasks(masks, handler));
    EXPECT_TRUE(handler.newestIsError());
    EXPECT_FALSE(BtGlobalExceptionHandler.hasMessages());
}

// Reading without hosts is an error, while writing to no hosts succeeds, as there is nothing to
// send and so nothing that can fail.
TEST(BhIPHostCircularMasksTest, NoHosts) {
    BhIPHost set;
    BtExceptionHandler handler;
    MaskLists masks;
    EXPECT_FALSE(set.getCircularMasks(masks, handler));
    EXPECT_EQ("No hosts specified", newestText(handler));
    EXPECT_TRUE(set.setCircularMasksOnHosts(masks));
}

} // namespace
