// BhDovraByteReplies: the replies to the byte commands decoded from bytes: camera count, thresholds, aspect and length-prefixed texts.
#include "hostclient/BhDovraByteReplies.h"

#include "hostclient/BhDovraBytes.h"
#include "hostclient/BhDovraJSonReceiver.h"

namespace BhDovraProtocol {

namespace {

// Decodes replies from the bytes received so far and does no reading itself. Each decoder checks
// that a field's bytes are there before it touches them, then answers complete, needs more or, for
// a bad count or length, refused. The size given with needs more is the total counted from begin,
// not the missing rest. No state is kept between calls, so a caller repeats the call from the same
// start with a longer range.
constexpr size_t kUShortBytes = 2;

// High byte first: the bytes 1 and 2 give 1 * 256 + 2 = 258.
int ushortAt(const unsigned char* p) { return p[0] << 8 | p[1]; }

// The end must not lie before begin, or the cast would turn the negative distance into a huge
// size.
size_t given(const unsigned char* begin, const unsigned char* end) { return static_cast<size_t>(end - begin); }

}  // namespace

Decoded decodeCameraCountReply(const unsigned char* begin, const unsigned char* end, int& count, int& flags) {
    if (given(begin, end) < kUShortBytes)
        return Decoded::needsMore(kUShortBytes);
    count = ushortAt(begin);
    if (given(begin, end) < kCameraCountReplyBytes)
        return Decoded::needsMore(kCameraCountReplyBytes);
    flags = ushortAt(begin + kUShortBytes);
    return Decoded::complete(kCameraCountReplyBytes);
}

Decoded decodeThresholdsReply(const unsigned char* begin, const unsigned char* end, int maxCameras, int& count,
                              BtDArray<int>& values) {
    if (given(begin, end) < kUShortBytes)
        return Decoded::needsMore(kUShortBytes);
    count = ushortAt(begin);
    // The count itself takes one slot, so 3 cameras make 2 * (1 + 3) = 8 bytes.
    const size_t total = kUShortBytes * (1 + static_cast<size_t>(count));
    // Tested before the thresholds are waited for, so a count that is too large is refused as soon
    // as its two bytes are in.
    if (count > maxCameras)
        return Decoded::refused(total);
    if (given(begin, end) < total)
        return Decoded::needsMore(total);
    values.setSize(count);
    for (int i = 0; i < count; ++i)
        values[i] = ushortAt(begin + kUShortBytes * (1 + static_cast<size_t>(i)));
    return Decoded::complete(total);
}

Decoded decodeAspectReply(const unsigned char* begin, const unsigned char* end, float& first, float& second) {
    if (given(begin, end) < 2 * kUShortBytes)
        return Decoded::needsMore(2 * kUShortBytes);
    first = static_cast<float>(ushortAt(begin) / static_cast<double>(kAspectUnits));
    second = static_cast<float>(ushortAt(begin + kUShortBytes) / static_cast<double>(kAspectUnits));
    return Decoded::complete(2 * kUShortBytes);
}

Decoded decodeLengthPrefixedText(const unsigned char* begin, const unsigned char* end, int& length,
                                 const unsigned char*& text) {
    if (given(begin, end) < kLengthBytes)
        return Decoded::needsMore(kLengthBytes);
    // getInt32 advances the pointer it is given, so a copy keeps begin at the front of the reply.
    const unsigned char* p = begin;
    length = getInt32(p);
    // The sign is tested before the cast below, where a negative length would become a huge size.
    if (length < 0 || length > kMaxMessageBytes)
        return Decoded::refused(0);
    const size_t total = kLengthBytes + static_cast<size_t>(length);
    if (given(begin, end) < total)
        return Decoded::needsMore(total);
    // Nothing is copied or terminated: text is valid only as long as the caller's buffer, and
    // length must go with it.
    text = begin + kLengthBytes;
    return Decoded::complete(total);
}

}  // namespace BhDovraProtocol
