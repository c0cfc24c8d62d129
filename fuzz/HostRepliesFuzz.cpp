// HostRepliesFuzz: arbitrary host replies to the host-set commands (initialisation, aspect, circular
// masks, camera settings, wanted cameras, default cameras, frame prefixes, message support, camera
// finder), each host's replies delivered over a socketpair that the host set's own connecting
// lands on, so that every loop over the hosts is the host set's own.
#include "fuzz/FuzzSocketPair.h"
#include "hostclient/BhAvailableCameraFinder.h"
#include "hostclient/BhDovraCameraCount.h"
#include "hostclient/BhDovraCameraSettingsReader.h"
#include "hostclient/BhIPHost.h"
#include "hostclient/BhIPHostConnect.h"
#include "toolkit/BtClockInterface.h"

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Impl = BhIPHost::Impl;

// Fits a socketpair's buffer, so the whole input is sent before the host set reads.
constexpr size_t kMaxInputBytes = 65536;
constexpr int kConfigBytes = 7;
constexpr int kMaxSocketHosts = 2;
constexpr int kSendBufferBytes = 1 << 20;
constexpr int kMaxFramePrefixes = 64;
constexpr int kMaxFinderSteps = 100000;
constexpr int64_t kFinderClockStepMicroseconds = 250000;

const char* const kHostNames[kMaxSocketHosts] = {"h0", "h1"};

void check(bool condition) {
    if (!condition)
        __builtin_trap();
}

// One host's replies: the host set reads its end, the input is already queued on the other and its
// writing side shut down, so every read ends at the end of the input instead of waiting.
struct HostStream {
    FuzzSocketPair ends;

    bool open(const uint8_t* data, size_t size, bool gone) {
        if (!ends.open())
            return false;
        setsockopt(ends.peer, SOL_SOCKET, SO_SNDBUF, &kSendBufferBytes, sizeof kSendBufferBytes);
        if (size > 0 && send(ends.peer, data, size, MSG_NOSIGNAL) != static_cast<ssize_t>(size))
            return false;
        if (gone) {
            // A host that has gone after its replies: what it sent can still be read, every write
            // fails.
            close(ends.peer);
            ends.peer = -1;
            return true;
        }
        // The peer keeps reading open, so what the host set writes is taken without waiting.
        shutdown(ends.peer, SHUT_WR);
        return true;
    }
};

// The socket calls of connecting, with every connect to host h<i> landing on stream i: a connection
// is a new descriptor of the same stream, so the replies of successive connections follow each other.
class StreamSockets final : public Impl::SocketsInterface {
public:
    int create() override { return socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0); }
    int close(int fd) override { return ::close(fd); }
    int setNoDelay(int, int) override { return 0; }
    // The stream's descriptors share their status flags; they stay blocking.
    int setNonBlocking(int) override { return 0; }
    int setBlocking(int) override { return 0; }
    bool connect(int fd, const char* hostName, int, int& error) override {
        for (int i = 0; i < streamCount; ++i) {
            if (std::strcmp(hostName, kHostNames[i]) == 0 && dup3(streams[i]->ends.client, fd, O_CLOEXEC) == fd)
                return true;
        }
        error = ECONNREFUSED;
        return false;
    }
    int socketError(int) override { return 0; }

    HostStream* streams[kMaxSocketHosts] = {nullptr, nullptr};
    int streamCount = 0;
};

bool allClosed(const BhIPHost& hosts) {
    for (int i = 0; i < hosts.hosts.size; ++i) {
        if (hosts.hosts[i].fd != -1)
            return false;
    }
    return true;
}

void initialise(BhIPHost& hosts, BtExceptionHandler& handler) {
    const bool ok = hosts.initialise(handler);
    // Every descriptor is closed again, whatever the outcome.
    check(allClosed(hosts));
    if (!ok) {
        check(hosts.totalCameraCount() == 0);
        return;
    }
    for (int i = 0; i < hosts.hosts.size; ++i) {
        const BhIPHost::Host& record = hosts.hosts[i];
        check(!record.numCameras.isNull && !record.disabled);
        if (record.wantedCameraNames.isNull)
            check(record.thresholds.size == record.cameraCount());
    }
}

bool isAspectValue(float v) { return v >= 0.0f && v < 256.0f; }

void aspect(BhIPHost& hosts, BtExceptionHandler& handler, int seconds) {
    float first = 0.0f;
    float second = 0.0f;
    hosts.getAspect(first, second, &handler, seconds);
    check(allClosed(hosts));
    // Two 16-bit values / 256 from the last host that answered, or the fallback pair.
    check((first == 0.5f && second == 2.0f) || (isAspectValue(first) && isAspectValue(second)));
}

