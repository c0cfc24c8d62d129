// The realtime and live-feature clients over loopback against a minimal reader of the same bytes, with heap allocations counted.
#include "bench/AllocationCounter.h"
#include "hostclient/BhAbstractDovraRealtimeClient.h"
#include "hostclient/BhDovraLiveFeatClient.h"
#include "hostclient/BhDovraRealtimeClient.h"
#include "toolkit/BtSocketWait.h"
#include "toolkit/BtSystemClock.h"

#include <benchmark/benchmark.h>

#include "bench/BenchRounds.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <ostream>
#include <streambuf>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

typedef BhAbstractDovraRealtimeClient::GlobList GlobList;

// Two 4-byte coordinates and a 2-byte number; the raw reader steps by this.
constexpr int kGlobRecordBytes = 10;
constexpr int kWarmUpFrames = 12;
constexpr int kLiveFeatWarmUpFrames = 2;
constexpr int kImageWidth = 1280;
constexpr int kImageHeight = 1024;
constexpr int kSegments = 10000;
// Segments lie within the image: their columns leave room for the longest.
constexpr int kLongestSegment = 40;

// High byte first: 2000 is 0x07D0 and goes out as 07 D0. Bits above the low 16 are dropped.
void put16(std::string& bytes, int v) {
    bytes += static_cast<char>((v >> 8) & 0xFF);
    bytes += static_cast<char>(v & 0xFF);
}

void put32(std::string& bytes, uint32_t v) {
    put16(bytes, static_cast<int>(v >> 16));
    put16(bytes, static_cast<int>(v & 0xFFFF));
}

// One realtime frame of a host without in-stream messages that is not the timecode host, and the
// glob lists a reader must make of it.
struct RealtimeFrame {
    std::string bytes;
    std::vector<GlobList> lists;
};

// A frame is, per camera, a 2-byte count and then 10 bytes per glob, so 64 cameras of 2000 globs
// make 64 * 20002 = 1280128 bytes. It carries no camera count, which the reader has to know. Only
// the lists are resized, so globs must fit in the points a GlobList already has.
RealtimeFrame realtimeFrame(int cameras, int globs) {
    RealtimeFrame frame;
    frame.lists.resize(static_cast<size_t>(cameras));
    uint32_t seed = 7;
    for (int c = 0; c < cameras; ++c) {
        put16(frame.bytes, globs);
        GlobList& list = frame.lists[static_cast<size_t>(c)];
        list.count = globs;
        for (int g = 0; g < globs; ++g) {
            // The fixed start value gives both benchmarks identical bytes. Unsigned arithmetic
            // wraps: the first step from 7 gives 3429651764, hence x = 197.64 and y = 277.64.
            seed = seed * 1103515245u + 12345u;
            float x = static_cast<float>(seed % 51200) / 100.0f, y = static_cast<float>(seed % 44000) / 100.0f;
            list.points[g] = GlobList::Point{x, y};
            uint32_t bits;
            // Copying the bits keeps the float exact on the wire, so the lists can later be
            // compared bit for bit.
            std::memcpy(&bits, &x, 4);
            put32(frame.bytes, bits);
            std::memcpy(&bits, &y, 4);
            put32(frame.bytes, bits);
            put16(frame.bytes, g);
        }
    }
    return frame;
}

// Whether the lists read hold exactly the globs that were sent.
template <class Lists>
bool sameGlobs(const Lists& lists, const std::vector<GlobList>& sent) {
    for (size_t c = 0; c < sent.size(); ++c) {
        const GlobList& got = lists[static_cast<int>(c)];
        // The count is compared first, so that memcmp never runs past the globs that were sent.
        if (got.count != sent[c].count ||
            std::memcmp(got.points, sent[c].points, sizeof(GlobList::Point) * static_cast<size_t>(got.count)) != 0)
            return false;
    }
    return true;
}

