// StreamClientFuzz: arbitrary bytes as a host's realtime stream (over a socketpair) or live-feature stream (through the socket allocator).
#include "hostclient/BhAbstractDovraLiveFeatClient.h"
#include "hostclient/BhAbstractDovraRealtimeClient.h"
#include "hostclient/BhDovraRealtimeClient.h"
#include "toolkit/BtSystemClock.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <streambuf>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Fits a socketpair's buffer, so the whole input is sent before the client reads.
constexpr size_t kMaxInputBytes = 65536;
// Counts the byte that picks the client as well as the two that land in config, so the stream
// starts at data + 3.
constexpr int kConfigBytes = 3;
// Upper limits for the two loops, which otherwise run for as long as the client reports success.
constexpr int kMaxFrames = 32;
constexpr int kMaxPolls = 16;
// An int because SO_SNDBUF takes one; fuzzRealtime hands its address to setsockopt.
constexpr int kSendBufferBytes = 1 << 20;

class NullBuffer final : public std::streambuf {
protected:
    // No put area is ever set, so each character written ends up here. Returning it reports
    // success, which keeps the debug stream from going bad.
    int overflow(int c) override { return c; }
};

// The client's hosts as the wrapper gives them, except that the records come connected and the
// config-protocol steps of the start are taken as done.
class FuzzHosts final : public BhAbstractDovraRealtimeClient::RealtimeClientIPHostInterface {
public:
    explicit FuzzHosts(BhIPHost* ipHost) : wrapper(ipHost) {}

    // Succeeds without connecting, because fuzzRealtime has already put one end of its socketpair
    // into the host record.
    bool connectSockets(BtExceptionHandler&) override { return true; }
    int totalCameraCount() override { return wrapper.totalCameraCount(); }
    void waitForInput() override { wrapper.waitForInput(); }
    bool readFramePrefix(BhIPHost::RealtimeMessageHandlerInterface& receiver, BtExceptionHandler& status,
                         int& failedHost) override {
        return wrapper.readFramePrefix(receiver, status, failedHost);
    }
    int read(int hostIndex, void* buffer, int n, BtExceptionHandler& status) override {
        return wrapper.read(hostIndex, buffer, n, status);
    }
    int readUShort(int hostIndex) override { return wrapper.readUShort(hostIndex); }
    int hostIndexForCamera(int camera, int* local) override { return wrapper.hostIndexForCamera(camera, local); }
    bool checkRealtimeSupport() override { return true; }
    bool requestWantedCameras(BtExceptionHandler&) override { return true; }
    int hostCount() override { return wrapper.hostCount(); }
    bool hostHasWantedCameraNames(int hostIndex) override { return wrapper.hostHasWantedCameraNames(hostIndex); }
    bool requestThresholds(int) override { return true; }
    bool writeCharToHosts(int byte, BtExceptionHandler& status, int& failedHost) override {
        return wrapper.writeCharToHosts(byte, status, failedHost);
    }
    BhIPHost::Host& host(int hostIndex) override { return wrapper.host(hostIndex); }
    bool hostIsDisabled(int hostIndex) override { return wrapper.hostIsDisabled(hostIndex); }
    bool hostHasInput(int hostIndex) override { return wrapper.hostHasInput(hostIndex); }
    int readByte(int hostIndex, BtExceptionHandler& status) override { return wrapper.readByte(hostIndex, status); }
    bool writeByte(int hostIndex, int byte, BtExceptionHandler& status) override {
        return wrapper.writeByte(hostIndex, byte, status);
    }
    bool enableRectangularMasksMonitor(int& failedHost) override { return wrapper.enableRectangularMasksMonitor(failedHost); }
    bool sendMessageToRealtimeHosts(const BtStr& text, int& failedHost) override {
        return wrapper.sendMessageToRealtimeHosts(text, failedHost);
    }
    void closeSockets() override { wrapper.closeSockets(); }
    bool setupWantedCameras(BtExceptionHandler&) override { return true; }
    int receiveFrameBytes(int hostIndex, int needed) override { return wrapper.receiveFrameBytes(hostIndex, needed); }
    void finishFrame() override { wrapper.finishFrame(); }
    bool readHostFramePrefix(int hostIndex, BhIPHost::RealtimeMessageHandlerInterface& receiver,
                             BtExceptionHandler& status) override {
        return wrapper.readHostFramePrefix(hostIndex, receiver, status);
    }
    int receiveWaiting(int hostIndex) override { return wrapper.receiveWaiting(hostIndex); }

private:
    // Built on the client's own BhIPHost, the one whose host records fuzzRealtime fills in; the
    // forwarding methods above go through it.
    BhDovraRealtimeClient::IPHostWrapper wrapper;
};

