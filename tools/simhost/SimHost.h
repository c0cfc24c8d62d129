// SimHost: one simulated acquisition host: its cameras and their state, and the globs and images of each frame.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "hostclient/server/BhDovraByteCommandServer.h"
#include "hostclient/server/BhDovraGlobFrame.h"
#include "hostclient/server/BhDovraRealtimeFrame.h"
#include "hostclient/server/BhDovraServerConfig.h"
#include "tools/simhost/SimImage.h"
#include "tools/simhost/SimLog.h"
#include "tools/simhost/SimOptions.h"
#include "tools/simhost/SimScene.h"

/// Masks one camera keeps at most, of each kind.
constexpr int kMaxSimMasksPerCamera = 1000;

/// One glob of a simulated frame.
struct SimGlob {
    float x;
    float y;
    int value;
};

/// The globs of every camera of a host at one frame.
class SimGlobFrame : public BhDovraProtocol::AbstractGlobFrame {
public:
    int cameraCount() const override { return static_cast<int>(cameras.size()); }
    void visitGlobList(int camera, GlobListVisitor& visitor) const override;

    std::vector<std::vector<SimGlob> > cameras;
};

/// A camera's image at the current frame and what its threshold cuts out of it; no pixels for an
/// offline camera.
struct SimCameraImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
    BtDArray<BhDovraProtocol::Segment> segments;
};

/// A setting or threshold change to report to the clients: the server camera and the inner
/// camera message.
struct SimChange {
    int camera;
    BtStr message;
};

/// One simulated host. Its cameras are server camera indices from 0; what any client changes is
/// kept for the life of the program.
class SimHost : public BhDovraProtocol::AbstractConfig, public BhDovraProtocol::ByteCommandHostInterface {
public:
    /// firstCamera: the number of cameras of the hosts before this one, which places this host's
    /// cameras on the scene's ring and numbers their default names.
    SimHost(const SimHostOptions& options, int firstCamera, int rate, unsigned seed);

    const SimHostOptions& options() const { return config; }
    /// The port the host listens on, once known.
    int port = 0;
    /// Writes "simhost <port>: <text>" to the error stream.
    void report(const std::string& text) const;
    /// Where commands and changes are noted; null for nowhere.
    SimLog* log = nullptr;
    /// Notes text in the log under this host's port.
    void logLine(const std::string& text) const;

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

    /// The cameras a client has that asked for none.
    const BtDArray<int>& defaultCameras() const { return defaults; }
    /// The flags of the options.
    int capabilityFlags() override;
    /// Square pixels: 1 and 1.
    void aspect(double& first, double& second) override;
    /// The circular masks of the given cameras, in their order.
    BtDArray<BtDArray<BhCircularMask> > circularMasks(const BtDArray<int>& cameras) override;
    /// Replaces the circular masks of the given cameras; false (nothing changed) when the lists
    /// do not match the cameras or hold more than kMaxSimMasksPerCamera circles.
    bool setCircularMasks(const BtDArray<int>& cameras, const BtDArray<BtDArray<BhCircularMask> >& lists,
                          std::string& reason) override;
    /// Takes the camera offline: it sends no globs, and its state goes to the clients that follow
    /// online states.
    void setOffline(int camera);
    /// Counts up whenever rectangular masks change, or online states.
    int masksVersion() const { return masksChanges; }
    int statesVersion() const { return statesChanges; }
    /// The setting and threshold changes since the last call.
    std::vector<SimChange> takeChanges();

    /// Projects the markers into every camera and finds the frame's globs.
    void prepareFrame(const SimScene& scene, const std::vector<SimPoint>& markers);
    const SimGlobFrame& globFrame() const { return frame; }
    /// The circular masks of every camera; offline cameras send no globs.
    const BhDovraProtocol::FrameMaskData& maskData() const { return masks; }
    /// The camera's image at the current frame, drawn when first asked for; an image not asked
    /// for during a whole frame is freed by the next prepareFrame.
    const SimCameraImage& image(int camera);

private:
    struct Camera {
        std::string name;
        int threshold = 100;
        BtVec<BhDovraProtocol::NumberSetting> settings;
        BtGlobImageRegion region;
        BtDArray<BhRectangularMask> rectangles;
        bool online = true;
        std::vector<SimBlob> reflections;
        std::vector<unsigned char> background;
        std::vector<SimBlob> blobs;
        SimCameraImage image;
        bool drawn = false;
    };

    bool valid(int camera) const { return camera >= 0 && camera < static_cast<int>(cameras.size()); }
    void updateMaskData();

    SimHostOptions config;
    int first;
    int rate;
    std::vector<Camera> cameras;
    BtDArray<int> defaults;
    BhDovraProtocol::FrameMaskData masks;
    SimGlobFrame frame;
    std::vector<SimChange> changes;
    int masksChanges = 0;
    int statesChanges = 0;
    bool searching = false;
    std::chrono::steady_clock::time_point searchStart;
};