void circularMasks(BhIPHost& hosts, BtExceptionHandler& handler) {
    BtDArray<BtDArray<BhCircularMask> > masks;
    hosts.getCircularMasks(masks, handler);
    check(allClosed(hosts));
    check(masks.size == hosts.totalCameraCount());
    long circles = 0;
    for (int i = 0; i < masks.size; ++i)
        circles += masks[i].size;
    check(circles <= static_cast<long>(masks.size) * BhIPHost::Host::kMaxCirclesPerCamera);
}

void cameraSettings(BhIPHost& hosts, BtExceptionHandler& handler) {
    const BtNullable<BtDArray<BtVec<BhCameraSettings> > > cameras = hosts.getCameraSettings(handler);
    check(allClosed(hosts));
    if (cameras.isNull)
        return;
    check(cameras.value.size == hosts.hosts.size);
    for (int i = 0; i < hosts.hosts.size; ++i) {
        const BhIPHost::Host& record = hosts.hosts[i];
        const BtVec<BhCameraSettings>& list = cameras.value[i];
        if ((record.capabilityFlags & BhIPHost::Host::kAnswersSettings) == 0) {
            check(static_cast<int>(list.size()) == record.cameraCount());
            continue;
        }
        for (const BhCameraSettings& camera : list) {
            // Names are kept whole; whatever a reply holds, a name carries no NUL within its length.
            check(camera.name.isNull() || std::strlen(camera.name.cStr()) == size_t(camera.name.length()));
            check(static_cast<int>(camera.numberSettings.size()) <= BhDovraProtocol::kMaxNumberSettings);
            for (const BhDovraProtocol::NumberSetting& setting : camera.numberSettings) {
                check(setting.name.find('\0') == std::string::npos);
                check(std::isfinite(setting.value) && std::isfinite(setting.minimum) &&
                      std::isfinite(setting.maximum));
                check(setting.precision >= 0 && setting.precision <= BhDovraProtocol::kMaxSettingPrecision);
            }
        }
    }
}

void changeDefaults(BhIPHost& hosts, BtExceptionHandler& handler, const BtDArray<BtStr>& names) {
    const bool changed = hosts.changeDefaultCameras(names, handler);
    check(allClosed(hosts));
    check(!changed || hosts.hosts.size == 1);
}

class Messages final : public BhIPHost::RealtimeMessageHandlerInterface {
public:
    explicit Messages(const BhIPHost& hosts) : hosts(&hosts) {}
    void rectangularMasks(int hostIndex, const BhDovraProtocol::RectangularMaskLists&) override { checkHost(hostIndex); }
    void onlineStates(int hostIndex, const BhDovraProtocol::OnlineStates&) override { checkHost(hostIndex); }
    void settingChanged(int hostIndex, int camera, const BtStr& name, double value) override {
        checkHost(hostIndex);
        check(camera >= 0 && !name.isNull() && std::isfinite(value));
    }
    void thresholdChanged(int hostIndex, int camera, int) override {
        checkHost(hostIndex);
        check(camera >= 0);
    }

private:
    void checkHost(int hostIndex) {
        check(hostIndex >= 0 && hostIndex < hosts->hosts.size && hosts->hosts[hostIndex].realtimeMessages &&
              !hosts->hosts[hostIndex].disabled);
    }

    const BhIPHost* hosts;
};

void framePrefixes(BhIPHost& hosts, BtExceptionHandler& handler) {
    Messages messages(hosts);
    for (int frame = 0; frame < kMaxFramePrefixes; ++frame) {
        if (!hosts.readFramePrefix(messages, handler))
            return;
    }
}

class SteppedClock final : public BtClockInterface {
public:
    explicit SteppedClock(int64_t stepMicroseconds) : step(stepMicroseconds) {}
    BtWallTime now() override {
        micros += step;
        return {micros / 1000000, static_cast<int>(micros % 1000000)};
    }

private:
    int64_t step;
    int64_t micros = 1000000LL * 1000000;
};

void findCameras(BhIPHost& hosts, int64_t clockStep) {
    BhAvailableCameraFinder& finder = hosts.availableCameraFinder();
    SteppedClock clock(clockStep);
    finder.start();
    int steps = 0;
    while (finder.isRunning()) {
        check(++steps <= kMaxFinderSteps);
        finder.step(clock);
    }
    // A finished search leaves no connection of its own open.
    check(allClosed(hosts));
    if (finder.errorMessage().isNull())
        (void)finder.cameraNames();
}

