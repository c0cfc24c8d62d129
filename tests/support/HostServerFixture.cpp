// HostServerFixture: a host application, a live-feature client state and loopback links for the server-half tests.
#include "tests/support/HostServerFixture.h"

#include <cstring>
#include <sstream>

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

namespace hostservertest {

namespace {

// Provides in-memory counterparts for the server code under test: an application, glob frames and
// a loopback link. TestApplication answers queries from its cameras vector and public result
// fields, and appends a text line to log for each change request, so a test can set state
// beforehand and compare the log afterwards. TestGlobFrame hands its vectors to a visitor through
// a list adapter. ServerLink lets the test act as the client on one end while the server code uses
// the BhSystemSocket on the other.
std::string maskText(const BhRectangularMask& mask) {
    std::ostringstream out;
    out << mask.x1 << ',' << mask.y1 << ',' << mask.x2 << ',' << mask.y2;
    return out.str();
}

bool sameMask(const BhRectangularMask& a, const BhRectangularMask& b) {
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

}  // namespace

TestApplication::TestApplication(const std::vector<std::string>& names) {
    for (size_t i = 0; i < names.size(); ++i) {
        TestCamera camera;
        camera.settings.name = names[i].c_str();
        camera.threshold = 100 + 10 * static_cast<int>(i);
        camera.online = true;
        cameras.push_back(camera);
    }
}

void TestApplication::setThreshold(int camera, int value) {
    // at() throws for an index out of range, a negative one included since the cast makes it huge,
    // so such a call leaves no log line.
    cameras.at(static_cast<size_t>(camera)).threshold = value;
    log.push_back("threshold " + std::to_string(camera) + " " + std::to_string(value));
}

int TestApplication::threshold(int camera) { return cameras.at(static_cast<size_t>(camera)).threshold; }

int TestApplication::cameraCount() { return static_cast<int>(cameras.size()); }

BtStr TestApplication::cameraName(int camera) { return cameras.at(static_cast<size_t>(camera)).settings.name; }

void TestApplication::visitCameraSettings(int camera, BhDovraProtocol::CameraVisitor& visitor) {
    visitor.visit(cameras.at(static_cast<size_t>(camera)).settings);
}

void TestApplication::addRectangularMask(int camera, const BhRectangularMask& mask) {
    TestCamera& target = cameras.at(static_cast<size_t>(camera));
    // A null list differs from an empty one: the first mask creates the list, and deleting the
    // last mask leaves it empty, not null.
    if (target.masks.isNull)
        target.masks = BtDArray<BhRectangularMask>();
    target.masks.value.append(mask);
    log.push_back("add-mask " + std::to_string(camera) + " " + maskText(mask));
}

void TestApplication::deleteRectangularMask(int camera, const BhRectangularMask& mask) {
    TestCamera& target = cameras.at(static_cast<size_t>(camera));
    // Logged before the null check, so a deletion request shows up even when the camera has no
    // masks.
    log.push_back("delete-mask " + std::to_string(camera) + " " + maskText(mask));
    if (target.masks.isNull)
        return;
    BtDArray<BhRectangularMask> kept;
    for (int i = 0; i < target.masks.value.size; ++i) {
        // Only a mask equal in all four coordinates is dropped; duplicates of it go together.
        if (!sameMask(target.masks.value[i], mask))
            kept.append(target.masks.value[i]);
    }
    target.masks.value = kept;
}

void TestApplication::changeSetting(int camera, const std::string& name, double value) {
    std::ostringstream out;
    // Settings are logged without being stored. Default stream formatting turns 2.5 into "2.5" and
    // 3.0 into "3".
    out << "setting " << camera << " " << name << " " << value;
    log.push_back(out.str());
}

void TestApplication::changeDeviceSetting(const std::string& deviceType, const std::string& name, double value) {
    std::ostringstream out;
    out << "device " << deviceType << " " << name << " " << value;
    log.push_back(out.str());
}

BhDovraProtocol::RectangularMaskLists TestApplication::currentRectangularMasks() {
    BhDovraProtocol::RectangularMaskLists masks;
    for (const TestCamera& camera : cameras)
        masks.append(camera.masks);
    return masks;
}

BhDovraProtocol::OnlineStates TestApplication::currentOnlineStates() {
    BhDovraProtocol::OnlineStates states;
    for (const TestCamera& camera : cameras)
        states.append(camera.online);
    return states;
}

bool TestApplication::cameraSearchSupported() { return searchSupported; }

void TestApplication::cameraSearchResult(bool& finished, BtDArray<BtStr>& names) {
    finished = searchFinished;
    // Appends to the caller's array without clearing it first.
    for (const std::string& name : searchNames)
        names.append(name.c_str());
}

int TestApplication::changeDefaultCameras(const BtDArray<int>& indices, const std::string& peerName, int port,
                                          BtStr& reason) {
    std::string line = "defaults ";
    // Indices 2 and 0 give "defaults 2,0". The request is only logged; result and reason come from
    // the fields the test has set.
    for (int i = 0; i < indices.size; ++i)
        line += (i > 0 ? "," : "") + std::to_string(indices[i]);
    log.push_back(line + " from " + peerName + ":" + std::to_string(port));
    reason = defaultsReason.c_str();
    return defaultsResult;
}

BtNullable<float> TestApplication::frameRate() { return rate; }

BtNullable<float> TestApplication::timecodeRate() { return tcRate; }

namespace {

class VectorGlobList : public BhDovraProtocol::AbstractGlobFrame::GlobList {
public:
    // Keeps a pointer to the vector instead of a copy, so the vector must outlive this adapter.
    explicit VectorGlobList(const std::vector<TestGlob>& globs) : globs(&globs) {}
    int count() const override { return static_cast<int>(globs->size()); }
    float x(int i) const override { return (*globs)[static_cast<size_t>(i)].x; }
    float y(int i) const override { return (*globs)[static_cast<size_t>(i)].y; }
    int value(int i) const override { return (*globs)[static_cast<size_t>(i)].value; }

private:
    const std::vector<TestGlob>* globs;
};

}  // namespace

void TestGlobFrame::visitGlobList(int camera, GlobListVisitor& visitor) const {
    // The list lives on this stack frame, so a visitor must not keep a reference to it after visit
    // returns.
    const VectorGlobList list(cameras.at(static_cast<size_t>(camera)));
    visitor.visit(list);
}

// connection must be declared before socket in the class, because socket is initialised from its
// server descriptor.
ServerLink::ServerLink() : connection(sockettest::connectOverLoopback()), socket(connection.server.get()) {
    sockettest::boundReads(connection.client.get(), 2.0);
    const int on = 1;
    setsockopt(connection.client.get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    setsockopt(connection.server.get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

ServerLink::~ServerLink() {
    // A negative fd means the socket no longer holds the descriptor. connection then gives up its
    // own copy of the number, so it is not closed again when it may already name something else.
    if (socket.fd < 0)
        connection.server.release();
}

void ServerLink::send(const std::string& bytes) { EXPECT_TRUE(sockettest::sendBytes(client(), bytes)); }

std::string ServerLink::received(double seconds) {
    std::string bytes;
    const double end = sockettest::nowSeconds() + seconds;
    // Collects until the time is up, not until the first pause, so a call lasts the full period
    // unless the connection ends or poll fails.
    for (;;) {
        const double left = end - sockettest::nowSeconds();
        if (left <= 0)
            break;
        pollfd entry{client(), POLLIN, 0};
        // Adding 1 offsets the truncation to whole milliseconds: 0.0004 s left would otherwise
        // become a zero timeout and make the loop spin.
        if (poll(&entry, 1, static_cast<int>(left * 1000) + 1) <= 0)
            break;
        char piece[65536];
        const ssize_t got = recv(client(), piece, sizeof piece, MSG_DONTWAIT);
        if (got <= 0)
            break;
        bytes.append(piece, static_cast<size_t>(got));
    }
    return bytes;
}

std::string ServerLink::receive(size_t n) { return sockettest::receiveBytes(client(), n); }

void ServerLink::awaitServerInput() {
    pollfd entry{socket.fd, POLLIN, 0};
    // The result is ignored, so a timeout passes silently and shows up in whatever the test checks
    // next.
    poll(&entry, 1, 2000);
}

void ServerLink::closeClient() { connection.client.reset(); }

}  // namespace hostservertest
