// BhDovraServerIO: the byte writers of the server half: whole buffers, single values, timecode and compact glob bytes.
#include "hostclient/server/BhDovraServerIO.h"

#include "hostclient/BhDovraBytes.h"

namespace BhDovraProtocol {

bool writeBytes(BhSocketInterface& socket, const void* data, int n) {
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    int written = 0;
    while (written < n) {
        // A write may take only part of the buffer: if 4 of 10 bytes go out, the next call offers
        // the other 6. With n of 0 the socket is not touched and the result is true.
        const int count = socket.write(bytes + written, static_cast<size_t>(n - written));
        if (count < 0)
            return false;
        written += count;
    }
    return true;
}

bool writeByte(BhSocketInterface& socket, int value) {
    // Keeps the low 8 bits, so -1 goes out as 255.
    const unsigned char byte = static_cast<unsigned char>(value);
    return writeBytes(socket, &byte, 1);
}

bool writeUShort(BhSocketInterface& socket, int value) {
    unsigned char bytes[2];
    unsigned char* p = bytes;
    putUShort(p, value);
    return writeBytes(socket, bytes, 2);
}

void putTimecode(unsigned char*& p, const BtTimecode& timecode) {
    putByte(p, kTimecodeTag);
    putByte(p, timecode.hour);
    putByte(p, timecode.minute);
    putByte(p, timecode.second);
    putByte(p, timecode.frame);
}

int compactCoordinate(float value) {
    // The cast below cuts off the fraction, so adding a half rounds to the nearest: 12.6 becomes
    // 13.1 and then 13.
    const float scaled = value * kCompactGlobScale + 0.5f;
    // Written as a negation so that NaN, which fails every comparison, also gives 0.
    if (!(scaled >= 0.0f))
        return 0;
    // Must come before the cast, which is undefined for values an int cannot hold.
    if (scaled >= 65535.0f)
        return 65535;
    return static_cast<int>(scaled);
}

void putCompactGlob(unsigned char*& p, float x, float y) {
    putUShort(p, compactCoordinate(x));
    putUShort(p, compactCoordinate(y));
}

}  // namespace BhDovraProtocol