// Config bytes:
//   0: the operation (modulo 9): initialisation, aspect, circular masks, camera settings, wanted
//      cameras with their thresholds, default cameras, frame prefixes, message support then frame
//      prefixes, camera finder;
//   1: bit 0 a second socket host, bit 1 a placeholder host ((bits 6-7) + 1 cameras), bit 2 the
//      placeholder first, bits 3-5 the finder's clock step (x 0.25 s), bit 5 also the message kind;
//   2: capability flags of the first socket host (bits 0-2) and of the second (bits 3-5); bit 6
//      wanted cameras for the first host, bit 7 for the second;
//   3: camera counts of the first (bits 0-2) and second (bits 3-5) host; bit 6 the records already
//      hold a yes to "check_config_want_cameras"; bit 7 realtime messages already on;
//   4-5: with two socket hosts, how many bytes of the replies the first gets (big-endian; the
//      second gets the rest);
//   6: bit 0 the first socket host has closed its end after sending, bit 1 the second.
void run(const uint8_t* config, const uint8_t* data, size_t size) {
    const int operation = config[0] % 9;
    const int socketHosts = 1 + (config[1] & 1);
    const bool placeholder = (config[1] & 2) != 0;
    const bool placeholderFirst = (config[1] & 4) != 0;
    const int placeholderCount = 1 + (config[1] >> 6);
    const size_t share = static_cast<size_t>(config[4]) << 8 | config[5];
    const size_t split = socketHosts == 1 || share > size ? size : share;

    HostStream streams[kMaxSocketHosts];
    StreamSockets sockets;
    for (int i = 0; i < socketHosts; ++i) {
        const bool gone = (config[6] >> i & 1) != 0;
        const bool opened =
            i == 0 ? streams[0].open(data, split, gone) : streams[1].open(data + split, size - split, gone);
        if (!opened)
            return;
        sockets.streams[i] = &streams[i];
    }
    sockets.streamCount = socketHosts;

    BtStr text("");
    BtStr spare("");
    spare.format("%d#spare", placeholderCount);
    if (placeholder && placeholderFirst)
        text.appendFormat("%s,", spare.cStr());
    text.append("h0");
    if (socketHosts > 1)
        text.append(",h1");
    if (placeholder && !placeholderFirst)
        text.appendFormat(",%s", spare.cStr());

    BtDArray<BtStr> names;
    names.append("cam_a");
    names.append("cam_b");

    BtGlobalExceptionHandler.clear();
    {
        BhIPHost hosts;
        hosts.useSocketCalls(&sockets);
        hosts.setHosts(text, 4000);
        for (int i = 0, socketHost = 0; i < hosts.hosts.size; ++i) {
            BhIPHost::Host& record = hosts.hosts[i];
            if (record.name == spare) {
                if (operation != 0 && operation != 5)
                    record.numCameras = placeholderCount;
                continue;
            }
            const int shift = 3 * socketHost;
            if (operation != 0 && operation != 5) {
                record.capabilityFlags = (config[2] >> shift) & 7;
                record.numCameras = (config[3] >> shift) & 7;
            }
            record.realtimeMessages = (config[3] & 0x80) != 0;
            if ((config[3] & 0x40) != 0)
                record.configWantCamerasSupported = true;
            if ((config[2] & (0x40 << socketHost)) != 0)
                record.setWantedCameraNames(names);
            ++socketHost;
        }

        BtExceptionHandler handler;
        switch (operation) {
        case 0:
            initialise(hosts, handler);
            break;
        case 1:
            aspect(hosts, handler, config[1] >> 6);
            break;
        case 2:
            circularMasks(hosts, handler);
            break;
        case 3:
            cameraSettings(hosts, handler);
            break;
        case 4:
            if (hosts.connectSockets(handler))
                hosts.setupWantedCameras(handler);
            hosts.closeSockets();
            break;
        case 5:
            changeDefaults(hosts, handler, names);
            break;
        case 6:
            for (int i = 0; i < hosts.hosts.size; ++i)
                hosts.hosts[i].realtimeMessages = true;
            if (hosts.connectSockets(handler))
                framePrefixes(hosts, handler);
            hosts.closeSockets();
            break;
        case 7:
            if (hosts.connectSockets(handler) &&
                hosts.checkMessageSupport((config[1] & 0x20) != 0 ? BhIPHost::kLiveFeatMessageKind
                                                                  : BhIPHost::kRealtimeMessageKind))
                framePrefixes(hosts, handler);
            hosts.closeSockets();
            break;
        default:
            findCameras(hosts, ((config[1] >> 3) & 7) * kFinderClockStepMicroseconds);
            break;
        }
    }
    BtGlobalExceptionHandler.clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kConfigBytes || size > kMaxInputBytes)
        return 0;
    run(data, data + kConfigBytes, size - kConfigBytes);
    return 0;
}
