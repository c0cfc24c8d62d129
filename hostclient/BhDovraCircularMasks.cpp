// BhDovraCircularMasks: the tagged byte block that carries the circular masks of all cameras of a host.
#include "hostclient/BhDovraCircularMasks.h"

#include <cstdint>
#include <cstring>

#include "hostclient/BhDovraBytes.h"

namespace BhDovraProtocol {

namespace {

// A length field and a circle count, each 32 bits.
constexpr size_t kFieldBytes = 4;

// Copies the bit pattern through memcpy, which avoids aliasing trouble and keeps the value exact:
// 1.0f travels as 0x3F800000. p moves on with the write.
void putFloat(unsigned char*& p, float value) {
    int32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    putInt32(p, bits);
}

// The reverse of putFloat. Any bit pattern is accepted, so the result can be a NaN or an infinity.
float getFloat(const unsigned char*& p) {
    const int32_t bits = getInt32(p);
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Read as unsigned, a count with the top bit set is a huge number rather than a negative one, and
// appendCircles finds it larger than what is available.
uint32_t getUInt32(const unsigned char*& p) { return static_cast<uint32_t>(getInt32(p)); }

// Appends up to n circles from the bytes at p (of which left are available); false when fewer
// than n were there.
bool appendCircles(const unsigned char* p, size_t left, uint32_t n, BtDArray<BhCircularMask>& list) {
    // Dividing the bytes left avoids multiplying an unchecked n. With 30 bytes left and n = 3, two
    // circles of 12 bytes are taken and the result is false.
    const size_t available = left / kCircleBytes;
    const size_t taken = n < available ? n : available;
    const int old = list.size;
    // Grows the list by what is really there, not by the announced n, and keeps circles from
    // earlier records of the same camera.
    list.resize(old + static_cast<int>(taken));
    for (size_t k = 0; k < taken; ++k) {
        BhCircularMask& circle = list[old + static_cast<int>(k)];
        circle.x = getFloat(p);
        circle.y = getFloat(p);
        circle.radius = getFloat(p);
    }
    return taken == n;
}

}  // namespace

BtDArray<unsigned char> encodeCircularMasks(const BtDArray<BtDArray<BhCircularMask> >& lists) {
    BtDArray<unsigned char> block;
    if (lists.size > kMaxCircularMaskCameras)
        return block;
    // Two bytes for the camera count; a camera with circles adds 10 (tag, length, circle count,
    // end tag) and 12 per circle, one without adds 1. Two circles and an empty camera make 2 + 34
    // + 1 = 37. The 64-bit sum cannot overflow before the limit is tested.
    int64_t size = 2;
    for (int i = 0; i < lists.size; ++i)
        size += lists[i].size > 0 ? int64_t(kCircleBytes) * lists[i].size + 10 : 1;
    if (size > kMaxCircularMaskBlockBytes)
        return block;
    block.setSize(static_cast<int>(size));
    unsigned char* p = block.items;
    putUShort(p, lists.size);
    for (int i = 0; i < lists.size; ++i) {
        const BtDArray<BhCircularMask>& list = lists[i];
        if (list.size > 0) {
            putByte(p, kCircleRecordTag);
            // The length covers the circle count and the circles but neither the tag nor itself:
            // two circles give 28.
            putInt32(p, kCircleBytes * list.size + 4);
            putInt32(p, list.size);
            for (int k = 0; k < list.size; ++k) {
                putFloat(p, list[k].x);
                putFloat(p, list[k].y);
                putFloat(p, list[k].radius);
            }
        }
        // Written for cameras without circles too, because the decoder finds the next camera by
        // this tag.
        putByte(p, kCameraEndTag);
    }
    return block;
}

bool decodeCircularMasks(const unsigned char* start, const unsigned char* end,
                         BtDArray<BtDArray<BhCircularMask> >& lists) {
    const size_t size = end > start ? static_cast<size_t>(end - start) : 0;
    if (size < 2)
        return false;
    const unsigned char* p = start;
    const int cameras = getUShort(p);
    lists.resize(cameras);
    size_t pos = 2;
    for (int i = 0; i < cameras; ++i) {
        BtDArray<BhCircularMask>& list = lists[i];
        list.setSize(0);
        if (pos >= size)
            return false;
        unsigned char tag = start[pos++];
        // Here tag has been read and pos is just behind it. pos never exceeds size, so the
        // unsigned subtractions below cannot wrap.
        while (tag != kCameraEndTag) {
            if (size - pos < kFieldBytes) {
                // Too short for a length: a record of another kind counts as one without data.
                if (tag == kCircleRecordTag || pos >= size)
                    return false;
                tag = start[pos++];
                continue;
            }
            p = start + pos;
            const int32_t length = getInt32(p);
            const size_t dataPos = pos + kFieldBytes;
            uint64_t consumed = 0;
            if (tag == kCircleRecordTag) {
                if (size - dataPos < kFieldBytes)
                    return false;
                p = start + dataPos;
                const uint32_t n = getUInt32(p);
                const size_t circlesPos = dataPos + kFieldBytes;
                if (!appendCircles(start + circlesPos, size - circlesPos, n, list))
                    return false;
                // The circles are read by their own count; the 64-bit total is then held against
                // the record length.
                consumed = kFieldBytes + uint64_t(kCircleBytes) * n;
            }
            // A length above consumed is allowed, and the surplus bytes are skipped with the
            // record; a shorter or negative one fails.
            if (length < 0 || consumed > static_cast<uint64_t>(length))
                return false;
            // Equality fails too, since a tag must follow the data. One camera with one circle
            // makes 24 bytes: the data starts at 7, 16 is less than 17, and the end tag is at 23.
            if (static_cast<size_t>(length) >= size - dataPos)
                return false;
            pos = dataPos + static_cast<size_t>(length);
            tag = start[pos++];
        }
    }
    return true;
}

}  // namespace BhDovraProtocol
