// BhDovraLiveFeatFrame: one frame of the live-feature stream: a segment list, or a header with timecode, image and message.
#include "hostclient/BhDovraLiveFeatFrame.h"

#include "hostclient/BhDovraByteReplies.h"
#include "hostclient/BhDovraBytes.h"
#include "hostclient/BhDovraJSonReceiver.h"
#include "hostclient/BhDovraLiveFeatMessageParser.h"
#include "hostclient/BhDovraSocketIO.h"

namespace BhDovraProtocol {

namespace {

// The mark, the length byte.
constexpr size_t kHeaderLeadBytes = 3;

// The segment whose raw bytes begin at p.
Segment segmentAt(const unsigned char* p) {
    // getUShort moves p on by what it reads, so the order of these three statements is the order
    // on the wire: row, column, length.
    Segment segment;
    segment.row = static_cast<uint16_t>(getUShort(p));
    segment.column = static_cast<uint16_t>(getUShort(p));
    segment.length = static_cast<uint16_t>(getUShort(p));
    return segment;
}

// Whether a list of n segments can belong to an image of bounds' size; true without bounds.
bool fitsImage(int n, const SegmentBounds* bounds) {
    // A 5 x 2 image holds at most (5 + 1) / 2 = 3 runs per row, so a count of 6 passes and 7 does
    // not.
    if (bounds == nullptr || bounds->width <= 0 || bounds->height <= 0)
        return true;
    // Runs of one row are parted by at least one pixel; the sides are at most 65535 each.
    return static_cast<int64_t>(n) <= static_cast<int64_t>(bounds->height) * ((bounds->width + 1) / 2);
}

bool insideImage(const Segment& segment, const SegmentBounds* bounds) {
    if (bounds == nullptr || bounds->width <= 0 || bounds->height <= 0)
        return true;
    // The run may end exactly at the right edge: with width 640, column 630 and length 10 pass,
    // while length 11 fails.
    return segment.row < bounds->height && segment.column + segment.length <= bounds->width;
}

Decoded refuse(LiveFeatFrame& frame, int refusal, size_t length) {
    // Decoded only tells that the head was refused; the reason travels in frame, where
    // readLiveFeatFrame picks its error text from it.
    frame.refusal = refusal;
    return Decoded::refused(length);
}

// The parts of the header bytes [header, header + length).
Decoded decodeHeaderParts(const unsigned char* header, int length, LiveFeatFrame& frame) {
    // Offset of the image part within the header, or -1 without one. It lets an image that opens
    // the header and one that follows a timecode share the size decoding below.
    int imageAt = -1;
    if (header[0] == kHeaderTimecodeTag) {
        if (length < kHeaderPartBytes)
            return refuse(frame, LiveFeatFrame::kCorruptHeader, 0);
        frame.timecode = BtTimecode{header[1], header[2], header[3], header[4], 0};
        if (length > kHeaderPartBytes) {
            if (header[kHeaderPartBytes] == kHeaderImageTag) {
                // The image part starts at kHeaderPartBytes here, so both parts need twice that
                // length. The timecode already stored in frame does no harm on refusal, because
                // readLiveFeatFrame passes it on only after a complete decode.
                if (length < 2 * kHeaderPartBytes)
                    return refuse(frame, LiveFeatFrame::kCorruptHeader, 0);
                imageAt = kHeaderPartBytes;
            } else {
                // A tag that is neither image nor message is not refused: message stays false and
                // the remaining bytes count as part of the header.
                frame.message = header[kHeaderPartBytes] == kHeaderMessageTag;
            }
        }
    } else if (header[0] == kHeaderImageTag) {
        if (length < kHeaderPartBytes)
            return refuse(frame, LiveFeatFrame::kCorruptHeader, 0);
        imageAt = 0;
    } else {
        frame.message = header[0] == kHeaderMessageTag;
    }
    if (imageAt >= 0) {
        // Skips the part's tag; the two reads that follow advance size, so width must be read
        // before height.
        const unsigned char* size = header + imageAt + 1;
        frame.imageWidth = getUShort(size);
        frame.imageHeight = getUShort(size);
        // The length test has to come first, since the image part may be the last thing in the
        // header and the next byte would then belong to the pixels.
        frame.message = imageAt + kHeaderPartBytes < length && header[imageAt + kHeaderPartBytes] == kHeaderMessageTag;
    }
    // Both sides are bounded, so the product fits an int and the room is sensor-sized.
    if (frame.imageWidth > 0 && (frame.imageWidth > kMaxImageWidth || frame.imageHeight > kMaxImageHeight))
        return refuse(frame, LiveFeatFrame::kCorruptHeader, 0);
    // The length counts from the frame's mark, so consuming it drops lead and header together: a
    // length byte of 5 gives 3 + 5 = 8.
    return Decoded::complete(kHeaderLeadBytes + static_cast<size_t>(length));
}

// Shared exit for failures that touch neither timecode nor image; the buffered bytes are dropped
// because the next frame's start can no longer be found in them.
BtNullable<int> failed(BtExceptionHandler& status, const char* text, BhStreamBuffer& received) {
    status.addError(text);
    received.reset();
    return BtNullable<int>();
}

// Receives into received until decodeLiveFeatFrame completes or refuses the head.
Decoded receiveHead(BhSocketInterface& socket, BhStreamBuffer& received, LiveFeatFrame& frame,
                    const SegmentBounds* bounds, BhArrivalDeadline* deadline) {
    for (;;) {
        // Each pass decodes again from the front of received, so nothing from a shorter attempt
        // may remain in frame.
        frame = LiveFeatFrame();
        const Decoded decoded = decodeLiveFeatFrame(received.begin(), received.end(), frame, bounds);
        if (decoded.outcome != Decoded::kNeedsMore)
            return decoded;
        // The length is the total the head needs from its first byte, not the missing part. For a
        // header with length byte 5 it grows from 2 to 3 to 8 over the passes.
        const int wanted = static_cast<int>(decoded.length);
        // The caller still sees kNeedsMore here, and frame.kind tells it how far the head had got.
        if (received.receiveFrom(socket, wanted, deadline) < wanted)
            return decoded;
    }
}

BtNullable<int> keepSegments(const LiveFeatFrame& frame, size_t length, BtDArray<Segment>& segments, int max,
                             BtExceptionHandler& status, BhStreamBuffer& received, const SegmentBounds* bounds) {
    if (max < 0)
        max = 0;
    if (max > segments.size)
        max = segments.size;
    // The smallest of the three limits wins: 5 segments received, max 8 and room for 3 keep 3.
    const int kept = frame.segmentCount < max ? frame.segmentCount : max;
    // The kept list is left as it was when the new one does not fit its image.
    for (int i = 0; i < kept; ++i) {
        // Only segments that will be kept are tested; one beyond kept may lie outside the image
        // without failing the list.
        if (!insideImage(segmentAt(frame.segmentBytes + kSegmentBytes * i), bounds))
            return failed(status, "Corrupt segment list.", received);
    }
    for (int i = 0; i < kept; ++i)
        segments[i] = segmentAt(frame.segmentBytes + kSegmentBytes * i);
    // segmentBytes points into received, so this must follow the copying. The whole list is
    // dropped, including segments beyond max, which leaves received at the next frame.
    received.consume(static_cast<int>(length));
    return BtNullable<int>(kept);
}

bool readMessage(BhSocketInterface& socket, BhStreamBuffer& received, LiveFeatClientEventHandler& events,
                 BhArrivalDeadline* deadline) {
    for (;;) {
        int length = 0;
        const unsigned char* text = nullptr;
        const Decoded decoded = decodeLengthPrefixedText(received.begin(), received.end(), length, text);
        if (decoded.outcome == Decoded::kRefused) {
            // A refused length leaves the message's text in the stream, so nothing after it can be
            // told from text: the connection is ended as the message receiver ends it.
            endConnection(socket);
            return false;
        }
        if (decoded.outcome == Decoded::kComplete) {
            // text points into received, so the string is built before consume, and the message is
            // out of the buffer before any handler runs.
            const BtStr message(reinterpret_cast<const char*>(text), length);
            received.consume(static_cast<int>(decoded.length));
            parseLiveFeatMessageFromServer(message, events);
            // True even when the parser could not make sense of the text: that goes to
            // unrecognisedMessage, and the stream is still at a frame boundary.
            return true;
        }
        const int wanted = static_cast<int>(decoded.length);
        if (received.receiveFrom(socket, wanted, deadline) < wanted)
            return false;
    }
}

// The pixels and message that follow a header whose head has been consumed; false after pushing
// the reason.
bool readHeaderBody(BhSocketInterface& socket, BhStreamBuffer& received, const LiveFeatFrame& frame,
                    ImageBuilderInterface& image, LiveFeatClientEventHandler& events, BtExceptionHandler& status,
                    BhArrivalDeadline* deadline) {
    // With a width of 0 allocate is not called, so the builder keeps the image it had.
    if (frame.imageWidth > 0) {
        image.allocate(frame.imageWidth, frame.imageHeight);
        // At most 8192 * 8192 = 67108864, as decodeHeaderParts has refused larger sides. A height
        // of 0 gives 0 and no pixels are read.
        const int bytes = frame.imageWidth * frame.imageHeight;
        if (bytes > 0) {
            if (image.buffer() == nullptr) {
                status.addError("Corrupt frame header.");
                return false;
            }
            // What came along with the header is taken from received, the rest goes straight into
            // the image.
            const int held = received.take(image.buffer(), bytes);
            if (!readSocketBytes(socket, image.buffer() + held, bytes - held, deadline)) {
                status.addError("Socket read error.");
                return false;
            }
        }
    }
    if (frame.message && !readMessage(socket, received, events, deadline)) {
        status.addError("Socket read error.");
        return false;
    }
    return true;
}

} // namespace

Decoded decodeLiveFeatFrame(const unsigned char* begin, const unsigned char* end, LiveFeatFrame& frame,
                            const SegmentBounds* bounds) {
    const size_t given = static_cast<size_t>(end - begin);
    if (given < 2)
        return Decoded::needsMore(2);
    const unsigned char* p = begin;
    const int n = getUShort(p);
    // Count and mark share the same two bytes, so a list can never have exactly
    // kLiveFeatHeaderMark segments.
    if (n != kLiveFeatHeaderMark) {
        frame.kind = LiveFeatFrame::kSegmentList;
        frame.segmentCount = n;
        const size_t total = 2 + static_cast<size_t>(kSegmentBytes) * static_cast<size_t>(n);
        // Tested before the size check below, so an impossible count is refused at once instead of
        // waiting for segments.
        if (!fitsImage(n, bounds))
            return refuse(frame, LiveFeatFrame::kCorruptList, total);
        if (given < total)
            return Decoded::needsMore(total);
        // Points into the caller's bytes and is valid only as long as they stay in place.
        frame.segmentBytes = begin + 2;
        return Decoded::complete(total);
    }
    // Set before the length byte is looked at, so that a stream ending here is still handled as a
    // failed header.
    frame.kind = LiveFeatFrame::kHeader;
    if (given < kHeaderLeadBytes)
        return Decoded::needsMore(kHeaderLeadBytes);
    const int length = begin[2];
    if (length == 0)
        return refuse(frame, LiveFeatFrame::kInvalidHeader, 0);
    if (given < kHeaderLeadBytes + static_cast<size_t>(length))
        return Decoded::needsMore(kHeaderLeadBytes + static_cast<size_t>(length));
    return decodeHeaderParts(begin + kHeaderLeadBytes, length, frame);
}

BtNullable<int> readLiveFeatFrame(BhSocketInterface& socket, BhStreamBuffer& received, BtDArray<Segment>& segments,
                                  int max, ImageBuilderInterface& image, BtNullable<BtTimecode>& timecode,
                                  LiveFeatClientEventHandler& events, BtExceptionHandler& status,
                                  BhArrivalDeadline* deadline, const SegmentBounds* bounds) {
    LiveFeatFrame frame;
    const Decoded decoded = receiveHead(socket, received, frame, bounds, deadline);
    // Fewer than two bytes arrived, so no header is known to have begun; timecode and image keep
    // what they held.
    if (frame.kind == LiveFeatFrame::kUnknown)
        return failed(status, "Socket read error.", received);
    if (frame.kind == LiveFeatFrame::kSegmentList) {
        if (decoded.outcome == Decoded::kComplete)
            return keepSegments(frame, decoded.length, segments, max, status, received, bounds);
        return failed(status, decoded.outcome == Decoded::kRefused ? "Corrupt segment list." : "Socket read error.",
                      received);
    }
    bool read = decoded.outcome == Decoded::kComplete;
    if (read) {
        // The head must go first so that the pixels, or the message, are at the front of received
        // for readHeaderBody. The decoded fields live in frame and survive this.
        received.consume(static_cast<int>(decoded.length));
        // A header without a timecode part leaves the caller's earlier timecode in place.
        if (!frame.timecode.isNull)
            timecode = frame.timecode;
        read = readHeaderBody(socket, received, frame, image, events, status, deadline);
    } else if (decoded.outcome == Decoded::kRefused) {
        status.addError(frame.refusal == LiveFeatFrame::kInvalidHeader ? "Invalid frame header."
                                                                        : "Corrupt frame header.");
    } else {
        // A wanted length of 3 can only mean the length byte is missing: once it is known and not
        // 0, at least 3 + 1 = 4 bytes are asked for.
        status.addError(decoded.length == kHeaderLeadBytes ? "Invalid frame header." : "Socket read error.");
    }
    // The error is already pushed. The body can fail after timecode was set and the image partly
    // filled, so both are undone here.
    if (!read) {
        timecode = BtNullable<BtTimecode>();
        image.allocate(0, 0);
        received.reset();
    }
    // Success gives null too, so a caller tells it from a failure by status, not by the result.
    return BtNullable<int>();
}

}  // namespace BhDovraProtocol