class FuzzRealtimeClient final : public BhAbstractDovraRealtimeClient {
public:
    FuzzRealtimeClient() : debug(&nothing) {}
    RealtimeClientIPHostInterface& hostInterface() override { return hosts; }
    BtClockInterface& clock() override { return systemClock; }
    std::ostream& debugStream() override { return debug; }

    // Member order matters here: ipHost comes before hosts, whose initializer takes its address,
    // and nothing comes before debug, which is constructed on that buffer and must be destroyed
    // before it.
    BhIPHost ipHost;
    FuzzHosts hosts{&ipHost};
    BtSystemClock systemClock;
    NullBuffer nothing;
    std::ostream debug;
};

// Drops what the client parsed, so the realtime run checks no values; it shows only faults that
// occur while the client reads.
class IgnoredMessages final : public BhIPHost::RealtimeMessageHandlerInterface {
public:
    void rectangularMasks(int, const BhDovraProtocol::RectangularMaskLists&) override {}
    void onlineStates(int, const BhDovraProtocol::OnlineStates&) override {}
    void settingChanged(int, int, const BtStr&, double) override {}
    void thresholdChanged(int, int, int) override {}
};

// A reading time over after a few looks, so that catching up both goes on and stops.
class FewLooks final : public BhAbstractDovraRealtimeClient::ReadingTimeInterface {
public:
    // False for the first four calls and true from the fifth on. The count is never reset, so each
    // frame needs a new object.
    bool over() override { return ++looks > 4; }

private:
    int looks = 0;
};

