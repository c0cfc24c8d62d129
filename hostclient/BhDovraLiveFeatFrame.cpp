// BhDovraLiveFeatFrame: one frame of the live-feature stream: a segment list, or a header with timecode, image and message.
#include "hostclient/BhDovraLiveFeatFrame.h"

#include "hostclient/BhDovraBytes.h"
#include "hostclient/BhDovraLiveFeatMessageParser.h"
#include "hostclient/BhDovraSocketIO.h"

namespace BhDovraProtocol {

namespace {

bool readExact(BhSocketInterface& socket, BtDArray<unsigned char>& readBuffer, int n, BtExceptionHandler& status) {
    if (readBuffer.size < n)
        readBuffer.setSize(n);
    const BtExceptionHandler::Message* before = status.top();
    readFully(socket, readBuffer.items, n, status);
    return !status.errorAddedSince(before);
}

BtNullable<int> readSegments(BhSocketInterface& socket, int n, BtDArray<unsigned char>& readBuffer,
                             BtDArray<Segment>& segments, int max, BtExceptionHandler& status) {
    if (max < 0)
        max = 0;
    if (max > segments.size)
        max = segments.size;
    if (readBuffer.size < kSegmentBytes * max)
        readBuffer.setSize(kSegmentBytes * max);
    const int kept = n < max ? n : max;
    if (!readExact(socket, readBuffer, kSegmentBytes * kept, status))
        return BtNullable<int>();
    if (n > kept) {
        const BtExceptionHandler::Message* before = status.top();
        skipBytes(socket, kSegmentBytes * (n - kept), status);
        if (status.errorAddedSince(before))
            return BtNullable<int>();
    }
    const unsigned char* p = readBuffer.items;
    for (int i = 0; i < kept; ++i) {
        segments[i].row = static_cast<uint16_t>(getUShort(p));
        segments[i].column = static_cast<uint16_t>(getUShort(p));
        segments[i].length = static_cast<uint16_t>(getUShort(p));
    }
    return BtNullable<int>(kept);
}

bool corrupt(BtExceptionHandler& status) {
    status.addError("Corrupt frame header.");
    return false;
}

bool readHeaderFrame(BhSocketInterface& socket, BtDArray<unsigned char>& readBuffer, ImageBuilderInterface& image,
                     BtNullable<BtTimecode>& timecode, LiveFeatClientEventHandler& events,
                     BtExceptionHandler& status) {
    unsigned char lengthByte = 0;
    if (!readSocketBytes(socket, &lengthByte, 1) || lengthByte == 0) {
        status.addError("Invalid frame header.");
        return false;
    }
    const int length = lengthByte;
    if (!readExact(socket, readBuffer, length, status))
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
            readFully(socket, image.buffer(), bytes, status);
            if (status.errorAddedSince(before))
                return false;
        }
    }
    if (message) {
        const BtStr text = receiveMessage(socket);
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
                                  BtExceptionHandler& status) {
    const int n = readSocketUShort(socket);
    if (n < 0) {
        status.addError("Socket read error.");
        return BtNullable<int>();
    }
    if (n != kLiveFeatHeaderMark)
        return readSegments(socket, n, readBuffer, segments, max, status);
    if (!readHeaderFrame(socket, readBuffer, image, timecode, events, status)) {
        timecode = BtNullable<BtTimecode>();
        image.allocate(0, 0);
    }
    return BtNullable<int>();
}

}  // namespace BhDovraProtocol
