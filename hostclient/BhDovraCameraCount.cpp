// BhDovraCameraCount: the host's reply to the camera-count byte command: count and capability flags.
#include "hostclient/BhDovraCameraCount.h"

#include "hostclient/BhArrivalDeadline.h"
#include "hostclient/BhDovraByteReplies.h"
#include "hostclient/BhDovraSocketIO.h"

namespace BhDovraProtocol {

namespace {

// The count's bytes, which the flags follow.
constexpr int kCountBytes = 2;

}  // namespace

bool readCameraCountReply(BhSocketInterface& socket, int& count, int& flags, float seconds) {
    unsigned char bytes[kCameraCountReplyBytes];
    // The first read takes what the readable socket holds at once; the reply's time runs from there.
    BhArrivalDeadline reply(seconds);
    int got = readSocketAtLeast(socket, bytes, kCountBytes, kCameraCountReplyBytes, &reply);
    int decodedCount = 0;
    int decodedFlags = 0;
    if (got < kCountBytes)
        return false;
    Decoded decoded = decodeCameraCountReply(bytes, bytes + got, decodedCount, decodedFlags);
    count = decodedCount;
    if (decoded.outcome == Decoded::kNeedsMore && got == kCountBytes) {
        // A host that sends no flags says nothing more, so the flags get only a short wait to begin.
        BhArrivalDeadline lag(reply.nextWait(static_cast<float>(kCameraCountFlagsWaitSeconds)));
        lag.start();
        const int more = readSocketAtLeast(socket, bytes + got, 1, kCameraCountReplyBytes - got, &lag);
        got += more > 0 ? more : 0;
    }
    if (got > kCountBytes && got < kCameraCountReplyBytes) {
        const int more = readSocketAtLeast(socket, bytes + got, kCameraCountReplyBytes - got,
                                           kCameraCountReplyBytes - got, &reply);
        got += more > 0 ? more : 0;
    }
    decoded = decodeCameraCountReply(bytes, bytes + got, decodedCount, decodedFlags);
    if (decoded.outcome == Decoded::kComplete)
        flags = decodedFlags;
    return true;
}

}  // namespace BhDovraProtocol