// Config: byte 1 the camera counts of the socket host (1..8) and of a placeholder host (0..7);
// byte 2 bit 0 realtime messages, bit 1 a rate of 30, bit 2 the start handshake, bit 3 the
// placeholder host first, bit 5 reading with a reading time (catching up).
void fuzzRealtime(const uint8_t* config, const uint8_t* data, size_t size) {
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        return;
    // Done before the send: nothing reads from the other end yet, so a blocking send into a full
    // buffer would never return.
    setsockopt(fds[1], SOL_SOCKET, SO_SNDBUF, &kSendBufferBytes, sizeof kSendBufferBytes);
    // An empty stream skips the send. A failed or partial send drops the input, and both ends are
    // closed here because no client has taken one over yet.
    if (size > 0 && send(fds[1], data, size, MSG_NOSIGNAL) != static_cast<ssize_t>(size)) {
        close(fds[0]);
        close(fds[1]);
        return;
    }
    // Ends only the sending direction, so the client meets the end of the stream after the last
    // input byte instead of waiting for more. The other direction stays open for the drain thread.
    shutdown(fds[1], SHUT_WR);
    // Takes whatever the client writes, so that its writes never wait.
    std::thread drain([fd = fds[1]] {
        char sink[4096];
        while (recv(fd, sink, sizeof sink, 0) > 0) {
        }
    });

    // This handler is global and outlives one input, so it is cleared before and after the run to
    // keep messages from one input out of the next.
    BtGlobalExceptionHandler.clear();
    {
        FuzzRealtimeClient client;
        const bool placeholderFirst = (config[1] & 8) != 0;
        // The order in the list decides the indexes: with the placeholder first the stream host is
        // hosts[1], otherwise hosts[0]. The two references below and timecodeHost follow the same
        // choice.
        client.ipHost.setHosts(placeholderFirst ? "2#spare,stream:1" : "stream:1,2#spare", 4000);
        BhIPHost::Host& stream = client.ipHost.hosts[placeholderFirst ? 1 : 0];
        BhIPHost::Host& spare = client.ipHost.hosts[placeholderFirst ? 0 : 1];
        // Hands this end over to the client's host record; from here on this function does not
        // close fds[0] itself.
        stream.fd = fds[0];
        // Bits 0 to 2 give this count and bits 3 to 5 the spare's. For config[0] = 42 the stream
        // gets 1 + 42 % 8 = 3 cameras and the spare 42 / 8 % 8 = 5. The stream always has at least
        // one, while the spare may have none.
        stream.numCameras = 1 + config[0] % 8;
        stream.realtimeMessages = (config[1] & 1) != 0;
        // No descriptor is assigned to this host, so it is marked as disabled.
        spare.disabled = true;
        spare.numCameras = (config[0] / 8) % 8;
        client.requestedRate = (config[1] & 2) != 0 ? 30 : 60;
        BtExceptionHandler status;
        // Stays true when the handshake is left out, so frames are then read straight from the
        // first byte of the stream.
        bool running = true;
        if ((config[1] & 4) != 0)
            running = client.start(status);
        else if ((config[0] & 0x80) != 0)
            client.timecodeHost = placeholderFirst ? 1 : 0;
        // Declared outside the loop, so each frame is read into lists and a timecode that still
        // hold the previous frame's result.
        BtDArray<BhAbstractDovraRealtimeClient::GlobList> globs;
        BtNullable<BtTimecode> timecode;
        IgnoredMessages messages;
        // Ends at the first error, after a failed start, or after 32 frames.
        for (int frame = 0; running && frame < kMaxFrames && !status.newestIsError(); ++frame) {
            FewLooks looks;
            // Bit 4 is passed as the flag after status. Without bit 5 the reading time is a null
            // pointer.
            client.readFrame(globs, timecode, messages, status, (config[1] & 16) != 0,
                             (config[1] & 32) != 0 ? &looks : nullptr);
        }
        client.stop();
    }
    drain.join();
    close(fds[1]);
    BtGlobalExceptionHandler.clear();
}

// A host's live-feature stream in memory, delivered in reads of at most chunk bytes.
class MemorySocket final : public BhSocketInterface {
public:
    // Keeps the pointer without copying, so the input must outlive the socket.
    MemorySocket(const uint8_t* data, size_t size, size_t chunk, bool endReadable)
        : data(data), size(size), chunk(chunk), endReadable(endReadable) {}

    // With endReadable a used-up stream still counts as readable, so the client goes on to read
    // and gets -1. Without it the stream looks like a host that is merely silent.
    bool readableNow() override { return at < size || endReadable; }
    int read(void* buffer, size_t n) override {
        if (at >= size)
            return -1;
        // The smallest of the request, the chunk and the remainder. With a chunk of 5 and 12 bytes
        // left, reads of 8 return 5, 5 and 2, then -1.
        const size_t count = std::min(std::min(n, chunk), size - at);
        std::memcpy(buffer, data + at, count);
        at += count;
        return static_cast<int>(count);
    }
    // Claims that everything was sent, so the client never sees a short or failed write.
    int write(const void*, size_t n) override { return static_cast<int>(n); }
    void close() override {}
    // Skips the unread rest, so later reads return -1.
    void abort() override { at = size; }
    bool isOpen() override { return true; }
    int setNoDelay() override { return 0; }
    void setNonBlocking(bool) override {}
    bool isNonBlocking() override { return false; }
    std::string peerName() override { return std::string(); }
    int localPort() override { return 0; }

private:
    const uint8_t* data;
    size_t size;
    size_t chunk;
    size_t at = 0;
    bool endReadable;
};

class FuzzLiveFeatClient final : public BhAbstractDovraLiveFeatClient {
public:
    class Allocator final : public SocketAllocator {
    public:
        // Tells the hosts apart by the address of their record, so first and both sockets must be
        // set before the first poll. Any record other than first gets the second socket.
        BhSocketInterface& socketForHost(BhIPHost::Host& record) override {
            return &record == first ? *sockets[0] : *sockets[1];
        }
        // Nothing to free: the sockets are local variables of fuzzLiveFeat.
        void releaseSocket(BhSocketInterface&) override {}

