// BhDovraServerInputFuzz: what a client can send to the server half: config commands, stream messages and stream bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "hostclient/server/BhDovraByteCommandServer.h"
#include "hostclient/server/BhDovraCameraMessages.h"
#include "hostclient/server/BhDovraConfigServer.h"
#include "hostclient/server/BhDovraInputFramer.h"
#include "hostclient/server/BhDovraLiveFeatServer.h"
#include "hostclient/server/BhDovraRealtimeProtocol.h"

namespace {

// The limit of 65536 bytes includes the first byte, which only chooses the mode.
constexpr size_t kMaxInputBytes = 1 << 16;
// Application's cameras are numbered 0 to 2; this count also sizes its thresholds and the lists it
// returns.
constexpr int kCameras = 3;
// Divisor for the first byte. Remainders 0, 1, 2 and 4 have their own case and 3 lands in the
// default one, so a new mode needs both a larger divisor and a case.
constexpr int kModes = 5;
/// The longest text or block a byte command may announce.
constexpr size_t kMaxAnnouncedBytes = 1 << 12;

/// Reads come from the input; writes are counted and dropped.
class MemorySocket : public BhSocketInterface {
public:
    // Keeps the pointer without copying, so the input must outlive the socket.
    MemorySocket(const uint8_t* data, size_t size) : data(data), size(size) {}
    // Turns false once the input is used up or the socket is closed, which is what ends the
    // realtime loop.
    bool readableNow() override { return open && at < size; }
    // Hands out at most what is left and then fails. With 10 bytes of input and reads of 8, the
    // results are 8, 2 and -1. The end of the input and a closed socket look the same to the
    // caller.
    int read(void* buffer, size_t n) override {
        if (!open || at >= size)
            return -1;
        const size_t count = n < size - at ? n : size - at;
        std::memcpy(buffer, data + at, count);
        at += count;
        return static_cast<int>(count);
    }
    // Reports the full length as written, so a caller does not meet partial writes here, only -1
    // after a close or abort.
    int write(const void*, size_t n) override { return open ? static_cast<int>(n) : -1; }
    void close() override { open = false; }
    void abort() override { open = false; }
    bool isOpen() override { return open; }
    int setNoDelay() override { return 0; }
    void setNonBlocking(bool) override {}
    bool isNonBlocking() override { return false; }
    std::string peerName() override { return "127.0.0.1"; }
    int localPort() override { return 4000; }

private:
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool open = true;
};

/// Three cameras and nothing else.
class Application : public BhDovraProtocol::AbstractConfig {
public:
    // The camera indexes the array directly, so callers must pass 0 to kCameras - 1.
    void setThreshold(int camera, int value) override { thresholds[camera] = value; }
    int threshold(int camera) override { return thresholds[camera]; }
    int cameraCount() override { return kCameras; }
    BtStr cameraName(int camera) override { return camera == 0 ? "a" : camera == 1 ? "b" : "c"; }
    // The visitor gets a local object that is gone after the call; only its name is set here, the
    // rest keeps its defaults.
    void visitCameraSettings(int camera, BhDovraProtocol::CameraVisitor& visitor) override {
        BhCameraSettings settings;
        settings.name = cameraName(camera);
        visitor.visit(settings);
    }
    void addRectangularMask(int, const BhRectangularMask&) override {}
    void deleteRectangularMask(int, const BhRectangularMask&) override {}
    void changeSetting(int, const std::string&, double) override {}
    void changeDeviceSetting(const std::string&, const std::string&, double) override {}
    // One empty list per camera: the length follows the camera count even when there are no masks.
    BhDovraProtocol::RectangularMaskLists currentRectangularMasks() override {
        BhDovraProtocol::RectangularMaskLists masks;
        masks.resize(kCameras);
        return masks;
    }
    BhDovraProtocol::OnlineStates currentOnlineStates() override {
        BhDovraProtocol::OnlineStates states;
        states.resize(kCameras);
        return states;
    }
    bool cameraSearchSupported() override { return true; }
    // The search stays unfinished however often it is asked for, and the result list is left as it
    // came.
    void cameraSearchResult(bool& finished, BtDArray<BtStr>&) override { finished = false; }
    int changeDefaultCameras(const BtDArray<int>&, const std::string&, int, BtStr&) override { return 0; }
    BtNullable<float> frameRate() override { return 60.0f; }
    BtNullable<float> timecodeRate() override { return BtNullable<float>(); }

private:
    int thresholds[kCameras] = {};
};

// Client state for the live-feature reader. The count of unacknowledged images is handed out by
// reference, so the reader changes it in place.
class Client : public BhDovraProtocol::LiveFeatClientStateInterface {
public:
    void enableRectangularMasksMonitor() override {}
    void enableOnlineStatesMonitor() override {}
    void enableGlobCountsMonitor() override {}
    void selectNoCamera() override {}
    void selectCamera(int) override {}
    bool sendThisFrame() override { return true; }
    int& unacknowledgedImages() override { return unacknowledged; }
    void setSendImages(bool on) override { images = on; }
    bool imagesOn() override { return images; }

private:
    int unacknowledged = 0;
    bool images = false;
};

/// A host's capabilities, with circular masks kept for nobody.
class Host : public BhDovraProtocol::ByteCommandHostInterface {
public:
    int capabilityFlags() override { return 7; }
    void aspect(double& first, double& second) override {
        first = 1;
        second = 1;
    }
    // The answer has one list per requested camera, in step with the request: two cameras give two
    // empty lists.
    BtDArray<BtDArray<BhCircularMask> > circularMasks(const BtDArray<int>& cameras) override {
        BtDArray<BtDArray<BhCircularMask> > lists;
        lists.resize(cameras.size);
        return lists;
    }
    bool setCircularMasks(const BtDArray<int>& cameras, const BtDArray<BtDArray<BhCircularMask> >& lists,
                          std::string&) override {
        // The decoder must deliver exactly one list per camera; a mismatch is its error, so the
        // run aborts.
        if (lists.size != cameras.size)
            std::abort();
        return true;
    }
};

/// Checks that every command it is handed was framed whole.
class Connection : public BhDovraProtocol::ByteCommandConnectionInterface {
public:
    // Only the address is kept, so the camera array must outlive the connection.
    explicit Connection(const BtDArray<int>& cameras) : clientCameras(&cameras) {}
    const BtDArray<int>& cameras() override { return *clientCameras; }
    void reply(const std::string& bytes) override { replied += bytes.size(); }
    void selectCamera(int position) override {
        // Accepts -1 to 65534; a position outside that range means the command was decoded
        // wrongly.
        if (position < -1 || position >= 0xFFFF)
            std::abort();
    }
    // Text inside a byte command takes the same handler as mode 0. The client state is new for
    // each command, so nothing a command sets there carries over to the next.
    void configCommand(const std::string& text) override {
        BhDovraProtocol::ConfigClientState client;
        BhDovraProtocol::handleConfigCommand(BtStr(text.data(), static_cast<int>(text.size())), application, client,
                                             true, true, true, "127.0.0.1", 4000);
    }
    void startStream(BhDovraProtocol::ByteCommand) override {}
    void note(const std::string&) override {}
    // Only records the failure; the loop in serveByteCommands sees it after the current command
    // and stops.
    void fail(const std::string&) override { failed = true; }

