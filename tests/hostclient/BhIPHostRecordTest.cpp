// Tests of BhIPHost::Host: byte reading and writing on socket and plain-file hosts.
#include "hostclient/BhIPHost.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

namespace {

// A socket host (port 4000) over one end of a socketpair; the test holds the other end.
struct SocketHost {
    // The descriptor is put in directly, so no connection is made. The port that is not 0 is what
    // makes the record use socket calls.
    SocketHost() : record("peer", 4000) {
        int ends[2];
        EXPECT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, ends));
        record.fd = ends[0];
        peer = ends[1];
    }
    ~SocketHost() {
        if (peer >= 0)
            close(peer);
    }
    void peerSends(const std::string& data) {
        ASSERT_EQ(static_cast<ssize_t>(data.size()), send(peer, data.data(), data.size(), 0));
    }
    // MSG_WAITALL blocks until n bytes are there or the stream ends, so ask only for what was
    // written. An early end gives a shorter string and an error an empty one.
    std::string peerReceives(size_t n) {
        std::string out(n, '\0');
        const ssize_t got = recv(peer, &out[0], n, MSG_WAITALL);
        out.resize(got > 0 ? static_cast<size_t>(got) : 0);
        return out;
    }
    // Setting -1 keeps the destructor from closing the same number again, which might belong to
    // another descriptor by then.
    void peerCloses() {
        close(peer);
        peer = -1;
    }

    BhIPHost::Host record;
    int peer;
};

std::string newestText(const BtExceptionHandler& handler) {
    return handler.top() ? handler.top()->text().cStr() : "";
}

// One stream is read with different calls in turn, so each check also shows that the call before
// it took exactly its own bytes.
TEST(BhIPHostRecordTest, IntegersAreReadBigEndian) {
    SocketHost host;
    host.peerSends(std::string("\x12\x34\xFF\xFF\xFF\xFE\x80\x01\x02\x03\x04\xAB", 12));
    EXPECT_EQ(0x1234, host.record.readUShort());
    EXPECT_EQ(-2, host.record.readInt32());
    // The top bit is set, yet the result is 32769 and not negative, which keeps -1 free as the
    // sign of failure.
    EXPECT_EQ(0x8001, host.record.readUShort());
    unsigned char buffer[3];
    EXPECT_TRUE(host.record.readExactly(buffer, 3));
    EXPECT_EQ(0x04, buffer[2]);
    EXPECT_EQ(0xAB, host.record.readByte());
}

TEST(BhIPHostRecordTest, AShortSocketReadReportsAndFails) {
    SocketHost host;
    host.peerSends("ab");
    // The end of the stream lets the read return with the two bytes it has; with the peer open it
    // would wait for the other two.
    host.peerCloses();
    BtExceptionHandler handler;
    char buffer[4];
    // The number of bytes received is returned even though the short read is reported as an error.
    EXPECT_EQ(2, host.record.read(buffer, 4, &handler));
    EXPECT_EQ("Socket read error", newestText(handler));
    EXPECT_EQ(-1, host.record.readByte(&handler));
    // Without a handler the report goes to stderr. It names readExactly(), through which
    // readUShort() gets its bytes.
    testing::internal::CaptureStderr();
    EXPECT_EQ(-1, host.record.readUShort());
    const std::string diagnostic = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, diagnostic.find("readExactly()")) << diagnostic;
    EXPECT_EQ(-1, host.record.read(buffer, -1));
}

// Values too large for their type lose their upper bits: 0x71234 goes out as 12 34, and 0x163 as
// 0x63, the letter 'c'. A null string writes nothing and succeeds.
TEST(BhIPHostRecordTest, WritesGoOutMostSignificantByteFirst) {
    SocketHost host;
    BtExceptionHandler handler;
    EXPECT_TRUE(host.record.writeUShort(0x71234, &handler));
    EXPECT_TRUE(host.record.writeInt32(-2, &handler));
    EXPECT_TRUE(host.record.writeByte(0x163, &handler));
    EXPECT_TRUE(host.record.writeString("cgt", &handler));
    EXPECT_TRUE(host.record.writeString(nullptr, &handler));
    // The literal is split because a hex escape takes in all hex digits after it, and the letters
    // "cc" would become part of \xFE.
    EXPECT_EQ(std::string("\x12\x34\xFF\xFF\xFF\xFE" "ccgt", 10), host.peerReceives(10));
    EXPECT_FALSE(handler.hasMessages());
}