        BhIPHost::Host* first = nullptr;
        MemorySocket* sockets[2] = {nullptr, nullptr};
    };

    SocketAllocator& socketAllocator() override { return allocator; }

    Allocator allocator;
};

class IgnoredEvents final : public BhAbstractDovraLiveFeatClient::LiveFeatEventHandlerInterface {
public:
    void rectangularMasks(int, const BhDovraProtocol::RectangularMaskLists&) override {}
    void onlineStates(int, const BhDovraProtocol::OnlineStates&) override {}
    void globCounts(int, const BhDovraProtocol::GlobCounts&) override {}
    void thresholdChanged(int, int, int) override {}
    void settingChanged(int, int, const BtStr&, double) override {}
    void frameComplete(const BtNullable<BtTimecode>&) override {}
    void unrecognisedMessage(const BtStr&) override {}
};

// Config: byte 1 the camera counts of two hosts (1..4 and 0..3) and the read size (1..16 bytes,
// or unlimited); byte 2 bit 0 images on, bit 1 the end of a stream readable, the rest the share
// of the input that the first host gets.
void fuzzLiveFeat(const uint8_t* config, const uint8_t* data, size_t size) {
    const size_t chunkSetting = (config[0] / 16) % 17;
    // One more than the whole input, so it never limits a read, and is not zero even for an empty
    // stream.
    const size_t chunk = chunkSetting == 0 ? size + 1 : chunkSetting;
    // config[1] / 4 runs from 0 to 63, so the first host gets anything from nothing to the whole
    // input. With 630 bytes and a share of 32 it gets 630 * 32 / 63 = 320 and the second host 310.
    // Multiplying first keeps the fraction from being cut to zero.
    const size_t split = size * (config[1] / 4) / 63;
    MemorySocket first(data, split, chunk, (config[1] & 2) != 0);
    MemorySocket second(data + split, size - split, chunk, (config[1] & 2) != 0);
    // Declared after the sockets and so destroyed before them, which keeps the allocator's
    // pointers valid for the client's whole life.
    FuzzLiveFeatClient client;
    client.hosts.setHosts("first,second", 4000);
    client.hosts.hosts[0].numCameras = 1 + config[0] % 4;
    client.hosts.hosts[1].numCameras = (config[0] / 4) % 4;
    // Taken after setHosts, since the address must be that of the record the client will pass to
    // socketForHost.
    client.allocator.first = &client.hosts.hosts[0];
    client.allocator.sockets[0] = &first;
    client.allocator.sockets[1] = &second;
    client.sendImages = config[1] & 1;
    IgnoredEvents events;
    BtExceptionHandler status;
    for (int poll = 0; poll < kMaxPolls && client.poll(events, status, nullptr); ++poll) {
    }
    // Whatever happened, the kept data is consistent.
    if (client.segmentCount < 0 || client.segmentCount > BhAbstractDovraLiveFeatClient::kMaxSegments ||
        client.segments[client.segmentCount].column != BhAbstractDovraLiveFeatClient::kSegmentEndColumn ||
        (client.currentImage == nullptr && (client.imageWidth != 0 || client.imageHeight != 0)))
        __builtin_trap();
}

} // namespace

// Byte 0 picks the client (even: realtime, odd: live feature); two configuration bytes follow, then
// the host's stream.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The lower limit makes data[1] and data[2] readable and keeps size - kConfigBytes from
    // wrapping. Exactly three bytes are allowed and give an empty stream.
    if (size < kConfigBytes || size > kMaxInputBytes)
        return 0;
    // config[0] and config[1] are what the comments on the two functions call byte 1 and byte 2.
    const uint8_t config[2] = {data[1], data[2]};
    if ((data[0] & 1) == 0)
        fuzzRealtime(config, data + kConfigBytes, size - kConfigBytes);
    else
        fuzzLiveFeat(config, data + kConfigBytes, size - kConfigBytes);
    return 0;
}