// One live-feature frame: a header with timecode and image, the image, then a segment list.
std::string liveFeatFrame() {
    std::string bytes;
    put16(bytes, 0xFFFF);
    // Ten bytes follow before the image: the six of the next string, then two each for width and
    // height. With the three bytes up to here the header is 13 bytes, as the raw reader expects.
    bytes += static_cast<char>(10);
    bytes += std::string("t\x01\x02\x03\x04i", 6);
    put16(bytes, kImageWidth);
    put16(bytes, kImageHeight);
    for (int i = 0; i < kImageWidth * kImageHeight; ++i)
        bytes += static_cast<char>(i * 7);
    put16(bytes, kSegments);
    for (int i = 0; i < kSegments; ++i) {
        put16(bytes, i % kImageHeight);
        // Columns run from 0 to 1239 and lengths from 1 to 40, so a segment ends at 1279 at the
        // latest, within the 1280 columns.
        put16(bytes, (i * 13) % (kImageWidth - kLongestSegment));
        put16(bytes, 1 + i % kLongestSegment);
    }
    return bytes;
}

bool sendAll(int fd, const char* data, size_t n) {
    while (n > 0) {
        // Without MSG_NOSIGNAL, writing to a reader that has closed would raise SIGPIPE and end
        // the whole process. With it send fails, and that false result is what ends the streaming
        // loops.
        const ssize_t sent = send(fd, data, n, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        data += sent;
        n -= static_cast<size_t>(sent);
    }
    return true;
}

bool receiveAll(int fd, void* buffer, size_t n) {
    char* bytes = static_cast<char*>(buffer);
    while (n > 0) {
        // MSG_WAITALL may still return early, for instance on a signal, so the loop asks for the
        // rest. A result of 0 means the peer has closed; the buffer may then be partly filled.
        const ssize_t got = recv(fd, bytes, n, MSG_WAITALL);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        bytes += got;
        n -= static_cast<size_t>(got);
    }
    return true;
}

// A host on 127.0.0.1 whose thread accepts one connection and runs script on it.
class Writer {
public:
    template <class Script>
    explicit Writer(Script script) {
        // The socket listens before the constructor returns, so a reader can connect at once, even
        // if the thread has not reached accept yet. The port is left at 0 for the kernel to
        // choose, and getsockname then reads the chosen one back.
        listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener, 1);
        socklen_t size = sizeof address;
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
        port = ntohs(address.sin_port);
        // The script is copied into the thread, but the frame it refers to is not: callers declare
        // the frame before the Writer so that it outlives the thread.
        thread = std::thread([this, script] {
            const int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                return;
            const int on = 1;
            // Sends small pieces, such as the one-byte handshake reply, without waiting to gather
            // more data.
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            script(fd);
            close(fd);
        });
    }
    ~Writer() {
        // The shutdown releases a thread still waiting in accept. One already running its script
        // ends only when its connection does, so readers must disconnect before this join. The
        // listener is closed last because the thread uses it until then.
        shutdown(listener, SHUT_RDWR);
        thread.join();
        close(listener);
    }

    // A connected descriptor for a reader that speaks no handshake.
    int connectPlain() const {
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        return fd;
    }

    int listener = -1;
    int port = 0;
    std::thread thread;
};

// Streams the frame until the reader goes away, after the realtime handshake when asked.
void streamFrames(int fd, const std::string* frame, bool handshake) {
    if (handshake) {
        char start[3];
        char goAhead;
        if (!receiveAll(fd, start, 3) || !sendAll(fd, "r", 1) || !receiveAll(fd, &goAhead, 1))
            return;
    }
    while (sendAll(fd, frame->data(), frame->size())) {
    }
}

class NullBuffer final : public std::streambuf {
protected:
    // With no buffer set, every character arrives here. Returning it reports success, so the
    // stream stays usable while the text is dropped.
    int overflow(int c) override { return c; }
};