// Writing to a closed stream peer raises SIGPIPE by default, which would end the process; the test
// needs the failure to come back as a return value.
TEST(BhIPHostRecordTest, AFailedWriteReports) {
    SocketHost host;
    host.peerCloses();
    BtExceptionHandler handler;
    EXPECT_FALSE(host.record.writeString("cgc", &handler));
    EXPECT_EQ("Socket write error", newestText(handler));
    EXPECT_FALSE(handler.top()->hasNext());
    EXPECT_FALSE(host.record.writeUShort(1));

    // Port 0 makes this a plain-file host. It has no descriptor yet, so the write fails, with the
    // text for files.
    BhIPHost::Host file("file", 0);
    EXPECT_FALSE(file.writeByte(1, &handler));
    EXPECT_EQ("File write error", newestText(handler));
}

TEST(BhIPHostRecordTest, PlainFileHostsUseOneSystemReadAndAlwaysHaveInput) {
    int ends[2];
    ASSERT_EQ(0, pipe(ends));
    BhIPHost::Host file("file", 0);
    file.fd = ends[0];
    // The pipe is still empty here: for a plain file the answer does not depend on waiting data.
    EXPECT_TRUE(file.hasInput());
    ASSERT_EQ(2, write(ends[1], "xy", 2));
    BtExceptionHandler handler;
    char buffer[4];
    // The writing end is still open, so a second system read would block. The single read returns
    // 2 of the 4 bytes, and that is reported as an error.
    EXPECT_EQ(2, file.read(buffer, 4, &handler));
    EXPECT_EQ("File read error", newestText(handler));
    close(ends[1]);
    file.close();
    EXPECT_EQ(-1, file.fd);
    // Asks the system about the old number, which proves that the descriptor was really closed and
    // not just forgotten. The second close() below then has nothing to do.
    EXPECT_EQ(-1, fcntl(ends[0], F_GETFD));
    file.close();
}

TEST(BhIPHostRecordTest, SocketHostsHaveInputOnlyWhenSomethingWaits) {
    SocketHost host;
    EXPECT_FALSE(host.record.hasInput());
    host.peerSends("x");
    EXPECT_TRUE(host.record.hasInput());
    // Kept because close() resets the field, and the number is needed to ask the system about it.
    const int fd = host.record.fd;
    host.record.close();
    EXPECT_EQ(-1, host.record.fd);
    EXPECT_EQ(-1, fcntl(fd, F_GETFD));
}

TEST(BhIPHostRecordTest, ThresholdsAreKeptWithinTheirArray) {
    BhIPHost::Host record("a", 4000);
    // An unknown count, which is null, is given as 0.
    EXPECT_EQ(0, record.cameraCount());
    record.numCameras = 3;
    EXPECT_EQ(3, record.cameraCount());
    BtDArray<int> values;
    values.append(10);
    values.append(20);
    record.setThresholds(values);
    // Cameras count from 1 here, so camera 2 changes index 1. Numbers 0 and 3 are ignored: the
    // array's length of 2 is the limit, even though the record has three cameras.
    record.setThreshold(2, 25);
    record.setThreshold(0, 99);
    record.setThreshold(3, 99);
    ASSERT_EQ(2, record.thresholds.size);
    EXPECT_EQ(10, record.thresholds[0]);
    EXPECT_EQ(25, record.thresholds[1]);
}

TEST(BhIPHostRecordTest, CopiedRecordsKeepEverythingButTheDescriptor) {
    BhIPHost::Host record("2#a:5000", 4000);
    record.numCameras = 2;
    record.disabled = true;
    record.capabilityFlags = 5;
    record.liveFeatMessages = true;
    record.thresholds.append(7);
    record.configWantCamerasSupported = false;
    BtDArray<BtStr> wanted;
    wanted.append("c1");
    record.wantedCameraNames = wanted;
    // Not an open descriptor, just a number that would show up in the copy. It is taken back right
    // after the copying.
    record.fd = 100042;
    const BhIPHost::Host copy(record);
    record.fd = -1;
    EXPECT_EQ(-1, copy.fd);
    // The constructor keeps the text whole: neither the count before the '#' nor the port after
    // the colon is taken out of it, so the port stays 4000.
    EXPECT_EQ(BtStr("2#a:5000"), copy.name);
    EXPECT_EQ(4000, copy.port);
    EXPECT_EQ(2, copy.numCameras.value);
    EXPECT_TRUE(copy.disabled);
    EXPECT_EQ(5, copy.capabilityFlags);
    EXPECT_TRUE(copy.liveFeatMessages);
    EXPECT_EQ(1, copy.thresholds.size);
    // Null and false are different states, and the copy must keep them apart: this value was never
    // set, the next one was set to false.
    EXPECT_TRUE(copy.realtimeWantCamerasSupported.isNull);
    EXPECT_FALSE(copy.configWantCamerasSupported.isNull);
    EXPECT_FALSE(copy.configWantCamerasSupported.value);
    ASSERT_FALSE(copy.wantedCameraNames.isNull);
    EXPECT_EQ(BtStr("c1"), copy.wantedCameraNames.value[0]);
}

} // namespace