    // Separate from the application given to serveByteCommands: a threshold set through
    // configCommand lands here and not in the other one.
    Application application;
    size_t replied = 0;
    bool failed = false;

private:
    const BtDArray<int>* clientCameras;
};

/// Frames the bytes as a host's main connection does and serves every whole command, until one
/// fails the connection or announces too much.
void serveByteCommands(const uint8_t* data, size_t size, Application& application, const BtDArray<int>& cameras) {
    Host host;
    Connection connection(cameras);
    size_t at = 0;
    while (at < size && !connection.failed) {
        // Only the bytes not yet served are offered. A positive result is the length of the whole
        // command; zero or less ends the run, because no command can be served from here.
        const long length =
            BhDovraProtocol::inputCommandLength(BhDovraProtocol::kCommandInput, data + at, size - at, kMaxAnnouncedBytes);
        if (length <= 0)
            return;
        // A command longer than the remaining bytes would make the server read past the input, so
        // such a length counts as a framing error.
        if (static_cast<size_t>(length) > size - at)
            std::abort();
        BhDovraProtocol::serveByteCommand(data + at, data + at + length, application, host, connection);
        // The length is above 0 here, so the position moves on with each command and the loop
        // ends.
        at += static_cast<size_t>(length);
    }
}

}  // namespace

// The first byte picks what reads the rest: a config command, a stream message, the live-feature
// input reader, the realtime server or the byte commands of a host's main connection.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > kMaxInputBytes)
        return 0;
    Application application;
    BtDArray<int> cameras;
    // The list is out of order and leaves out camera 1, so positions and camera numbers differ:
    // position 0 is camera 2 and position 1 is camera 0. Code that mixes up the two shows more
    // easily.
    cameras.append(2);
    cameras.append(0);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    MemorySocket socket(data + 1, size - 1);
    // A first byte of 7 gives 7 % 5 = 2, the live-feature reader; 8 gives 3, the realtime server.
    switch (data[0] % kModes) {
    case 0: {
        BhDovraProtocol::ConfigClientState client;
        BhDovraProtocol::handleConfigCommand(BtStr(text.data(), static_cast<int>(text.size())), application, client,
                                             true, true, true, "127.0.0.1", 4000);
        // Runs on the same application and client state as the input's command, so a query must
        // still work after whatever that command changed.
        BhDovraProtocol::handleConfigCommand("[\"get_camera_settings\"]", application, client, true, true, true, "",
                                             0);
        break;
    }
    case 1:
        BhDovraProtocol::handleCameraMessageFromClient(BtStr(text.data(), static_cast<int>(text.size())), application,
                                                       cameras);
        break;
    case 2: {
        Client client;
        // Collects the reader's messages in memory so that they do not flood the fuzzer's output.
        std::ostringstream diagnostics;
        BhDovraProtocol::checkLiveFeatInputFromClient(socket, cameras, application, client, diagnostics);
        break;
    }
    case 4:
        serveByteCommands(data + 1, size - 1, application, cameras);
        break;
    default: {
        std::ostringstream silenced;
        // std::cerr belongs to the whole process, so its old buffer is kept to be put back after
        // the loop.
        std::streambuf* errors = std::cerr.rdbuf(silenced.rdbuf());
        BhDovraProtocol::RealtimeProtocol protocol(socket, application, cameras, true, nullptr);
        // Asking the socket first keeps step from being called once the input has run out, when a
        // read could only fail.
        while (protocol.running() && socket.readableNow()) {
            protocol.step();
            // Nothing else in this harness calls sendReady, so the loop does it as soon as the
            // protocol waits for it.
            if (protocol.waitingForReady())
                protocol.sendReady();
        }
        // Must happen before the block ends: silenced is destroyed there, and std::cerr would be
        // left pointing at a dead buffer.
        std::cerr.rdbuf(errors);
        break;
    }
    }
    return 0;
}