// The realtime client exactly as scan mode runs it, its debug lines dropped.
class QuietRealtimeClient final : public BhAbstractDovraRealtimeClient {
public:
    QuietRealtimeClient() : debug(&nothing) {}
    RealtimeClientIPHostInterface& hostInterface() override { return wrapper; }
    BtClockInterface& clock() override { return systemClock; }
    std::ostream& debugStream() override { return debug; }

    // Order matters here: wrapper takes the address of ipHost and debug that of nothing, so each
    // of those must be declared first.
    BhIPHost ipHost;
    BhDovraRealtimeClient::IPHostWrapper wrapper{&ipHost};
    BtSystemClock systemClock;
    NullBuffer nothing;
    std::ostream debug;
};

class NoMessages final : public BhIPHost::RealtimeMessageHandlerInterface {
public:
    void rectangularMasks(int, const BhDovraProtocol::RectangularMaskLists&) override {}
    void onlineStates(int, const BhDovraProtocol::OnlineStates&) override {}
    void settingChanged(int, int, const BtStr&, double) override {}
    void thresholdChanged(int, int, int) override {}
};

// One iteration counts as one frame. The allocation total is divided by the iterations, so 500
// allocations over 1000 frames show as 0.5.
void reportFrames(benchmark::State& state, long allocations, int64_t frameBytes) {
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * frameBytes);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void BM_RealtimeClient(benchmark::State& state) {
    const int cameras = static_cast<int>(state.range(0));
    const int globs = static_cast<int>(state.range(1));
    const RealtimeFrame sent = realtimeFrame(cameras, globs);
    const std::string& frame = sent.bytes;
    Writer writer([&frame](int fd) { streamFrames(fd, &frame, true); });
    QuietRealtimeClient client;
    client.ipHost.setHosts(BtStr(("127.0.0.1:" + std::to_string(writer.port)).c_str()), 4000);
    // The frame does not say how many cameras it holds, so the host must be given the number used
    // to build it.
    client.ipHost.hosts[0].numCameras = cameras;
    BtExceptionHandler status;
    if (!client.start(status)) {
        state.SkipWithError("realtime start failed");
        return;
    }
    BtDArray<GlobList> lists;
    lists.resize(cameras);
    BtNullable<BtTimecode> timecode;
    NoMessages messages;
    // Allocations made while the first frames are read stay out of the count, which starts at zero
    // after them.
    for (int i = 0; i < kWarmUpFrames; ++i)
        client.readFrame(lists, timecode, messages, status, false);
    tAllocations = 0;
    tCounting = true;
    for (auto _ : state) {
        client.readFrame(lists, timecode, messages, status, false);
        // Reads the last glob of the last camera, so both arguments must be at least 1.
        benchmark::DoNotOptimize(lists[cameras - 1].points[globs - 1].x);
    }
    // Counting stops before the checks and messages below, which may allocate. Every frame has the
    // same bytes, so comparing the last one read is enough.
    tCounting = false;
    if (status.hasMessages())
        state.SkipWithError(status.top()->text().cStr());
    else if (!sameGlobs(lists, sent.lists))
        state.SkipWithError("the client's globs differ from the ones sent");
    // Comes before the writer's destructor, whose join waits until the streaming loop sees the
    // reader gone.
    client.stop();
    reportFrames(state, tAllocations, static_cast<int64_t>(frame.size()));
}

// Copies because p need not be aligned: records are 10 bytes long and follow a 2-byte count. The
// swap assumes a little-endian machine, where bytes 12 34 56 78 load as 0x78563412 and become
// 0x12345678.
uint32_t load32(const unsigned char* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return __builtin_bswap32(v);
}

