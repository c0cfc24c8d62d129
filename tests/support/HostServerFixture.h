// HostServerFixture: a host application, a live-feature client state and loopback links for the server-half tests.
#pragma once

#include <string>
#include <vector>

#include "hostclient/BhSystemSocket.h"
#include "hostclient/server/BhDovraGlobFrame.h"
#include "hostclient/server/BhDovraLiveFeatClientState.h"
#include "hostclient/server/BhDovraServerConfig.h"
#include "tests/support/SocketTestSupport.h"
#include "tests/support/WireBytes.h"

namespace hostservertest {

/// One camera of the test application.
struct TestCamera {
    BhCameraSettings settings;
    int threshold = 100;
    BtNullable<BtDArray<BhRectangularMask> > masks;
    BtNullable<bool> online;
};

/// A host application that keeps its cameras in memory and logs every change it is asked for,
/// one line per call ("threshold 1 120", "add-mask 0 1,2,3,4", "setting 1 gain 2.5", "device
/// lens focus 3", "defaults 2,0 from 127.0.0.1:4000").
class TestApplication : public BhDovraProtocol::AbstractConfig {
public:
    /// Cameras named after names, thresholds 100, 110, 120 ..., no masks, online.
    explicit TestApplication(const std::vector<std::string>& names);

    void setThreshold(int camera, int value) override;
    int threshold(int camera) override;
    int cameraCount() override;
    BtStr cameraName(int camera) override;
    void visitCameraSettings(int camera, BhDovraProtocol::CameraVisitor& visitor) override;
    void addRectangularMask(int camera, const BhRectangularMask& mask) override;
    void deleteRectangularMask(int camera, const BhRectangularMask& mask) override;
    void changeSetting(int camera, const std::string& name, double value) override;
    void changeDeviceSetting(const std::string& deviceType, const std::string& name, double value) override;
    BhDovraProtocol::RectangularMaskLists currentRectangularMasks() override;
    BhDovraProtocol::OnlineStates currentOnlineStates() override;
    bool cameraSearchSupported() override;
    void cameraSearchResult(bool& finished, BtDArray<BtStr>& names) override;
    int changeDefaultCameras(const BtDArray<int>& cameras, const std::string& peerName, int port,
                             BtStr& reason) override;
    BtNullable<float> frameRate() override;
    BtNullable<float> timecodeRate() override;

    std::vector<TestCamera> cameras;
    std::vector<std::string> log;
    bool searchSupported = true;
    bool searchFinished = false;
    std::vector<std::string> searchNames;
    int defaultsResult = 0;
    std::string defaultsReason;
    BtNullable<float> rate;
    BtNullable<float> tcRate;
};

/// The selection and image state of one live-feature client.
class TestLiveFeatClient : public BhDovraProtocol::LiveFeatClientStateInterface {
public:
    void enableRectangularMasksMonitor() override { masksMonitor = true; }
    void enableOnlineStatesMonitor() override { statesMonitor = true; }
    void enableGlobCountsMonitor() override { countsMonitor = true; }
    void selectNoCamera() override { selected = -1; }
    void selectCamera(int clientCamera) override { selected = clientCamera; }
    bool sendThisFrame() override { return sendFrames; }
    int& unacknowledgedImages() override { return unacknowledged; }
    void setSendImages(bool on) override { images = on; }
    bool imagesOn() override { return images; }

    bool masksMonitor = false;
    bool statesMonitor = false;
    bool countsMonitor = false;
    /// -2 before any selection, -1 for none.
    int selected = -2;
    bool sendFrames = true;
    int unacknowledged = 0;
    bool images = false;
};

/// One glob of a TestGlobFrame.
struct TestGlob {
    float x;
    float y;
    int value;
};

/// A glob frame held in vectors, one per camera.
class TestGlobFrame : public BhDovraProtocol::AbstractGlobFrame {
public:
    int cameraCount() const override { return static_cast<int>(cameras.size()); }
    void visitGlobList(int camera, GlobListVisitor& visitor) const override;

    std::vector<std::vector<TestGlob> > cameras;
};

/// A loopback connection whose server end is wrapped in a BhSystemSocket, as a host's server
/// code sees it; the client end is a plain descriptor with bounded reads. Both ends send at once
/// (TCP_NODELAY), so that what one end sends is there for the other without delay.
class ServerLink {
public:
    ServerLink();
    ~ServerLink();
    ServerLink(const ServerLink&) = delete;
    ServerLink& operator=(const ServerLink&) = delete;

    BhSystemSocket& server() { return socket; }
    int client() const { return connection.client.get(); }
    /// Sends bytes from the client end.
    void send(const std::string& bytes);
    /// Everything the server end wrote that arrives within seconds.
    std::string received(double seconds = 0.2);
    /// Exactly n bytes from the server end (fewer when they do not come within 2 seconds).
    std::string receive(size_t n);
    /// Waits up to 2 seconds for bytes to reach the server end.
    void awaitServerInput();
    /// Closes the client end.
    void closeClient();

private:
    sockettest::Connection connection;
    BhSystemSocket socket;
};

using wirebytes::framed;
using wirebytes::u16;
using wirebytes::u32;
/// The 4-byte big-endian pattern of a float.
inline std::string floatBytes(float value) { return wirebytes::f32(value); }

}  // namespace hostservertest
