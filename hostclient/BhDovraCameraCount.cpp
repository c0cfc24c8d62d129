// BhDovraCameraCount: the host's reply to the camera-count byte command: count and capability flags.
#include "hostclient/BhDovraCameraCount.h"

#include <chrono>
#include <thread>

#include "hostclient/BhDovraByteReplies.h"

namespace BhDovraProtocol {

namespace {

// The pause between two looks at the socket while waiting for the flags.
constexpr std::chrono::milliseconds kFlagsPollInterval(2);

// Reads into bytes until all kCameraCountReplyBytes are there, the stream fails or the wait runs
// out; the count of bytes then held.
int awaitFlags(BhSocketInterface& socket, unsigned char* bytes, int got) {
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(kCameraCountFlagsWaitSeconds));
    while (got < kCameraCountReplyBytes && std::chrono::steady_clock::now() < deadline) {
        if (!socket.readableNow()) {
            std::this_thread::sleep_for(kFlagsPollInterval);
            continue;
        }
        const int count = socket.read(bytes + got, static_cast<size_t>(kCameraCountReplyBytes - got));
        if (count < 0)
            break;
        got += count;
    }
    return got;
}

}  // namespace

bool readCameraCountReply(BhSocketInterface& socket, int& count, int& flags) {
    unsigned char bytes[kCameraCountReplyBytes];
    int got = socket.read(bytes, kCameraCountReplyBytes);
    int decodedCount = 0;
    int decodedFlags = 0;
    Decoded decoded = decodeCameraCountReply(bytes, bytes + (got > 0 ? got : 0), decodedCount, decodedFlags);
    if (got < 2)
        return false;
    count = decodedCount;
    if (decoded.outcome == Decoded::kNeedsMore) {
        got = awaitFlags(socket, bytes, got);
        decoded = decodeCameraCountReply(bytes, bytes + got, decodedCount, decodedFlags);
    }
    if (decoded.outcome == Decoded::kComplete)
        flags = decodedFlags;
    return true;
}

}  // namespace BhDovraProtocol