void BM_MinimalRealtimeReader(benchmark::State& state) {
    const int cameras = static_cast<int>(state.range(0));
    const int globs = static_cast<int>(state.range(1));
    const RealtimeFrame sent = realtimeFrame(cameras, globs);
    const std::string& frame = sent.bytes;
    Writer writer([&frame](int fd) { streamFrames(fd, &frame, false); });
    const int fd = writer.connectPlain();
    std::vector<unsigned char> bytes(frame.size());
    std::vector<GlobList> lists(static_cast<size_t>(cameras));
    // Takes a whole frame in one read, its size being known in advance, then decodes it in place.
    // The 2-byte number closing each record is stepped over, not stored.
    const auto readOne = [&]() {
        if (!receiveAll(fd, bytes.data(), bytes.size()))
            return false;
        const unsigned char* p = bytes.data();
        for (int c = 0; c < cameras; ++c) {
            const int n = (p[0] << 8) | p[1];
            p += 2;
            GlobList& list = lists[static_cast<size_t>(c)];
            for (int g = 0; g < n; ++g, p += kGlobRecordBytes) {
                const uint32_t x = load32(p), y = load32(p + 4);
                std::memcpy(&list.points[g].x, &x, 4);
                std::memcpy(&list.points[g].y, &y, 4);
            }
            list.count = n;
        }
        return true;
    };
    for (int i = 0; i < kWarmUpFrames; ++i)
        readOne();
    tAllocations = 0;
    tCounting = true;
    for (auto _ : state) {
        if (!readOne()) {
            state.SkipWithError("minimal reader lost the stream");
            // SkipWithError does not leave a range-based loop by itself.
            break;
        }
        benchmark::DoNotOptimize(lists[static_cast<size_t>(cameras) - 1].points[globs - 1].x);
    }
    tCounting = false;
    if (!sameGlobs(lists, sent.lists))
        state.SkipWithError("the reader's globs differ from the ones sent");
    // Nothing else closes this descriptor; left open, the writer would stay blocked in send and
    // its join would not return.
    close(fd);
    reportFrames(state, tAllocations, static_cast<int64_t>(frame.size()));
}

// Sends a live-feature frame, waits for the client's acknowledgement of its image, and so on.
void streamLiveFeat(int fd, const std::string* frame, bool start) {
    if (start) {
        char bytes[3];
        if (!receiveAll(fd, bytes, 3))
            return;
    }
    char ack[2];
    while (sendAll(fd, frame->data(), frame->size()) && receiveAll(fd, ack, 2)) {
    }
}

class NoEvents final : public BhAbstractDovraLiveFeatClient::LiveFeatEventHandlerInterface {
public:
    void rectangularMasks(int, const BhDovraProtocol::RectangularMaskLists&) override {}
    void onlineStates(int, const BhDovraProtocol::OnlineStates&) override {}
    void globCounts(int, const BhDovraProtocol::GlobCounts&) override {}
    void thresholdChanged(int, int, int) override {}
    void settingChanged(int, int, const BtStr&, double) override {}
    void frameComplete(const BtNullable<BtTimecode>&) override { ++frames; }
    void unrecognisedMessage(const BtStr&) override {}
    long frames = 0;
};

void BM_LiveFeatPoll(benchmark::State& state) {
    const std::string frame = liveFeatFrame();
    Writer writer([&frame](int fd) { streamLiveFeat(fd, &frame, true); });
    BhDovraLiveFeatClient client;
    client.hosts.setHosts(BtStr(("127.0.0.1:" + std::to_string(writer.port)).c_str()), 4000);
    client.hosts.hosts[0].numCameras = 1;
    BtExceptionHandler status;
    if (!client.start(status)) {
        state.SkipWithError("live-feature start failed");
        return;
    }
    client.setSendImages(1);
    NoEvents events;
    // Taken only once start has succeeded.
    const int fd = client.hosts.hosts[0].fd;
    for (int i = 0; i < kLiveFeatWarmUpFrames; ++i) {
        BtSocketWaitReadableFor(fd, 5, 0);
        client.poll(events, status, nullptr);
    }
    tAllocations = 0;
    tCounting = true;
    for (auto _ : state) {
        // Waits for data before polling. Since reportFrames counts each iteration as a frame, a
        // poll has to take in a whole one for the rates to hold.
        BtSocketWaitReadableFor(fd, 5, 0);
        if (!client.poll(events, status, nullptr)) {
            state.SkipWithError("poll failed");
            break;
        }
        benchmark::DoNotOptimize(client.currentImage.get());
    }
    tCounting = false;
    // Checks only the segment count and image width left by the last frame, not the contents.
    if (client.segmentCount != kSegments || client.imageWidth != kImageWidth)
        state.SkipWithError("frame not delivered");
    client.stop();
    reportFrames(state, tAllocations, static_cast<int64_t>(frame.size()));
}

