// BhDovraLiveFeatFrame: one frame of the live-feature stream: a segment list, or a header with timecode, image and message.
#include "hostclient/BhDovraLiveFeatFrame.h"

#include "hostclient/BhDovraBytes.h"
#include "hostclient/BhDovraLiveFeatMessageParser.h"
#include "hostclient/BhDovraSocketIO.h"

namespace BhDovraProtocol {

namespace {

bool readExact(BhSocketInterface& socket, BtDArray<unsigned char>& readBuffer, int n, BtExceptionHandler& status,
               BhArrivalDeadline* deadline) {
    if (readBuffer.size < n)
        readBuffer.setSize(n);
    const BtExceptionHandler::Message* before = status.top();
    readFully(socket, readBuffer.items, n, status, deadline);
    return !status.errorAddedSince(before);
}

// The segment whose raw bytes begin at p.
Segment segmentAt(const unsigned char* p) {
    Segment segment;
    segment.row = static_cast<uint16_t>(getUShort(p));
    segment.column = static_cast<uint16_t>(getUShort(p));
    segment.length = static_cast<uint16_t>(getUShort(p));
    return segment;
}

BtNullable<int> corruptList(BtExceptionHandler& status) {
    status.addError("Corrupt segment list.");
    return BtNullable<int>();
}

// Whether a list of n segments can belong to an image of bounds' size; true without bounds.
bool fitsImage(int n, const SegmentBounds* bounds) {
    if (bounds == nullptr || bounds->width <= 0 || bounds->height <= 0)
        return true;
    // Runs of one row are parted by at least one pixel; the sides are at most 65535 each.
    return static_cast<int64_t>(n) <= static_cast<int64_t>(bounds->height) * ((bounds->width + 1) / 2);
}

bool insideImage(const Segment& segment, const SegmentBounds* bounds) {
    if (bounds == nullptr || bounds->width <= 0 || bounds->height <= 0)
        return true;
    return segment.row < bounds->height && segment.column + segment.length <= bounds->width;
}

BtNullable<int> readSegments(BhSocketInterface& socket, int n, BtDArray<unsigned char>& readBuffer,
                             BtDArray<Segment>& segments, int max, BtExceptionHandler& status,
                             BhArrivalDeadline* deadline, const SegmentBounds* bounds) {
    if (!fitsImage(n, bounds))
        return corruptList(status);
    if (max < 0)
        max = 0;
    if (max > segments.size)
        max = segments.size;
    if (readBuffer.size < kSegmentBytes * max)
        readBuffer.setSize(kSegmentBytes * max);
    const int kept = n < max ? n : max;
    if (!readExact(socket, readBuffer, kSegmentBytes * kept, status, deadline))
        return BtNullable<int>();
    if (n > kept) {
        const BtExceptionHandler::Message* before = status.top();
        skipBytes(socket, kSegmentBytes * (n - kept), status, deadline);
        if (status.errorAddedSince(before))
            return BtNullable<int>();
    }
    // The kept list is left as it was when the new one does not fit its image.
    for (int i = 0; i < kept; ++i) {
        if (!insideImage(segmentAt(readBuffer.items + kSegmentBytes * i), bounds))
            return corruptList(status);
    }
    for (int i = 0; i < kept; ++i)
        segments[i] = segmentAt(readBuffer.items + kSegmentBytes * i);
    return BtNullable<int>(kept);
}

bool corrupt(BtExceptionHandler& status) {
    status.addError("Corrupt frame header.");
    return false;
}

bool readHeaderFrame(BhSocketInterface& socket, BtDArray<unsigned char>& readBuffer, ImageBuilderInterface& image,
                     BtNullable<BtTimecode>& timecode, LiveFeatClientEventHandler& events, BtExceptionHandler& status,
                     BhArrivalDeadline* deadline) {
    unsigned char lengthByte = 0;
    if (!readSocketBytes(socket, &lengthByte, 1, deadline) || lengthByte == 0) {
        status.addError("Invalid frame header.");
        return false;
    }
    const int length = lengthByte;
    if (!readExact(socket, readBuffer, length, status, deadline))
        return false;
    const unsigned char* header = readBuffer.items;
    int imageAt = -1;
    bool message = false;
    if (header[0] == kHeaderTimecodeTag) {
        if (length < kHeaderPartBytes)
            return corrupt(status);
        const BtTimecode parts = {header[1], header[2], header[3], header[4], 0};
        timecode = parts;
        if (length > kHeaderPartBytes) {
            if (header[kHeaderPartBytes] == kHeaderImageTag) {
                if (length < 2 * kHeaderPartBytes)
                    return corrupt(status);
                imageAt = kHeaderPartBytes;
            } else {
                message = header[kHeaderPartBytes] == kHeaderMessageTag;
            }
        }
    } else if (header[0] == kHeaderImageTag) {
        if (length < kHeaderPartBytes)
            return corrupt(status);
        imageAt = 0;
    } else {
        message = header[0] == kHeaderMessageTag;
    }

    int width = 0;
    int height = 0;
    if (imageAt >= 0) {
        const unsigned char* size = header + imageAt + 1;
        width = getUShort(size);
        height = getUShort(size);
        message = imageAt + kHeaderPartBytes < length && header[imageAt + kHeaderPartBytes] == kHeaderMessageTag;
    }
    if (width > 0) {
        // Both sides are bounded first, so the product fits an int and the room is sensor-sized.
        if (width > kMaxImageWidth || height > kMaxImageHeight)
            return corrupt(status);
        image.allocate(width, height);
        const int bytes = width * height;
        if (bytes > 0) {
            if (image.buffer() == nullptr)
                return corrupt(status);
            const BtExceptionHandler::Message* before = status.top();
            readFully(socket, image.buffer(), bytes, status, deadline);
            if (status.errorAddedSince(before))
                return false;
        }
    }
    if (message) {
        const BtStr text = receiveMessage(socket, deadline);
        if (text.isNull()) {
            status.addError("Socket read error.");
            return false;
        }
        parseLiveFeatMessageFromServer(text, events);
    }
    return true;
}

} // namespace

BtNullable<int> readLiveFeatFrame(BhSocketInterface& socket, BtDArray<unsigned char>& readBuffer,
                                  BtDArray<Segment>& segments, int max, ImageBuilderInterface& image,
                                  BtNullable<BtTimecode>& timecode, LiveFeatClientEventHandler& events,
                                  BtExceptionHandler& status, BhArrivalDeadline* deadline,
                                  const SegmentBounds* bounds) {
    const int n = readSocketUShort(socket, deadline);
    if (n < 0) {
        status.addError("Socket read error.");
        return BtNullable<int>();
    }
    if (n != kLiveFeatHeaderMark)
        return readSegments(socket, n, readBuffer, segments, max, status, deadline, bounds);
    if (!readHeaderFrame(socket, readBuffer, image, timecode, events, status, deadline)) {
        timecode = BtNullable<BtTimecode>();
        image.allocate(0, 0);
    }
    return BtNullable<int>();
}

}  // namespace BhDovraProtocol
