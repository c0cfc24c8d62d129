// StreamDecodersFuzz: the decoders of host bytes in memory (frame prefix items, timecodes, glob lists, byte-command replies, length-prefixed texts, live-feature frame heads), fed every prefix of the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>

#include "hostclient/BhAbstractDovraRealtimeClient.h"
#include "hostclient/BhDovraByteReplies.h"
#include "hostclient/BhDovraFramePrefix.h"
#include "hostclient/BhDovraLiveFeatFrame.h"
#include "hostclient/BhDovraTimecode.h"

namespace {

using BhDovraProtocol::Decoded;

constexpr size_t kMaxInputBytes = 1 << 16;
constexpr int kDecoders = 9;
constexpr int kMaxCameras = 1024;

void check(bool condition) {
    if (!condition)
        std::abort();
}

/// Decodes one item of the chosen kind from [begin, end).
class Decoders {
public:
    Decoded decode(int which, const unsigned char* begin, const unsigned char* end) {
        switch (which) {
        case 0:
            return BhDovraProtocol::decodePrefixItem(begin, end, item);
        case 1:
            return BhDovraProtocol::decodeTimecode(begin, end, timecode, debug);
        case 2:
            return BhAbstractDovraRealtimeClient::decodeGlobList(begin, end, *globs);
        case 3:
            return BhDovraProtocol::decodeCameraCountReply(begin, end, count, flags);
        case 4:
            return BhDovraProtocol::decodeThresholdsReply(begin, end, kMaxCameras, count, values);
        case 5:
            return BhDovraProtocol::decodeAspectReply(begin, end, first, second);
        case 6:
            return BhDovraProtocol::decodeLengthPrefixedText(begin, end, textLength, text);
        case 7:
            frame = BhDovraProtocol::LiveFeatFrame();
            return BhDovraProtocol::decodeLiveFeatFrame(begin, end, frame);
        default:
            frame = BhDovraProtocol::LiveFeatFrame();
            return BhDovraProtocol::decodeLiveFeatFrame(begin, end, frame, &kSmallImage);
        }
    }

    /// What the item holds beyond its bytes is sound.
    void checkItem(int which, const unsigned char* begin, size_t length) const {
        if (which == 0 && item.kind == BhDovraProtocol::PrefixItem::kMessage)
            check(item.text >= begin && item.text + item.textLength <= begin + length);
        if (which == 2)
            check(globs->count >= 0 && globs->count <= BhAbstractDovraRealtimeClient::kMaxGlobsPerCamera);
        if (which == 4)
            check(values.size == count && count <= kMaxCameras);
        if (which == 5)
            check(first >= 0 && first < 256 && second >= 0 && second < 256);
        if (which == 6)
            check(textLength >= 0 && text == begin + 4 && text + textLength == begin + length);
        if (which >= 7 && frame.kind == BhDovraProtocol::LiveFeatFrame::kSegmentList)
            check(frame.segmentBytes == begin + 2 &&
                  frame.segmentBytes + BhDovraProtocol::kSegmentBytes * frame.segmentCount == begin + length);
        if (which >= 7 && frame.kind == BhDovraProtocol::LiveFeatFrame::kHeader)
            check(length >= 4 && length <= 258 && frame.imageWidth <= BhDovraProtocol::kMaxImageWidth &&
                  (frame.imageWidth == 0 || frame.imageHeight <= BhDovraProtocol::kMaxImageHeight));
        if (which == 8 && frame.kind == BhDovraProtocol::LiveFeatFrame::kSegmentList)
            check(frame.segmentCount <= kSmallImage.height * ((kSmallImage.width + 1) / 2));
    }

private:
    BhDovraProtocol::PrefixItem item;
    BtNullable<BtTimecode> timecode;
    std::ostringstream debug;
    std::unique_ptr<BhAbstractDovraRealtimeClient::GlobList> globs{new BhAbstractDovraRealtimeClient::GlobList()};
    int count = 0;
    int flags = 0;
    BtDArray<int> values;
    float first = 0;
    float second = 0;
    int textLength = 0;
    const unsigned char* text = nullptr;
    BhDovraProtocol::LiveFeatFrame frame;
    static constexpr BhDovraProtocol::SegmentBounds kSmallImage = {64, 48};
};

}  // namespace

// The first byte picks the decoder. The rest is decoded item after item as a stream reader does:
// fed more and more of the bytes until the item is whole, then taken off the front.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > kMaxInputBytes)
        return 0;
    const int which = data[0] % kDecoders;
    const unsigned char* at = data + 1;
    const unsigned char* end = data + size;
    Decoders decoders;
    while (at < end) {
        size_t given = 0;
        Decoded decoded = decoders.decode(which, at, at);
        // The length a decoder asks for only grows, and is always more than it was given.
        while (decoded.outcome == Decoded::kNeedsMore) {
            check(decoded.length > given);
            if (decoded.length > static_cast<size_t>(end - at))
                return 0;
            given = decoded.length;
            const Decoded next = decoders.decode(which, at, at + given);
            check(next.outcome != Decoded::kNeedsMore || next.length > decoded.length);
            decoded = next;
        }
        if (decoded.outcome == Decoded::kRefused) {
            if (decoded.length == 0)
                return 0;
            check(decoded.length >= given);
            if (decoded.length > static_cast<size_t>(end - at))
                return 0;
            at += decoded.length;
            continue;
        }
        check(decoded.length > 0 && decoded.length <= given);
        decoders.checkItem(which, at, decoded.length);
        // More bytes behind the item change nothing about it.
        const Decoded again = decoders.decode(which, at, end);
        check(again.outcome == Decoded::kComplete && again.length == decoded.length);
        at += decoded.length;
    }
    return 0;
}