void BM_MinimalLiveFeatReader(benchmark::State& state) {
    const std::string frame = liveFeatFrame();
    Writer writer([&frame](int fd) { streamLiveFeat(fd, &frame, false); });
    const int fd = writer.connectPlain();
    const size_t headerBytes = 13;
    const size_t imageBytes = static_cast<size_t>(kImageWidth) * kImageHeight;
    // The list is a 2-byte count and 6 bytes per segment, 60002 bytes in all.
    std::vector<unsigned char> header(headerBytes), image(imageBytes), list(2 + 6 * kSegments);
    std::vector<BhDovraProtocol::Segment> segments(kSegments);
    const auto readOne = [&]() {
        if (!receiveAll(fd, header.data(), headerBytes) || !receiveAll(fd, image.data(), imageBytes) ||
            !receiveAll(fd, list.data(), list.size()))
            return false;
        // Skips the count, which is fixed here. Segment 1000, for example, has row bytes 03 E8, so
        // 3 * 256 + 232 = 1000, with column 600 and length 1.
        const unsigned char* p = list.data() + 2;
        for (int i = 0; i < kSegments; ++i, p += 6) {
            segments[static_cast<size_t>(i)].row = static_cast<uint16_t>((p[0] << 8) | p[1]);
            segments[static_cast<size_t>(i)].column = static_cast<uint16_t>((p[2] << 8) | p[3]);
            segments[static_cast<size_t>(i)].length = static_cast<uint16_t>((p[4] << 8) | p[5]);
        }
        // The two bytes streamLiveFeat waits for; without them no second frame would come.
        return sendAll(fd, "i\x02", 2);
    };
    for (int i = 0; i < kLiveFeatWarmUpFrames; ++i)
        readOne();
    tAllocations = 0;
    tCounting = true;
    for (auto _ : state) {
        if (!readOne()) {
            state.SkipWithError("minimal reader lost the stream");
            break;
        }
        benchmark::DoNotOptimize(segments.back().length);
    }
    tCounting = false;
    close(fd);
    reportFrames(state, tAllocations, static_cast<int64_t>(frame.size()));
}

} // namespace

int main(int argc, char** argv) {
    std::vector<BenchRounds::Comparison> comparisons;
    // Many globs on fewer cameras against few globs on more: 1280128 bytes a frame and 200200.
    for (const std::pair<int, int>& size : {std::make_pair(64, 2000), std::make_pair(100, 200)}) {
        comparisons.emplace_back("Realtime/" + std::to_string(size.first) + "x" + std::to_string(size.second),
                                 BenchRounds::kRateRatio);
        comparisons.back()
            .add("client", BM_RealtimeClient)
            .add("rawReader", BM_MinimalRealtimeReader)
            .configure([size](benchmark::internal::Benchmark* run) {
                // The arguments become range(0), the cameras, and range(1), the globs. Real time
                // is used because the reader spends part of each frame blocked on the socket,
                // which its processor time would leave out. The size is captured by value, so the
                // lambda does not depend on the loop's element.
                run->Args({size.first, size.second})->UseRealTime();
            });
    }
    comparisons.emplace_back("LiveFeat", BenchRounds::kRateRatio);
    comparisons.back()
        .add("client", BM_LiveFeatPoll)
        .add("rawReader", BM_MinimalLiveFeatReader)
        .configure([](benchmark::internal::Benchmark* run) { run->UseRealTime(); });
    return BenchRounds::runComparisons(comparisons, argc, argv);
}
